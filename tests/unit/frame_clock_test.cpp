// The frame loop's arithmetic, as the real window uses it.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <limits>

#include "frame_clock.h"

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

TEST(FrameBudget, WholeMillisecondsTruncatedTowardZero) {
    struct Case {
        float fps;
        int millis;
    };
    for (const Case c : {Case{60, 16}, Case{30, 33}, Case{1, 1000}, Case{1000, 1}, Case{2000, 0},
                         Case{0, 0}, Case{-5, 0},
                         // A budget beyond int's range waits as long as int allows.
                         Case{1e-10f, 2147483647}}) {
        EXPECT_EQ(kit::detail::frameBudgetMillis(c.fps), c.millis) << c.fps << " fps";
    }
    EXPECT_EQ(kit::detail::frameBudgetMillis(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(RestOfFrameBudget, TopsTheTimeSinceThePreviousPassUpToTheBudgetOnceAFrameIsShown) {
    struct Case {
        nanoseconds since;
        milliseconds budget;
        bool frameShown;
        nanoseconds rest;
    };
    for (const Case c : {
             Case{milliseconds(0), milliseconds(16), true, milliseconds(16)},
             Case{milliseconds(10), milliseconds(16), true, milliseconds(6)},
             Case{microseconds(15'999), milliseconds(16), true, microseconds(1)},
             // At most the budget has passed: the rest, which is nothing.
             Case{milliseconds(16), milliseconds(16), true, nanoseconds(0)},
             Case{milliseconds(16) + nanoseconds(1), milliseconds(16), true, nanoseconds(0)},
             Case{milliseconds(500), milliseconds(16), true, nanoseconds(0)},
             Case{milliseconds(1), milliseconds(33), true, milliseconds(32)},
             // Before the first frame, and without a budget, nothing waits.
             Case{milliseconds(0), milliseconds(16), false, nanoseconds(0)},
             Case{milliseconds(10), milliseconds(16), false, nanoseconds(0)},
             Case{milliseconds(0), milliseconds(0), true, nanoseconds(0)},
         }) {
        EXPECT_EQ(kit::detail::restOfFrameBudget(c.since, c.budget, c.frameShown), c.rest)
            << c.since.count() << " ns since, budget " << c.budget.count() << " ms"
            << (c.frameShown ? "" : ", no frame shown");
    }
}

// Under UBSan an int incremented past INT_MAX would end the test.
TEST(FrameNumber, CountsUpAndWrapsFromIntMaxToIntMin) {
    struct Case {
        int before, after;
    };
    for (const Case c : {Case{0, 1}, Case{1, 2}, Case{-1, 0}, Case{INT_MAX - 1, INT_MAX},
                         Case{INT_MAX, INT_MIN}, Case{INT_MIN, INT_MIN + 1}}) {
        EXPECT_EQ(kit::detail::nextFrameNumber(c.before), c.after) << c.before;
    }
}

}  // namespace
