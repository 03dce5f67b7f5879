// The largest frame the kit paints and presents.
#pragma once

#include <cstdint>
#include <string>

#include "kit/log.h"

namespace kit::detail {

// 2^28 pixels (16384 × 16384, a gigabyte of 32-bit pixels) is far beyond any
// screen. X lets a client ask for windows of up to 32767 × 32767, whose frame no
// longer fits in what one X request or one shared image can carry; frames past
// this are neither painted nor shown, and the program goes on.
constexpr std::int64_t kMaxFramePixels = std::int64_t{1} << 28;

// What each renderer asks of a frame before it paints it.
class FrameLimit {
public:
    // Whether a width × height frame is painted and shown; the first time one is
    // not, a warning says so.
    bool admits(int width, int height) {
        if (static_cast<std::int64_t>(width) * height <= kMaxFramePixels) return true;
        if (!warned_) {
            ofLog(OF_LOG_WARNING, "the window is " + std::to_string(width) + " x " + std::to_string(height) +
                                      ", too large to show; frames are not shown until it is smaller");
        }
        warned_ = true;
        return false;
    }

private:
    bool warned_ = false;
};

}  // namespace kit::detail
