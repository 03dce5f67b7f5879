// Clipping against the window's edges as Mesa's draw module clips a triangle that
// reaches outside the view volume, in float, step for step, so that the corners
// it adds snap where Mesa's do.
#pragma once

#include <cmath>
#include <cstdint>

namespace kit::detail {

struct ClipCorner {
    float x, y;          // clip coordinates, w = 1
    bool made = false;   // by the clipper, on a window edge
};

// Signed distance to plane p (of the four below), as draw's dot4 of the clip
// position and the plane rounds it: the zero terms are exact, one rounding remains.
inline float clipDistance(ClipCorner c, int plane) {
    switch (plane) {
        case 0: return -c.x + 1.f;
        case 1: return c.x + 1.f;
        case 2: return -c.y + 1.f;
        default: return c.y + 1.f;
    }
}

// False for a coordinate that is not a number, infinite, or so far out that the
// clipper's differences could overflow; a shape with one is not drawn (OpenGL
// leaves such a picture undefined).
inline bool clippable(float c) { return std::fabs(c) <= 0x1p100f; }

// Which of the planes x <= w, x >= -w, y <= w, y >= -w the corner lies outside.
inline unsigned outcode(ClipCorner c) {
    return (c.x > 1.f ? 1u : 0u) | (0.f > c.x + 1.f ? 2u : 0u) | (c.y > 1.f ? 4u : 0u) |
           (0.f > c.y + 1.f ? 8u : 0u);
}

// Clips the polygon in[0..n) against the planes in `planes` (outcode bits), in
// Mesa's order, into out; scratch is a second list of the same capacity. Returns
// the number of corners written, 0 if they would not fit.
int clipPolygon(const ClipCorner* in, int n, unsigned planes, ClipCorner* out, ClipCorner* scratch,
                int capacity);

}  // namespace kit::detail
