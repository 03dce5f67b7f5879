// The benchmarks' scene: circles placed through the sketch's own mouse handler at
// the same positions, with the same velocities, in every run.
#pragma once

#include <cstdlib>

#include "ofKit.h"
#include "testApp.h"

namespace bench {

// A halo pulses with a period of 2π × 10 frames; placing the circles over that
// many frames gives a spread of halo sizes like a real session's, instead of every
// halo at the same size.
constexpr int kPulseFrames = 63;

// Places n circles; advanceFrame() is called kPulseFrames times, spread among the
// placements, and must move ofGetFrameNum() on by one.
template <typename AdvanceFrame>
void placeCircles(testApp& app, int n, AdvanceFrame&& advanceFrame) {
    app.circles.clear();
    // ofRandomf draws from rand(): the seed fixes the velocities as well.
    std::srand(20240601u);
    int placed = 0;
    for (int frame = 0; frame < kPulseFrames; ++frame) {
        const int until = static_cast<int>(static_cast<long long>(n) * (frame + 1) / kPulseFrames);
        for (; placed < until; ++placed) {
            const int x = std::rand() % ofGetWidth();
            const int y = std::rand() % ofGetHeight();
            app.mouseReleased(x, y, 0);
        }
        advanceFrame();
    }
}

}  // namespace bench
