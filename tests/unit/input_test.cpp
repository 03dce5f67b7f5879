/*
 * Checks what mouse, key, resize and drop events do to the sketch's list of circles. The tests
 * send events through the ofNotify functions, set the fake window's frame number and size by hand,
 * then read the app's circles and stored mouse position. A mouse release appends a circle and a
 * release of key 127 drops the newest, so removal tests first build a list with addCircles. Events
 * go to the app last given to useApp, so a witness subclass is registered before anything is sent.
 */
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <vector>

#include "movingCircle.h"
#include "sketch_fixture.h"
#include "testApp.h"

namespace {

// Input reaches the app only through the kit's dispatch, as the window delivers it.
class InputTest : public SketchTest {
protected:
    // Frame 1 stands for a frame already shown. At frame 0 the kit drops mouse releases, and tests
    // that add circles would find none.
    void SetUp() override {
        SketchTest::SetUp();
        kit::testing::useApp(&app);
        window.frameNum = 1;
    }
    // A fixture member, so the address given to the kit stays valid for the whole test body, and
    // each test starts with an empty list.
    testApp app;
};

// The release is dropped whole: even the stored mouse position stays at 0, 0.
TEST_F(InputTest, AReleaseBeforeTheFirstFrameIsDropped) {
    window.frameNum = 0;
    ofNotifyMouseReleased(10, 20, 0);
    EXPECT_TRUE(app.circles.empty());
    EXPECT_EQ(app.mouseX, 0);
    EXPECT_EQ(app.mouseY, 0);
}

// Past INT_MAX frames the count wraps to INT_MIN: frames have long been shown.
TEST_F(InputTest, AReleaseAfterTheFrameCountWrappedAddsACircle) {
    // Both values are negative, so a guard asking for a frame number above 0 would drop these
    // releases. Only 0 means that no frame was shown.
    for (int frame : {INT_MIN, -1}) {
        window.frameNum = frame;
        ofNotifyMouseReleased(10, 20, 0);
    }
    EXPECT_EQ(app.circles.size(), 2u);
}

// The cases share one app, so circles pile up and case i must leave i + 1 of them. The button
// value plays no part, not even 7 or -1.
TEST_F(InputTest, AReleaseOfAnyButtonAddsOneCircleAtThePosition) {
    struct Case {
        int button, x, y;
    };
    const std::vector<Case> cases = {{0, 10, 20}, {1, 512, 384}, {2, 0, 0}, {7, 1023, 767},
                                     {-1, 300, 300}};
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case c = cases[i];
        SCOPED_TRACE(::testing::Message() << "button " << c.button);
        const std::vector<movingCircle> before = app.circles;
        ofNotifyMouseReleased(c.x, c.y, c.button);
        ASSERT_EQ(app.circles.size(), i + 1);
        EXPECT_EQ(app.circles.back().x, static_cast<float>(c.x));
        EXPECT_EQ(app.circles.back().y, static_cast<float>(c.y));
        for (std::size_t k = 0; k < before.size(); ++k) {
            EXPECT_EQ(app.circles[k].x, before[k].x);
            EXPECT_EQ(app.circles[k].speedX, before[k].speedX);
        }
    }
}

TEST_F(InputTest, PressDragAndMoveAddNothing) {
    const std::vector<std::function<void()>> events = {
        [] { ofNotifyMousePressed(10, 10, 0); }, [] { ofNotifyMouseDragged(20, 20, 0); },
        [] { ofNotifyMouseDragged(30, 30, 2); }, [] { ofNotifyMouseMoved(40, 40); }};
    for (const auto& event : events) event();
    EXPECT_TRUE(app.circles.empty());
}

// The position comes from the release event alone, not from the press or the last drag.
TEST_F(InputTest, PressDragReleaseAddsOneCircleAtTheReleasePoint) {
    ofNotifyMousePressed(10, 10, 0);
    ofNotifyMouseDragged(50, 60, 0);
    ofNotifyMouseReleased(100, 200, 0);
    ASSERT_EQ(app.circles.size(), 1u);
    EXPECT_EQ(app.circles[0].x, 100);
    EXPECT_EQ(app.circles[0].y, 200);
}

// The frame number that counts is the one at the release; a press made at frame 0 does not cancel
// it.
TEST_F(InputTest, APressBeforeTheFirstFrameDoesNotStopItsLaterRelease) {
    window.frameNum = 0;
    ofNotifyMousePressed(10, 10, 0);
    window.frameNum = 1;
    ofNotifyMouseReleased(10, 10, 0);
    EXPECT_EQ(app.circles.size(), 1u);
}

TEST_F(InputTest, ReleasesInOneFrameShareTheBirthFrameAndDrawTheirOwnVelocities) {
    window.frameNum = 5;
    // Each new circle takes two queued values, speedX first and then speedY, scaled by 10: 0.1 and
    // 0.2 become 1 and 2 for the first circle, 0.5 and 0.6 become 5 and 6 for the third.
    kit::testing::queueRandomf({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f});
    ofNotifyMouseReleased(1, 1, 0);
    ofNotifyMouseReleased(2, 2, 0);
    ofNotifyMouseReleased(2, 2, 0);
    ASSERT_EQ(app.circles.size(), 3u);
    const float expected[][2] = {{1, 2}, {3, 4}, {5, 6}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(app.circles[i].birthFrame, 5) << i;
        EXPECT_FLOAT_EQ(app.circles[i].speedX, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(app.circles[i].speedY, expected[i][1]) << i;
    }
    // Two releases at one pixel: two circles there.
    EXPECT_EQ(app.circles[1].x, app.circles[2].x);
}

TEST_F(InputTest, EveryCircleIsBornInAFrameAfterTheFirst) {
    for (int frame = 0; frame < 4; ++frame) {
        window.frameNum = frame;
        ofNotifyMouseReleased(100, 100, 0);
    }
    // The release at frame 0 was dropped, so frames 1, 2 and 3 leave three circles, and index i
    // was born in frame i + 1.
    ASSERT_EQ(app.circles.size(), 3u);
    for (std::size_t i = 0; i < app.circles.size(); ++i) {
        EXPECT_EQ(app.circles[i].birthFrame, static_cast<int>(i) + 1);
    }
}

TEST_F(InputTest, PositionsOutsideTheWindowAreStoredAsReported) {
    ofNotifyMouseReleased(-5, 800, 0);
    ofNotifyMouseReleased(1024, 768, 0);
    ofNotifyMouseReleased(5000, -3000, 0);
    ASSERT_EQ(app.circles.size(), 3u);
    EXPECT_EQ(app.circles[0].x, -5);
    EXPECT_EQ(app.circles[0].y, 800);
    // Green comes from x over the width and red from y over the height, each times 255 and cut
    // toward zero without clamping: -5 / 1024 * 255 is about -1.2 and gives -1, 800 / 768 * 255 is
    // about 265.6 and gives 265.
    EXPECT_EQ(app.circles[0].green, -1);
    EXPECT_EQ(app.circles[0].red, 265);
    EXPECT_EQ(app.circles[1].x, 1024);
    EXPECT_EQ(app.circles[1].y, 768);
    EXPECT_EQ(app.circles[2].x, 5000);
    EXPECT_EQ(app.circles[2].y, -3000);
}

TEST_F(InputTest, AfterAResizeAReleasePlacesAgainstTheNewSize) {
    // The fake window's size is set as well as announced. The colours then follow it: 256 / 512 *
    // 255 is 127.5, cut to 127, where the old width would give 63.
    window.width = 512;
    window.height = 384;
    ofNotifyWindowResized(512, 384);
    ofNotifyMouseReleased(256, 192, 0);
    ASSERT_EQ(app.circles.size(), 1u);
    EXPECT_EQ(app.circles[0].x, 256);
    EXPECT_EQ(app.circles[0].green, 127);
    EXPECT_EQ(app.circles[0].red, 127);
}

// Notes the kit's stored mouse position as each handler sees it.
class MouseWitness : public testApp {
public:
    // The position is noted before testApp runs, so the pair is what the handler finds on entry.
    // This override alone forwards to testApp, which adds the circle.
    void mouseReleased(int x, int y, int button) override {
        seen.push_back({mouseX, mouseY});
        testApp::mouseReleased(x, y, button);
    }
    void mousePressed(int, int, int) override { seen.push_back({mouseX, mouseY}); }
    void mouseDragged(int, int, int) override { seen.push_back({mouseX, mouseY}); }
    void mouseMoved(int, int) override { seen.push_back({mouseX, mouseY}); }
    std::vector<std::pair<int, int>> seen;
};

TEST_F(SketchTest, TheStoredMousePositionChangesOnlyAfterTheHandler) {
    MouseWitness witness;
    kit::testing::useApp(&witness);
    window.frameNum = 1;
    ofNotifyMousePressed(1, 2, 0);
    ofNotifyMouseDragged(3, 4, 0);
    ofNotifyMouseMoved(5, 6);
    ofNotifyMouseReleased(7, 8, 0);
    // Each handler sees the position of the event before it: the press at 1, 2 still sees 0, 0. A
    // handler that needs the current position must use its arguments.
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 2}, {3, 4}, {5, 6}};
    EXPECT_EQ(witness.seen, expected);
    EXPECT_EQ(witness.mouseX, 7);
    EXPECT_EQ(witness.mouseY, 8);
    EXPECT_EQ(witness.circles.size(), 1u);
}

// Through the kit, to whichever app is current.
void addCircles(int n) {
    // Circle i lies at 10 * i, 20 * i, so survivors can be told apart after a removal. At frame
    // number 0 nothing would be added.
    for (int i = 0; i < n; ++i) ofNotifyMouseReleased(10 * i, 20 * i, 0);
}

struct RemovalCase {
    int circles, releases;
};

std::ostream& operator<<(std::ostream& out, const RemovalCase& c) {
    return out << c.releases << " releases of 127 on " << c.circles << " circles";
}

class KeyRemoval : public InputTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(KeyRemoval, EachReleaseOf127RemovesTheNewestWhileAnyRemain) {
    const RemovalCase c = GetParam();
    addCircles(c.circles);
    const std::vector<movingCircle> before = app.circles;
    // Read after the additions, which may grow the storage, and before the first removal.
    const std::size_t capacity = app.circles.capacity();
    for (int k = 0; k < c.releases; ++k) ofNotifyKeyReleased(127);
    // Releases beyond the last circle have no effect, so the count stops at 0: 3 circles and 5
    // releases leave 0.
    const int left = c.circles > c.releases ? c.circles - c.releases : 0;
    ASSERT_EQ(app.circles.size(), static_cast<std::size_t>(left));
    for (int i = 0; i < left; ++i) {
        EXPECT_EQ(app.circles[i].x, before[i].x) << i;
        EXPECT_EQ(app.circles[i].y, before[i].y) << i;
        EXPECT_EQ(app.circles[i].speedX, before[i].speedX) << i;
        EXPECT_EQ(app.circles[i].speedY, before[i].speedY) << i;
    }
    // Removal gives no storage back; later appends reuse it.
    EXPECT_EQ(app.circles.capacity(), capacity);
}

INSTANTIATE_TEST_SUITE_P(Counts, KeyRemoval,
                         ::testing::Values(RemovalCase{0, 1}, RemovalCase{3, 1}, RemovalCase{3, 2},
                                           RemovalCase{3, 3}, RemovalCase{3, 5}));

TEST_F(InputTest, AReleaseAfterEveryCircleWasRemovedStartsAFreshList) {
    addCircles(2);
    ofNotifyKeyReleased(127);
    ofNotifyKeyReleased(127);
    ofNotifyMouseReleased(70, 80, 0);
    ASSERT_EQ(app.circles.size(), 1u);
    EXPECT_EQ(app.circles[0].x, 70);
}

TEST_F(InputTest, OnlyTheReleaseOfCharacterCode127Removes) {
    addCircles(3);
    // 127 pressed without its release must do nothing either.
    ofNotifyKeyPressed(127);
    // Near misses: the neighbours 126 and 128, the negated code, and 127 with the modifier bit,
    // which must not be reduced to plain 127.
    for (int key : {8, 0, 126, 128, 255, 127 | OF_KEY_MODIFIER, -127, int{'a'}}) {
        ofNotifyKeyReleased(key);
        EXPECT_EQ(app.circles.size(), 3u) << "key " << key;
    }
    ofNotifyKeyReleased(127);
    EXPECT_EQ(app.circles.size(), 2u);
}

TEST_F(InputTest, NoSpecialKeyRemovesACircle) {
    addCircles(3);
    // The window sets the modifier bit on every toolkit code but keypad Delete's;
    // none of those then equals 127.
    for (int toolkitCode : {100, 127, 0, -1, -129, 0x7f7f}) {
        // The codes 127, -129 and 0x7f7f all end in the byte 0x7f, so a comparison of the low byte
        // alone would wrongly remove a circle here.
        ofNotifyKeyPressed(toolkitCode | OF_KEY_MODIFIER);
        ofNotifyKeyReleased(toolkitCode | OF_KEY_MODIFIER);
        EXPECT_EQ(app.circles.size(), 3u) << "toolkit code " << toolkitCode;
    }
}

// Unlike mouse releases, key events are not held back at frame 0. The circle has to be added
// first, while the frame number is still 1.
TEST_F(InputTest, KeysReachTheAppBeforeTheFirstFrame) {
    addCircles(1);
    window.frameNum = 0;
    ofNotifyKeyReleased(127);
    EXPECT_TRUE(app.circles.empty());
}

TEST_F(InputTest, HeldKeysFollowPressAndRelease) {
    for (int key : {int{'a'}, 0, 127, 255, 356, 511}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(ofGetKeyPressed(key));
        ofNotifyKeyPressed(key);
        EXPECT_TRUE(ofGetKeyPressed(key));
        ofNotifyKeyReleased(key);
        EXPECT_FALSE(ofGetKeyPressed(key));
    }
    // Codes the record cannot hold are never reported held.
    for (int key : {-1, 512, 100000}) {
        ofNotifyKeyPressed(key);
        EXPECT_FALSE(ofGetKeyPressed(key)) << key;
        ofNotifyKeyReleased(key);
    }
}

TEST_F(InputTest, ResizeAndDropsChangeNoCircle) {
    addCircles(2);
    ofNotifyWindowResized(300, 200);
    ofNotifyDragEvent(ofDragInfo{{"a.png", "b.txt"}, 10, 10});
    app.gotMessage(ofMessage{"hello"});
    ASSERT_EQ(app.circles.size(), 2u);
    EXPECT_EQ(app.circles[1].x, 10);
}

// Tells its death from the outside: keyPressed ran before the kit ended the process.
class EscapeWitness : public testApp {
public:
    // Writes to standard error because a death test matches its pattern against that stream of the
    // child process.
    void keyPressed(int key) override {
        std::fprintf(stderr, "keyPressed %d with %zu circles\n", key, circles.size());
    }
};

using EscapeDeathTest = InputTest;

TEST_F(EscapeDeathTest, PressingEscapeEndsTheProcessWithStatusZero) {
    addCircles(2);
    EXPECT_EXIT(ofNotifyKeyPressed(OF_KEY_ESC), ::testing::ExitedWithCode(0), "");
}

TEST_F(EscapeDeathTest, EscapeEndsTheProcessAfterKeyPressedKeepingEveryCircle) {
    EscapeWitness witness;
    // Registered before addCircles, so that the two circles go to the witness. In the other order
    // they would land in app and the message would report 0.
    kit::testing::useApp(&witness);
    addCircles(2);
    EXPECT_EXIT(ofNotifyKeyPressed(OF_KEY_ESC), ::testing::ExitedWithCode(0),
                "keyPressed 27 with 2 circles");
}

// A release that ended the process with status 0 would pass unnoticed in a plain
// test, so the child has to come back from it to exit with a status of its own.
TEST_F(EscapeDeathTest, ReleasingEscapeReturnsAndRemovesNothing) {
    addCircles(2);
    // Status 42 can come only from reaching the last statement, and the printed count shows the
    // list as the release left it.
    EXPECT_EXIT(
        {
            ofNotifyKeyReleased(OF_KEY_ESC);
            std::fprintf(stderr, "%zu circles\n", app.circles.size());
            std::_Exit(42);
        },
        ::testing::ExitedWithCode(42), "2 circles");
}

}  // namespace
