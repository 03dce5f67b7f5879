#include "frame_clock.h"

#include <climits>

namespace kit::detail {

int frameBudgetMillis(float framesPerSecond) {
    if (!(framesPerSecond > 0)) return 0;
    const float millis = (1.f / framesPerSecond) * 1000.f;
    // A rate so small that the budget leaves int's range waits as long as int allows.
    return millis < static_cast<float>(INT_MAX) ? static_cast<int>(millis) : INT_MAX;
}

std::chrono::nanoseconds restOfFrameBudget(std::chrono::nanoseconds since,
                                           std::chrono::milliseconds budget, bool frameShown) {
    // No wait before the first frame: the window shows something at once.
    if (!frameShown || budget <= std::chrono::milliseconds::zero()) return {};
    return since <= budget ? budget - since : std::chrono::nanoseconds{};
}

int nextFrameNumber(int frameNumber) {
    // In unsigned arithmetic, which wraps; back to int, which C++20 defines modulo 2^32.
    return static_cast<int>(static_cast<unsigned>(frameNumber) + 1u);
}

}  // namespace kit::detail
