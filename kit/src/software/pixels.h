// Writing runs of pixels into a canvas: replacing, or blending in 8-bit
// arithmetic as llvmpipe blends into an RGBA8 frame buffer.
#pragma once

#include <algorithm>
#include <cstdint>

#include "raster.h"

namespace kit::detail {

inline std::uint32_t packed(Colour8 c) {
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
}

// x * a / 255 for two channels at once (bits 0-7 and 16-23), rounded to nearest
// as an exact integer division would round it.
inline std::uint32_t scalePair(std::uint32_t pair, std::uint32_t a) {
    std::uint32_t t = pair * a + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA: source × a + destination × (255 − a),
// each product rounded to a byte, the sum saturated.
inline std::uint32_t blendPixel(std::uint32_t source, std::uint32_t alpha, std::uint32_t destination) {
    const std::uint32_t inverse = 255 - alpha;
    const std::uint32_t rb = scalePair(source & 0x00FF00FFu, alpha) +
                             scalePair(destination & 0x00FF00FFu, inverse);
    const std::uint32_t g = scalePair((source >> 8) & 0xFFu, alpha) +
                            scalePair((destination >> 8) & 0xFFu, inverse);
    // Each sum is at most 255 + 0 when rounding both ways cannot overflow; keep
    // the saturation anyway, as the blend unit saturates.
    const std::uint32_t r = std::min<std::uint32_t>(rb >> 16, 255), b = std::min<std::uint32_t>(rb & 0x1FFu, 255);
    return (r << 16) | (std::min<std::uint32_t>(g, 255) << 8) | b;
}

// Pixels first..last-1 of one row, already clipped.
inline void paintRun(std::uint32_t* row, int first, int last, Colour8 colour, bool blend) {
    const std::uint32_t source = packed(colour);
    if (!blend || colour.a == 255) {
        std::fill(row + first, row + last, source);
        return;
    }
    const std::uint32_t alpha = colour.a;
    for (int x = first; x < last; ++x) row[x] = blendPixel(source, alpha, row[x]);
}

}  // namespace kit::detail
