/*
 * Checks how circles move, bounce and pulse, one update at a time. An update adds the speed to the
 * position, reverses the speed on an axis whose coordinate is now beyond an edge, and sets
 * pulseRadius from the frame number plus the birth frame. Window size and frame number are read at
 * each update, so a test sets them before the call they should affect. The last tests run
 * testApp's update over a whole list.
 */
#include <climits>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "movingCircle.h"
#include "sketch_fixture.h"
#include "testApp.h"

namespace {

// Overwrites position, speed and birth frame after construction, so no result here depends on a
// random speed. Other fields, radius among them, keep what construction gave them.
movingCircle circleAt(float x, float y, float speedX, float speedY, int birthFrame = 1) {
    movingCircle c;
    c.x = x;
    c.y = y;
    c.speedX = speedX;
    c.speedY = speedY;
    c.birthFrame = birthFrame;
    return c;
}

// The new values are what one update must leave. Whole numbers this small are exact in float, so
// they can be compared with EXPECT_EQ.
struct StepCase {
    const char* name;
    float x, y, speedX, speedY;
    float newX, newY, newSpeedX, newSpeedY;
};

std::ostream& operator<<(std::ostream& out, const StepCase& c) { return out << c.name; }

class OneStep : public SketchTest, public ::testing::WithParamInterface<StepCase> {};

// The edge test uses the position after the move: 3 - 5 is -2, left of 0, so the speed turns to 5
// while the circle stays at -2. Landing exactly on 0 or 1024 turns nothing.
TEST_P(OneStep, MovesThenReversesOnlyBeyondAnEdge) {
    const StepCase c = GetParam();
    movingCircle circle = circleAt(c.x, c.y, c.speedX, c.speedY);
    circle.update();
    EXPECT_EQ(circle.x, c.newX);
    EXPECT_EQ(circle.y, c.newY);
    EXPECT_EQ(circle.speedX, c.newSpeedX);
    EXPECT_EQ(circle.speedY, c.newSpeedY);
}

// The window is 1024 x 768.
INSTANTIATE_TEST_SUITE_P(
    InitialWindow, OneStep,
    ::testing::Values(StepCase{"inside", 100, 200, 3, -4, 103, 196, 3, -4},
                      StepCase{"landsOnLeftAndTopEdge", 5, 4, -5, -4, 0, 0, -5, -4},
                      StepCase{"landsOnRightAndBottomEdge", 1019, 763, 5, 5, 1024, 768, 5, 5},
                      StepCase{"pastLeftEdge", 3, 100, -5, 1, -2, 101, 5, 1},
                      StepCase{"pastTopEdge", 100, 3, 1, -5, 101, -2, 1, 5},
                      StepCase{"pastRightEdge", 1020, 100, 5, 1, 1025, 101, -5, 1},
                      StepCase{"pastBottomEdge", 100, 765, 1, 5, 101, 770, 1, -5},
                      StepCase{"pastTwoEdges", 1, 767, -2, 2, -1, 769, 2, -2},
                      // The test is on the centre alone, whatever the direction.
                      StepCase{"beyondAndHeadingBack", -50, 900, 4, -4, -46, 896, -4, 4}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

// This works because the overshoot is not clamped: 3 - 5 = -2, then -2 + 5 = 3. Clamping to 0
// would end at 5 instead.
TEST_F(SketchTest, AReversedStepComesBackToWhereItStarted) {
    movingCircle circle = circleAt(3, 100, -5, 0);
    circle.update();
    EXPECT_EQ(circle.x, -2);
    EXPECT_EQ(circle.speedX, 5);
    circle.update();
    EXPECT_EQ(circle.x, 3);
    EXPECT_EQ(circle.speedX, 5);
}

// After the window shrank under a circle, it reverses on every step and swings
// between two positions instead of coming back in.
TEST_F(SketchTest, BeyondAShrunkEdgeACircleSwingsInPlace) {
    struct Case {
        float speedX;
        std::vector<float> xs;
    };
    window.width = 500;
    // Speed 3 leads to 803, past 500, and becomes -3; 800 is past 500 as well, so it becomes 3
    // again. Only a step long enough to reach the edge would end this.
    for (const Case& c : {Case{3, {803, 800, 803, 800}}, Case{-3, {797, 800, 797, 800}}}) {
        SCOPED_TRACE(c.speedX);
        movingCircle circle = circleAt(800, 100, c.speedX, 2);
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            circle.update();
            EXPECT_EQ(circle.x, c.xs[i]) << "step " << i;
        }
        // The other axis moves as usual.
        EXPECT_EQ(circle.y, 108);
        EXPECT_EQ(circle.speedY, 2);
    }
}

TEST_F(SketchTest, ANotANumberCoordinateReversesNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    movingCircle circle = circleAt(nan, nan, 3, -4);
    // Comparisons with NaN are false, so no edge test fires. A test written as "not inside the
    // window" would reverse both speeds here.
    circle.update();
    EXPECT_TRUE(std::isnan(circle.x));
    EXPECT_TRUE(std::isnan(circle.y));
    EXPECT_EQ(circle.speedX, 3);
    EXPECT_EQ(circle.speedY, -4);
}

TEST_F(SketchTest, AZeroSpeedBeyondAnEdgeFlipsSignButNeverMoves) {
    movingCircle circle = circleAt(-10, 900, 0, 0);
    circle.update();
    EXPECT_EQ(circle.x, -10);
    EXPECT_EQ(circle.y, 900);
    // Negating 0 gives -0, which compares equal to 0, so signbit is needed to see the flip. The
    // circle is still beyond both edges at the second update, and the signs flip back.
    EXPECT_TRUE(std::signbit(circle.speedX));
    EXPECT_TRUE(std::signbit(circle.speedY));
    circle.update();
    EXPECT_EQ(circle.x, -10);
    EXPECT_EQ(circle.y, 900);
    EXPECT_FALSE(std::signbit(circle.speedX));
    EXPECT_FALSE(std::signbit(circle.speedY));
}

TEST_F(SketchTest, TheBounceFollowsTheCurrentWindowSize) {
    movingCircle circle = circleAt(600, 300, 10, 10);
    // Leads to 610, 310, inside 1024 x 768. After the shrink the next step reaches 620, 320, past
    // both 500 and 200, so both speeds reverse.
    circle.update();
    EXPECT_EQ(circle.speedX, 10);
    window.width = 500;
    window.height = 200;
    circle.update();
    EXPECT_EQ(circle.speedX, -10);
    EXPECT_EQ(circle.speedY, -10);
}

struct PulseCase {
    int frame, birthFrame;
    float pulseRadius;
};

std::ostream& operator<<(std::ostream& out, const PulseCase& c) {
    return out << "frame " << c.frame << " + birth " << c.birthFrame;
}

class Pulse : public SketchTest, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(Pulse, HaloRadiusFollowsTheSineOfFrameNumberPlusBirthFrame) {
    const PulseCase c = GetParam();
    window.frameNum = c.frame;
    movingCircle circle = circleAt(100, 100, 0, 0, c.birthFrame);
    circle.update();
    // Compares with a listed reference value first. The exact check below repeats the formula, so
    // it could not reveal a mistake in the formula itself.
    EXPECT_NEAR(circle.pulseRadius, c.pulseRadius, 1e-4);
    // Bit for bit the single-precision expression, each step rounded to float: the
    // phase divided by 10 (not multiplied by 0.1f), the sine of a float.
    const int sum = static_cast<int>(static_cast<unsigned>(c.frame) + static_cast<unsigned>(c.birthFrame));
    const float radius = circle.radius;
    EXPECT_EQ(circle.pulseRadius, radius + radius * sinf(static_cast<float>(sum) / 10.0f));
}

// Reference values: 30 + 30 sin((frame + birth) / 10).
INSTANTIATE_TEST_SUITE_P(
    Phases, Pulse,
    ::testing::Values(PulseCase{0, 0, 30},
                      // Born and first updated in frame 1: phase 0.2, not 0.
                      PulseCase{1, 1, 35.960080f},
                      // A sum, not the age: the age would give 30 + 30 sin(0.5).
                      PulseCase{10, 5, 59.924850f},
                      // The sum wraps to -2 like 32-bit arithmetic, without UB.
                      PulseCase{INT_MAX, INT_MAX, 24.039920f},
                      // Sums where the same expression in double precision rounds
                      // differently (3, 4), and where a product with 0.1f does (21, 26).
                      PulseCase{2, 1, 38.865606f}, PulseCase{3, 1, 41.682550f},
                      PulseCase{20, 1, 55.896281f}, PulseCase{25, 1, 45.465041f}));

// INT_MAX + 1 wraps to INT_MIN, and INT_MIN + 0 is the same sum without a wrap, so the two halos
// must be equal.
TEST_F(SketchTest, PulseWrapsAroundPastIntMaxWithoutUndefinedBehaviour) {
    window.frameNum = INT_MAX;
    movingCircle wrapped = circleAt(100, 100, 0, 0, 1);
    wrapped.update();
    window.frameNum = INT_MIN;
    movingCircle reference = circleAt(100, 100, 0, 0, 0);
    reference.update();
    EXPECT_EQ(wrapped.pulseRadius, reference.pulseRadius);
    EXPECT_GE(wrapped.pulseRadius, 0);
    EXPECT_LE(wrapped.pulseRadius, 60);
}

TEST_F(SketchTest, HaloRadiusStaysWithinZeroAndTwiceTheRadius) {
    // With birth frame 1 the phase runs from 0.2 to 20, just over three full turns of the sine, so
    // it comes close to both extremes.
    for (int frame = 1; frame < 200; ++frame) {
        window.frameNum = frame;
        movingCircle circle = circleAt(100, 100, 0, 0, 1);
        circle.update();
        ASSERT_GE(circle.pulseRadius, 0) << frame;
        ASSERT_LE(circle.pulseRadius, 60) << frame;
    }
}

TEST_F(SketchTest, CirclesBornInTheSameFramePulseInStepWhereverTheyAre) {
    window.frameNum = 40;
    // Circles a and b share only the birth frame, while later has a's position and speed but a
    // birth frame of 8. In frame 40 the sums are 47, 47 and 48.
    movingCircle a = circleAt(10, 10, 3, 3, 7);
    movingCircle b = circleAt(900, 700, -8, 1, 7);
    movingCircle later = circleAt(10, 10, 3, 3, 8);
    for (int frame = 40; frame < 45; ++frame) {
        window.frameNum = frame;
        a.update();
        b.update();
        later.update();
        EXPECT_EQ(a.pulseRadius, b.pulseRadius) << frame;
        EXPECT_NE(a.pulseRadius, later.pulseRadius) << frame;
    }
}

// A loop that updated copies would leave the list unchanged and fail here. The third circle also
// bounces during the pass.
TEST_F(SketchTest, AnUpdatePassStepsEveryCircleOnceInPlace) {
    testApp app;
    app.circles = {circleAt(10, 10, 1, 2), circleAt(20, 20, -3, 4), circleAt(3, 30, -5, 0)};
    app.update();
    ASSERT_EQ(app.circles.size(), 3u);
    EXPECT_EQ(app.circles[0].x, 11);
    EXPECT_EQ(app.circles[0].y, 12);
    EXPECT_EQ(app.circles[1].x, 17);
    EXPECT_EQ(app.circles[1].y, 24);
    EXPECT_EQ(app.circles[2].x, -2);
    EXPECT_EQ(app.circles[2].speedX, 5);
    for (const movingCircle& c : app.circles) EXPECT_NE(c.pulseRadius, 30);
}

// Counts what the kit is asked, so an empty pass can be seen to ask nothing.
class CountingWindow : public kit::testing::FakeWindow {
public:
    // The comma operator counts the question and then returns the base's answer, so circles behave
    // as with the plain fake. The counter is mutable because the getters are const.
    int getWidth() const override { return ++queries, FakeWindow::getWidth(); }
    int getHeight() const override { return ++queries, FakeWindow::getHeight(); }
    int getFrameNum() const override { return ++queries, FakeWindow::getFrameNum(); }
    mutable int queries = 0;
};

TEST_F(SketchTest, AnUpdatePassOverNoCirclesAsksTheKitNothing) {
    CountingWindow counting;
    kit::testing::useWindow(&counting);
    testApp app;
    app.update();
    EXPECT_EQ(counting.queries, 0);
    // The second pass shows that questions do reach the counter; without it, the 0 above would
    // prove nothing.
    app.circles.push_back(circleAt(10, 10, 1, 1));
    app.update();
    EXPECT_GT(counting.queries, 0);
}

}  // namespace
