/*
 * Tests the draw pass of testApp, which both paints the circles and reverses the speeds of
 * overlapping ones. The overlap tests therefore call draw() and look at the speeds, while
 * positions stay put until an update() applies them. Small helpers compare speeds including the
 * sign of zero. The drawing tests install a renderer that records its calls and check their order,
 * geometry and colours, including the colour that one frame leaves for the next.
 */
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "movingCircle.h"
#include "sketch_fixture.h"
#include "testApp.h"

namespace {

// The unnamed namespace keeps this apart from the function of the same name in the motion tests,
// which also takes a birth frame.
movingCircle circleAt(float x, float y, float speedX, float speedY) {
    movingCircle c;
    c.x = x;
    c.y = y;
    c.speedX = speedX;
    c.speedY = speedY;
    return c;
}

// The == checks treat 0 and -0 as equal, so the sign bits are needed to tell whether a zero speed
// was negated.
bool reversed(const movingCircle& now, float speedX, float speedY) {
    return now.speedX == -speedX && now.speedY == -speedY &&
           std::signbit(now.speedX) != std::signbit(speedX) &&
           std::signbit(now.speedY) != std::signbit(speedY);
}

// Not simply the opposite of reversed(): if just one component were flipped, both functions would
// return false.
bool unchanged(const movingCircle& now, float speedX, float speedY) {
    return now.speedX == speedX && now.speedY == speedY &&
           std::signbit(now.speedX) == std::signbit(speedX) &&
           std::signbit(now.speedY) == std::signbit(speedY);
}

// NaN never equals itself, so a position that was NaN before and after needs its own check.
bool same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Serves any case struct with a name member; GoogleTest appends the returned text to the test
// name.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    return info.param.name;
}

struct PairCase {
    const char* name;
    float ax, ay, bx, by;
    float pulseRadius;
    bool overlap;
};

std::ostream& operator<<(std::ostream& out, const PairCase& c) { return out << c.name; }

class OverlapPair : public SketchTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(OverlapPair, BothReverseBothComponentsOnlyWhenBodiesOverlap) {
    const PairCase c = GetParam();
    testApp app;
    // The second circle has no horizontal speed, so the test also shows that a zero component is
    // negated.
    app.circles = {circleAt(c.ax, c.ay, 1, -2), circleAt(c.bx, c.by, 0, 4)};
    for (movingCircle& circle : app.circles) circle.pulseRadius = c.pulseRadius;
    app.draw();
    if (c.overlap) {
        EXPECT_TRUE(reversed(app.circles[0], 1, -2));
        EXPECT_TRUE(reversed(app.circles[1], 0, 4));
    } else {
        EXPECT_TRUE(unchanged(app.circles[0], 1, -2));
        EXPECT_TRUE(unchanged(app.circles[1], 0, 4));
    }
    // The draw pass never moves a circle.
    EXPECT_TRUE(same(app.circles[0].x, c.ax));
    EXPECT_TRUE(same(app.circles[0].y, c.ay));
    EXPECT_TRUE(same(app.circles[1].x, c.bx));
    EXPECT_TRUE(same(app.circles[1].y, c.by));
}

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Both radii are 30, so the limit is 60, and a distance of exactly 60 is no overlap. A NaN
// distance is not below the limit either, so that pair stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Distances, OverlapPair,
    ::testing::Values(PairCase{"exactlySixtyApart", 100, 100, 160, 100, 30, false},
                      PairCase{"exactlySixtyDiagonally", 100, 100, 136, 148, 30, false},
                      PairCase{"justUnderSixty", 100, 100, 159.9f, 100, 30, true},
                      PairCase{"samePoint", 100, 100, 100, 100, 30, true},
                      PairCase{"farApart", 0, 0, 500, 500, 30, false},
                      // The halo radius plays no part.
                      PairCase{"halosOverlapOnly", 100, 100, 200, 100, 60, false},
                      PairCase{"bodiesOverlapHalosHidden", 100, 100, 150, 100, 0, true},
                      PairCase{"notANumber", nan, 100, 100, 100, 30, false}),
    caseName<PairCase>);

TEST_F(SketchTest, OverlapUsesTheSumOfBothBaseRadii) {
    testApp app;
    // 25 apart with radii 10 + 15 just touch and keep their speeds. Raising one radius to 15.5
    // makes the sum 25.5, and the second pass reverses them.
    app.circles = {circleAt(0, 0, 1, 1), circleAt(25, 0, 1, 1)};
    app.circles[0].radius = 10;
    app.circles[1].radius = 15;
    app.draw();
    EXPECT_TRUE(unchanged(app.circles[0], 1, 1));
    app.circles[1].radius = 15.5f;
    app.draw();
    EXPECT_TRUE(reversed(app.circles[0], 1, 1));
}

// Entry i of both lists belongs to circle i; the two must have the same length.
struct GroupCase {
    const char* name;
    std::vector<float> xs;
    std::vector<bool> reversed;
};

std::ostream& operator<<(std::ostream& out, const GroupCase& c) { return out << c.name; }

class OverlapGroup : public SketchTest, public ::testing::WithParamInterface<GroupCase> {};

// A circle overlapping k others is reversed k times: only odd k shows.
TEST_P(OverlapGroup, EachOverlappingPairReversesOnce) {
    const GroupCase c = GetParam();
    testApp app;
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
        // Each circle gets its own speeds, (1, -2), (2, -3) and so on, so a pass that exchanged
        // speeds between circles instead of negating them would fail.
        app.circles.push_back(circleAt(c.xs[i], 300, 1.f + i, -2.f - i));
    }
    app.draw();
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
        const float sx = 1.f + i, sy = -2.f - i;
        EXPECT_TRUE(c.reversed[i] ? reversed(app.circles[i], sx, sy) : unchanged(app.circles[i], sx, sy))
            << "circle " << i;
    }
}

// In threeMutual each circle overlaps two others and ends up unchanged. In chain the neighbours
// are 50 apart and the ends 100, so the middle one is reversed twice and the ends once.
INSTANTIATE_TEST_SUITE_P(
    Lists, OverlapGroup,
    ::testing::Values(GroupCase{"empty", {}, {}}, GroupCase{"single", {100}, {false}},
                      GroupCase{"threeMutual", {100, 110, 120}, {false, false, false}},
                      GroupCase{"chain", {100, 150, 200}, {true, false, true}},
                      // A pair late in the list is found as well as an early one.
                      GroupCase{"twoSeparatePairs", {100, 500, 140, 540}, {true, true, true, true}},
                      GroupCase{"noneOverlap", {100, 200, 300}, {false, false, false}}),
    caseName<GroupCase>);

TEST_F(SketchTest, TwoDrawPassesWithoutAnUpdateCancel) {
    testApp app;
    app.circles = {circleAt(100, 100, 3, 0), circleAt(120, 100, -3, 0)};
    // The first pass leaves the circles 20 apart, so the second finds the same overlap and
    // reverses them back.
    app.draw();
    EXPECT_TRUE(reversed(app.circles[0], 3, 0));
    app.draw();
    EXPECT_TRUE(unchanged(app.circles[0], 3, 0));
    EXPECT_TRUE(unchanged(app.circles[1], -3, 0));
}

// An overlapping pair swings between two placements: each reversal takes effect at
// the next update.
TEST_F(SketchTest, AnOverlappingPairIsLockedAcrossFrames) {
    testApp app;
    // The first update brings them to 502 and 518, and the draw reverses both. The second returns
    // them to 500 and 520, still overlapping, so they are reversed again. Four frames make two
    // such swings.
    app.circles = {circleAt(500, 300, 2, 1), circleAt(520, 300, -2, 1)};
    for (int frame = 0; frame < 4; ++frame) {
        app.update();
        app.draw();
    }
    EXPECT_EQ(app.circles[0].x, 500);
    EXPECT_EQ(app.circles[0].y, 300);
    EXPECT_EQ(app.circles[1].x, 520);
}

// Records what the draw pass hands the renderer, in painter's order.
class RecordingRenderer : public ofNullRenderer {
public:
    // The meaning of a to d depends on the kind: centre and radius for a circle, two end points
    // for a line, position for text. Unused numbers are 0.
    struct Call {
        std::string kind;
        float a, b, c, d;
        ofFloatColor color;
        std::string text;
    };
    void drawCircle(float x, float y, float r, const ofFloatColor& color,
                    const ofUnitCircle&) override {
        calls.push_back({"circle", x, y, r, 0, color, {}});
    }
    void drawLine(float x1, float y1, float x2, float y2, const ofFloatColor& color) override {
        calls.push_back({"line", x1, y1, x2, y2, color, {}});
    }
    void drawBitmapString(const std::string& text, float x, float y,
                          const ofFloatColor& color) override {
        calls.push_back({"text", x, y, 0, 0, color, text});
    }
    // Grows in call order and is not cleared between frames, so indices run on when a test draws
    // several times.
    std::vector<Call> calls;
};

class SceneDrawing : public SketchTest {
protected:
    void SetUp() override {
        // Overriding SetUp replaces the base version, so it has to be called here before the
        // recorder is installed.
        SketchTest::SetUp();
        kit::testing::useRenderer(recorder);
    }
    // The test holds its own reference, so the recorded calls stay readable whatever the kit does
    // with its copy.
    std::shared_ptr<RecordingRenderer> recorder = std::make_shared<RecordingRenderer>();
};

const ofFloatColor grey{200 / 255.f, 200 / 255.f, 200 / 255.f, 1};
const ofFloatColor white{1, 1, 1, 1};

TEST_F(SceneDrawing, HaloBodyAndLineToThePredecessorThenTheHelpText) {
    testApp app;
    app.circles = {circleAt(100, 200, 0, 0), circleAt(400, 500, 0, 0)};
    // The two halos differ, 45 and 5, so the recorded radii tell which circle a call belongs to.
    app.circles[0].pulseRadius = 45;
    app.circles[0].red = 51;
    app.circles[0].green = 102;
    app.circles[1].pulseRadius = 5;
    app.draw();

    // Halo and body of the first circle, the same for the second, then the line, since only the
    // second has a predecessor, and the text on top.
    const std::vector<std::string> order = {"circle", "circle", "circle", "circle", "line", "text"};
    ASSERT_EQ(recorder->calls.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(recorder->calls[i].kind, order[i]) << i;

    const auto& halo = recorder->calls[0];
    EXPECT_EQ(halo.c, 45);
    // The halo has alpha 127 and the body below is opaque; both use full blue.
    EXPECT_EQ(halo.color, (ofFloatColor{51 / 255.f, 102 / 255.f, 1, 127 / 255.f}));
    const auto& body = recorder->calls[1];
    EXPECT_EQ(body.a, 100);
    EXPECT_EQ(body.b, 200);
    EXPECT_EQ(body.c, 30);
    EXPECT_EQ(body.color, (ofFloatColor{51 / 255.f, 102 / 255.f, 1, 1}));
    EXPECT_EQ(recorder->calls[2].c, 5);

    // From the newer circle to the older one.
    const auto& line = recorder->calls[4];
    EXPECT_EQ(line.a, 400);
    EXPECT_EQ(line.b, 500);
    EXPECT_EQ(line.c, 100);
    EXPECT_EQ(line.d, 200);
    EXPECT_EQ(line.color, grey);

    const auto& text = recorder->calls[5];
    EXPECT_EQ(text.text, "Click to add circles, press backspace to delete.");
    EXPECT_EQ(text.a, 20);
    // The baseline sits 20 above the bottom of the 768 high window.
    EXPECT_EQ(text.b, 748);
    EXPECT_EQ(text.color, grey);
}

// The text takes whatever colour the drawing before it left: white until a circle
// has been drawn, grey from then on, also once every circle is gone.
TEST_F(SceneDrawing, HelpTextColourAndBaselineFollowEarlierFrames) {
    testApp app;
    // An empty frame records one call, the text. The next frame adds halo, body and text as calls
    // 1 to 3, and the last frame adds call 4.
    app.draw();
    app.circles = {circleAt(100, 100, 0, 0)};
    app.draw();
    app.circles.clear();
    window.height = 10;
    app.draw();

    ASSERT_EQ(recorder->calls.size(), 5u);
    EXPECT_EQ(recorder->calls[0].kind, "text");
    EXPECT_EQ(recorder->calls[0].color, white);
    EXPECT_EQ(recorder->calls[3].kind, "text");
    EXPECT_EQ(recorder->calls[3].color, grey);
    EXPECT_EQ(recorder->calls[4].kind, "text");
    EXPECT_EQ(recorder->calls[4].color, grey);
    // Not clamped: a window lower than 20 puts the baseline above its top.
    EXPECT_EQ(recorder->calls[4].b, -10);
}

}  // namespace
