// Random scenes of circles, lines and text that the render tests draw, and the
// plainest way OpenGL draws them: immediate mode, shape by shape.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "kit/renderer.h"

namespace scene {

struct Shape {
    enum Kind { kCircle, kLine, kText } kind;
    float x1, y1, x2, y2;  // a circle's centre and radius are x1, y1, x2
    int r, g, b, a;
    const char* text;
};

struct Recipe {
    const char* name;
    std::uint32_t seed;
    int shapes;
    int resolution;
    bool blending;
    int width, height;
};

void PrintTo(const Recipe& recipe, std::ostream* out);

struct Scene {
    Recipe recipe;
    int background[3];
    std::vector<Shape> shapes;
};

// The same scene for the same recipe, with any standard library.
Scene makeScene(const Recipe& recipe);

// Draws the scene into the current GL context's back buffer, every state set
// here and put back after: the reference every renderer is held to.
void drawReference(const Scene& scene, const ofUnitCircle& unit, int width, int height);

}  // namespace scene
