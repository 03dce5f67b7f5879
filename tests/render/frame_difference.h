// How a frame differs from plain OpenGL's frame of the same random scene, pixel
// by pixel, sorted by where the difference lies: the one comparison the render
// tests hold every renderer to.
#pragma once

#include <string>

#include "harness.h"
#include "random_scene.h"

namespace render {

// Blending rounds; coverage does not: a pixel one shape covers and the other does
// not differs by more than one unit (but where the two colours happen to be that
// close), so differences of one unit count apart, wherever they lie.
struct FrameDifference {
    int byOne = 0;          // pixels that differ by at most 1 in every channel
    int awayFromLines = 0;  // by more, near no line
    int atLineEnds = 0;     // by more near a line, within 2 pixels of one of its ends
    int alongLines = 0;     // by more near a line, away from its ends
    int lines = 0;          // lines in the scene
    std::string examples;   // the first few pixels away from lines, with both colours

    std::string summary() const;
};

// RGB only: the software renderer's frame has no alpha to compare.
FrameDifference compareWithReference(const Frame& frame, const Frame& reference, const scene::Scene& scene);

}  // namespace render
