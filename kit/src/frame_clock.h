// The frame loop's arithmetic: the frame budget.
#pragma once

namespace kit::detail {

// The frame budget ofSetFrameRate sets, in whole milliseconds: (int)(1000 / fps),
// 0 for no wait, INT_MAX for rates too slow for int.
int frameBudgetMillis(float framesPerSecond);

}  // namespace kit::detail
