#include "frame_clock.h"

#include <climits>

namespace kit::detail {

int frameBudgetMillis(float framesPerSecond) {
    if (!(framesPerSecond > 0)) return 0;
    const float millis = (1.f / framesPerSecond) * 1000.f;
    // A rate so small that the budget leaves int's range waits as long as int allows.
    return millis < static_cast<float>(INT_MAX) ? static_cast<int>(millis) : INT_MAX;
}

}  // namespace kit::detail
