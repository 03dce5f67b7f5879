// The benchmarks' scene: circles placed through the sketch's own mouse handler at
// the same positions, with the same velocities, in every run.
#pragma once

#include <cstdlib>
#include <memory>
#include <utility>

#include "kit/testing.h"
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

// The kit's current window, renderer and app point here for one benchmark: the
// sketch set up with n circles placed, at the fake window's 1024 × 768.
class Sketch {
public:
    explicit Sketch(int circles, std::shared_ptr<ofBaseRenderer> renderer = std::make_shared<ofNullRenderer>()) {
        kit::testing::useWindow(&window);
        kit::testing::useRenderer(std::move(renderer));
        kit::testing::useApp(&app);
        app.setup();
        placeCircles(app, circles, [this] { ++window.frameNum; });
    }
    ~Sketch() {
        kit::testing::useApp(nullptr);
        kit::testing::useRenderer(nullptr);
        kit::testing::useWindow(nullptr);
    }
    Sketch(const Sketch&) = delete;
    Sketch& operator=(const Sketch&) = delete;

    void update() {
        app.update();
        ++window.frameNum;
    }

    kit::testing::FakeWindow window;
    testApp app;
};

}  // namespace bench
