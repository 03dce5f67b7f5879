// What llvmpipe does to a vertex before it rasterises: the kit's projection
// (glOrtho(0, w, h, 0, -1, 1)), the viewport of a y-inverted window-system frame
// buffer, the half-pixel offset and the snap to 1/256 pixel, each step in float
// as llvmpipe rounds it.
#pragma once

#include <cmath>
#include <cstdint>

namespace kit::detail {

// A vertex in 1/256 pixel, with pixel (i, j)'s centre at (256 i, 256 j).
struct Fixed {
    std::int64_t x, y;
};
constexpr int kSubpixelBits = 8;
constexpr std::int64_t kFixedOne = 1 << kSubpixelBits;


class VertexSnap {
public:
    VertexSnap(int width, int height) {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        // Mesa builds the ortho matrix in float.
        m0_ = 2.f / (w - 0.f);
        m12_ = -(w + 0.f) / (w - 0.f);
        m5_ = 2.f / (0.f - h);
        m13_ = -(0.f + h) / (0.f - h);
        const float halfWidth = w * 0.5f, halfHeight = h * 0.5f;
        scaleX_ = halfWidth;
        translateX_ = halfWidth;
        scaleY_ = -halfHeight;
        translateY_ = h - halfHeight;
    }

    // Clip coordinates (w = 1) as the vertex shader gives them.
    float clipX(float x) const { return clip(x, m0_, m12_); }
    float clipY(float y) const { return clip(y, m5_, m13_); }
    // Window coordinates in 1/256 pixel, offset by half a pixel.
    Fixed fromClip(float cx, float cy) const {
        return {snap(window(cx, scaleX_, translateX_)), snap(window(cy, scaleY_, translateY_))};
    }
    // The same for a corner the clipper made.
    Fixed fromClipper(float cx, float cy) const {
        return {snap(clippedWindow(cx, scaleX_, translateX_)), snap(clippedWindow(cy, scaleY_, translateY_))};
    }
    // Window coordinates in pixels, as the rasteriser receives them.
    float windowX(float cx, bool clipped) const {
        return clipped ? clippedWindow(cx, scaleX_, translateX_) : window(cx, scaleX_, translateX_);
    }
    float windowY(float cy, bool clipped) const {
        return clipped ? clippedWindow(cy, scaleY_, translateY_) : window(cy, scaleY_, translateY_);
    }
    Fixed operator()(float x, float y) const { return fromClip(clipX(x), clipY(y)); }

private:
    // The vertex shader multiplies, then adds (found by comparing with llvmpipe:
    // a fused step there moves corners that its output does not show moved).
    static float clip(float v, float m, float t) { return v * m + t; }
    // The generated viewport code fuses its multiply-add; the clipper's C code,
    // for the corners clipping makes, does not.
    static float window(float c, float s, float t) { return std::fma(c, s, t); }
    static float clippedWindow(float c, float s, float t) { return c * s + t; }
    // Round to nearest, halves to even, as the SSE conversion llvmpipe uses.
    static std::int64_t snap(float v) { return std::lrintf((v - 0.5f) * static_cast<float>(kFixedOne)); }

    float m0_, m12_, m5_, m13_;
    float scaleX_, translateX_, scaleY_, translateY_;
};

}  // namespace kit::detail
