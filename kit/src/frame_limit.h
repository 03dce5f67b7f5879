// The largest frame the kit paints and presents.
#pragma once

#include <cstdint>
#include <string>

namespace kit::detail {

// 2^28 pixels (16384 × 16384, a gigabyte of 32-bit pixels) is far beyond any
// screen. X lets a client ask for windows of up to 32767 × 32767, whose frame no
// longer fits in what one X request or one shared image can carry; frames past
// this are neither painted nor shown, and the program goes on.
constexpr std::int64_t kMaxFramePixels = std::int64_t{1} << 28;

inline bool frameFits(int width, int height) {
    return static_cast<std::int64_t>(width) * height <= kMaxFramePixels;
}

inline std::string tooLargeMessage(int width, int height) {
    return "the window is " + std::to_string(width) + " x " + std::to_string(height) +
           ", too large to show; frames are not shown until it is smaller";
}

}  // namespace kit::detail
