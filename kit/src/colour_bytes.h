// Colour components as the frame buffer stores them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "kit/renderer.h"

namespace kit::detail {

// OpenGL clamps a colour to 0..1 and rounds it to the nearest of 256 levels
// before it reaches an 8-bit frame buffer; every renderer does the same, so that
// out-of-range components look alike everywhere.
inline std::uint8_t toByte(float component) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(component, 0.f, 1.f) * 255.f));
}

// A colour as both renderers hand it on: clamped, rounded bytes, in the order
// OpenGL reads a GL_UNSIGNED_BYTE colour array.
struct Colour8 {
    std::uint8_t r, g, b, a;
    bool operator==(const Colour8&) const = default;
};

inline Colour8 toColour8(const ofFloatColor& c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

}  // namespace kit::detail
