#include <climits>
#include <cmath>
#include <limits>
#include <ostream>

#include "movingCircle.h"
#include "sketch_fixture.h"

namespace {

struct ColourCase {
    int width, height;
    float x, y;
    int green, red;
};

std::ostream& operator<<(std::ostream& out, const ColourCase& c) {
    return out << "(" << c.x << ", " << c.y << ") in " << c.width << "x" << c.height;
}

class PlacementColour : public SketchTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(PlacementColour, GreenFollowsXAndRedFollowsYTruncatedTowardZero) {
    const ColourCase c = GetParam();
    window.width = c.width;
    window.height = c.height;
    movingCircle circle;
    circle.setup(c.x, c.y);
    EXPECT_EQ(circle.green, c.green);
    EXPECT_EQ(circle.red, c.red);
}

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    InitialWindow, PlacementColour,
    ::testing::Values(ColourCase{1024, 768, 0, 0, 0, 0},
                      ColourCase{1024, 768, 1024, 768, 255, 255},
                      // 127.5 must truncate, not round.
                      ColourCase{1024, 768, 512, 384, 127, 127},
                      ColourCase{1024, 768, 1023, 767, 254, 254},
                      // -0.99 and -0.66 truncate toward zero, not down to -1.
                      ColourCase{1024, 768, -4, -2, 0, 0},
                      // Outside the window the components leave 0..255 unclamped.
                      ColourCase{1024, 768, -5, 800, -1, 265}));

INSTANTIATE_TEST_SUITE_P(ResizedWindow, PlacementColour,
                         ::testing::Values(ColourCase{512, 384, 256, 192, 127, 127},
                                           ColourCase{512, 384, 512, 384, 255, 255},
                                           ColourCase{512, 384, 1024, 768, 510, 510}));

// A quotient with no integer value would be undefined to convert; these run under
// UBSan's float-cast-overflow check, which aborts on such a conversion.
INSTANTIATE_TEST_SUITE_P(
    NoIntegerQuotient, PlacementColour,
    ::testing::Values(
        // An empty window: 0/0 is not a number, ±x/0 is infinite.
        ColourCase{0, 0, 0, 0, 0, 0}, ColourCase{0, 0, 5, 7, INT_MAX, INT_MAX},
        ColourCase{0, 0, -5, -7, INT_MIN, INT_MIN}, ColourCase{0, 768, 10, 384, INT_MAX, 127},
        ColourCase{1024, 0, 512, -1, 127, INT_MIN},
        // Positions that are themselves not finite.
        ColourCase{1024, 768, nan, nan, 0, 0}, ColourCase{1024, 768, inf, -inf, INT_MAX, INT_MIN},
        ColourCase{1024, 768, 1e30f, -1e30f, INT_MAX, INT_MIN},
        // Either side of the int range: with a width of 255 the quotient is 2^31 - 128
        // (the largest float below 2^31), exactly 2^31, exactly -2^31, and the first
        // float below -2^31.
        ColourCase{255, 255, 2147483520.f, 0, 2147483520, 0},
        ColourCase{255, 255, 2147483648.f, 0, INT_MAX, 0},
        ColourCase{255, 255, -2147483648.f, 0, INT_MIN, 0},
        ColourCase{255, 255, -2147483904.f, 0, INT_MIN, 0}));

TEST_F(SketchTest, ColoursAreTakenAtPlacementAndKeptAfterAResize) {
    movingCircle before;
    before.setup(512, 384);
    window.width = 256;
    window.height = 192;
    movingCircle after;
    after.setup(128, 96);
    EXPECT_EQ(after.green, 127);
    EXPECT_EQ(after.red, 127);
    before.update();
    EXPECT_EQ(before.green, 127);
    EXPECT_EQ(before.red, 127);
}

struct SpeedCase {
    float first, second;
    float speedX, speedY;
};

std::ostream& operator<<(std::ostream& out, const SpeedCase& c) {
    return out << "ofRandomf " << c.first << ", " << c.second;
}

class PlacementSpeed : public SketchTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(PlacementSpeed, TenTimesTheRandomValuesXFirst) {
    const SpeedCase c = GetParam();
    kit::testing::queueRandomf({c.first, c.second});
    movingCircle circle;
    circle.setup(100, 200);
    EXPECT_EQ(circle.speedX, c.speedX);
    EXPECT_EQ(circle.speedY, c.speedY);
}

INSTANTIATE_TEST_SUITE_P(QueuedRandomf, PlacementSpeed,
                         ::testing::Values(SpeedCase{0.5f, -1, 5, -10}, SpeedCase{1, -1, 10, -10},
                                           SpeedCase{0, 0, 0, 0}, SpeedCase{-0.25f, 0.75f, -2.5f, 7.5f}));

TEST_F(SketchTest, PlacementStoresThePositionRadiusAndFrameNumber) {
    struct Case {
        float x, y;
        int frame;
    };
    for (const Case c : {Case{10.5f, 20.25f, 1}, Case{-5, 800, 7}, Case{2000, -30, 123456},
                         Case{0, 0, INT_MAX}}) {
        SCOPED_TRACE(::testing::Message() << "(" << c.x << ", " << c.y << ") frame " << c.frame);
        window.frameNum = c.frame;
        movingCircle circle;
        circle.setup(c.x, c.y);
        EXPECT_EQ(circle.x, c.x);
        EXPECT_EQ(circle.y, c.y);
        EXPECT_EQ(circle.radius, 30);
        EXPECT_EQ(circle.birthFrame, c.frame);
    }
}

// The halo is drawn before the first update when the toolkit redraws in between, so
// it must hold a defined value from creation on.
TEST_F(SketchTest, HaloRadiusIsDefinedBeforeTheFirstUpdate) {
    movingCircle fresh;
    EXPECT_EQ(fresh.pulseRadius, 30);
    fresh.setup(100, 100);
    EXPECT_EQ(fresh.pulseRadius, 30);
}

TEST_F(SketchTest, RandomValuesBeyondTheQueueStayWithinTenPixelsPerFrame) {
    for (int i = 0; i < 200; ++i) {
        movingCircle circle;
        circle.setup(0, 0);
        ASSERT_LE(std::fabs(circle.speedX), 10) << i;
        ASSERT_LE(std::fabs(circle.speedY), 10) << i;
    }
}

}  // namespace
