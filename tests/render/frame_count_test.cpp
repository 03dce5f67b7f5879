// The real window's frame count across the largest int: one display pass of the
// kit from INT_MAX frames (under UBSan in the sanitizer build).
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "harness.h"
#include "kit/testing.h"

namespace {

TEST(FrameCount, ADisplayPassFromIntMaxFramesWrapsToIntMin) {
    std::vector<int> seenInDraw;
    render::DrawingApp app([&] { seenInDraw.push_back(ofGetFrameNum()); });
    kit::testing::useApp(&app);
    kit::testing::setFrameNum(render::window(), INT_MAX);
    ofAppGlutWindow::display_cb();
    ofAppGlutWindow::display_cb();
    kit::testing::useApp(nullptr);
    // Draw sees the count before its own frame; the count follows the swap.
    EXPECT_EQ(seenInDraw, (std::vector<int>{INT_MAX, INT_MIN}));
    EXPECT_EQ(ofGetFrameNum(), INT_MIN + 1);
    EXPECT_TRUE(render::window().hasShownFrame());
    kit::testing::setFrameNum(render::window(), 0);
}

}  // namespace
