// Writing runs of pixels into a canvas: replacing, or blending in 8-bit
// arithmetic as llvmpipe blends into an RGBA8 frame buffer.
#pragma once

#include <algorithm>
#include <cstdint>

#include "raster.h"

namespace kit::detail {

// The rows of the canvas that drawing may touch: its band, within the frame.
struct Rows {
    int first, last;  // half-open
};
inline Rows rowsOf(const Canvas& canvas) {
    return {std::max(canvas.rowBegin, 0), std::min(canvas.rowEnd, canvas.height)};
}

inline std::uint32_t packed(Colour8 c) {
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
}

// x * a / 255 for two channels at once (bits 0-7 and 16-23), rounded to nearest
// as an exact integer division would round it.
inline std::uint32_t scalePair(std::uint32_t pair, std::uint32_t a) {
    std::uint32_t t = pair * a + 0x00800080u;
    return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// One colour at one alpha blended over pixel after pixel, as GL_SRC_ALPHA,
// GL_ONE_MINUS_SRC_ALPHA blends: source × a + destination × (255 − a), each
// product rounded to a byte. The source's share is the same for every pixel, and
// each channel's sum is at most round(255 a / 255) + round(255 (255 - a) / 255)
// = 255, so the blend unit's saturation never acts and the three channels add
// without carries.
class BlendOver {
public:
    BlendOver(std::uint32_t source, std::uint32_t alpha)
        : sourceShare_(scalePair(source & 0x00FF00FFu, alpha) + (scalePair((source >> 8) & 0xFFu, alpha) << 8)),
          inverse_(255 - alpha) {}
    std::uint32_t operator()(std::uint32_t destination) const {
        return sourceShare_ + scalePair(destination & 0x00FF00FFu, inverse_) +
               (scalePair((destination >> 8) & 0xFFu, inverse_) << 8);
    }

private:
    std::uint32_t sourceShare_, inverse_;
};

// Pixels first..last-1 of one row, already clipped.
inline void paintRun(std::uint32_t* row, int first, int last, Colour8 colour, bool blend) {
    // Blocks of a fixed size, which the compiler turns into vector code at -O2.
    constexpr int kBlock = 8;
    const std::uint32_t source = packed(colour);
    int x = first;
    if (!blend || colour.a == 255) {
        for (; x + kBlock <= last; x += kBlock) {
            for (int k = 0; k < kBlock; ++k) row[x + k] = source;
        }
        for (; x < last; ++x) row[x] = source;
        return;
    }
    const BlendOver over(source, colour.a);
    for (; x + kBlock <= last; x += kBlock) {
        for (int k = 0; k < kBlock; ++k) row[x + k] = over(row[x + k]);
    }
    for (; x < last; ++x) row[x] = over(row[x]);
}

}  // namespace kit::detail
