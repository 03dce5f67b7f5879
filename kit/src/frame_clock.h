// The frame loop's arithmetic: the frame budget, the wait of an idle pass and the
// frame count.
#pragma once

#include <chrono>

namespace kit::detail {

// The frame budget ofSetFrameRate sets, in whole milliseconds: (int)(1000 / fps),
// 0 for no wait, INT_MAX for rates too slow for int.
int frameBudgetMillis(float framesPerSecond);

// How long an idle pass sleeps, `since` the previous one began its update: the
// rest of the budget when at most the budget has passed, else nothing; nothing
// before the first frame has been shown, nor when the budget is 0.
std::chrono::nanoseconds restOfFrameBudget(std::chrono::nanoseconds since,
                                           std::chrono::milliseconds budget, bool frameShown);

// The frame count after one more frame: INT_MAX is followed by INT_MIN.
int nextFrameNumber(int frameNumber);

}  // namespace kit::detail
