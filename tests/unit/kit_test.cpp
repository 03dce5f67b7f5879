/*
 * Checks the kit's drawing state, circle geometry, distance, clock, random numbers, logger and
 * choice of renderer; no test here installs a window or an app. Colours, circle resolution, queued
 * random values and the log threshold are shared state that outlives a single test. The fixtures
 * therefore put the drawing state and the threshold back, and the random test uses up what it
 * queued. Helpers such as randomSeed and chooseRenderer take their inputs as arguments, so the
 * cases can name exact values.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "renderer_choice.h"
#include "kit/testing.h"
#include "ofKit.h"
#include "random.h"

namespace {

// Resets on both sides of a test, so that none inherits colours, resolution or blending from an
// earlier one or leaves its own behind.
class DrawingState : public ::testing::Test {
protected:
    void SetUp() override { kit::testing::resetDrawingState(); }
    void TearDown() override { kit::testing::resetDrawingState(); }
};

TEST_F(DrawingState, DefaultsAreOpaqueWhiteOnGrey200WithTwentySegmentsAndNoBlending) {
    // Moves the state off its defaults first. SetUp has just reset it, so without these calls the
    // test could pass even if the reset below did nothing.
    ofBackground(1, 2, 3, 4);
    ofSetColor(9, 9, 9, 9);
    ofEnableAlphaBlending();
    ofSetCircleResolution(7);
    kit::testing::resetDrawingState();
    EXPECT_EQ(kit::testing::currentColor(), (ofFloatColor{1, 1, 1, 1}));
    EXPECT_EQ(kit::testing::backgroundColor(), (ofFloatColor{200 / 255.f, 200 / 255.f, 200 / 255.f, 1}));
    EXPECT_EQ(kit::testing::unitCircle().resolution, 20);
    // Twenty segments need 21 points, because the first corner is stored again at the end.
    EXPECT_EQ(kit::testing::unitCircle().xs.size(), 21u);
    EXPECT_FALSE(kit::testing::alphaBlending());
}

TEST_F(DrawingState, ColourComponentsAreDividedBy255WithoutClamping) {
    // Out-of-range components have to survive: -12 / 255 is about -0.047 and 273 / 255 about 1.07.
    // An alpha left out counts as 255, which gives 1.
    ofSetColor(-12, 273, 0);
    const ofFloatColor c = kit::testing::currentColor();
    EXPECT_FLOAT_EQ(c.r, -12 / 255.f);
    EXPECT_LT(c.r, 0);
    EXPECT_FLOAT_EQ(c.g, 273 / 255.f);
    EXPECT_GT(c.g, 1);
    EXPECT_EQ(c.b, 0);
    EXPECT_EQ(c.a, 1);

    ofSetColor(255, 51, 102, 127);
    EXPECT_EQ(kit::testing::currentColor(), (ofFloatColor{1, 51 / 255.f, 102 / 255.f, 127 / 255.f}));

    ofBackground(0, 0, 0);
    EXPECT_EQ(kit::testing::backgroundColor(), (ofFloatColor{0, 0, 0, 1}));
}

class UnitCircle : public DrawingState, public ::testing::WithParamInterface<int> {};

TEST_P(UnitCircle, EqualAnglesFromAngleZeroWithTheFirstCornerRepeated) {
    const int n = GetParam();
    ofSetCircleResolution(n);
    const ofUnitCircle& unit = kit::testing::unitCircle();
    ASSERT_EQ(unit.resolution, n);
    ASSERT_EQ(unit.xs.size(), static_cast<std::size_t>(n + 1));
    ASSERT_EQ(unit.ys.size(), static_cast<std::size_t>(n + 1));
    EXPECT_EQ(unit.xs.front(), 1);
    EXPECT_EQ(unit.ys.front(), 0);
    // Compared exactly: the sine of a rounded 2 pi is not quite 0, so a last corner computed at
    // that angle could miss the first and leave the outline open.
    EXPECT_EQ(unit.xs.back(), unit.xs.front());
    EXPECT_EQ(unit.ys.back(), unit.ys.front());
    const double step = 2 * std::numbers::pi / n;
    for (int i = 0; i < n; ++i) {
        const double angle = step * i;
        // The reference angle is step * i for each corner, so its rounding does not build up
        // around the circle. With n = 4 the step is a quarter turn and corner 1 lies at 0, 1
        // within the tolerance.
        EXPECT_NEAR(unit.xs[i], std::cos(angle), 1e-6) << "corner " << i;
        EXPECT_NEAR(unit.ys[i], std::sin(angle), 1e-6) << "corner " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, UnitCircle, ::testing::Values(3, 4, 7, 20, 100));

TEST_F(DrawingState, ChangingTheResolutionRebuildsTheCircle) {
    ofSetCircleResolution(100);
    // Going down from 100 must leave 6 points and not the longer old list. Corner 1 then sits at
    // 72 degrees, where the sine is about 0.951.
    ofSetCircleResolution(5);
    EXPECT_EQ(kit::testing::unitCircle().xs.size(), 6u);
    EXPECT_NEAR(kit::testing::unitCircle().ys[1], std::sin(2 * std::numbers::pi / 5), 1e-6);
}

TEST(Dist, EuclideanInSinglePrecision) {
    // Triangles with whole-number sides give exact results: differences of 36 and 48 make the root
    // of 1296 + 2304, which is 60. Swapping the ends changes nothing.
    EXPECT_EQ(ofDist(0, 0, 3, 4), 5);
    EXPECT_EQ(ofDist(3, 4, 0, 0), 5);
    EXPECT_EQ(ofDist(100, 100, 136, 148), 60);
    EXPECT_EQ(ofDist(-1, -1, -1, -1), 0);
    // The squares overflow float, not double: 5e19 in double precision.
    EXPECT_TRUE(std::isinf(ofDist(0, 0, 3e19f, 4e19f)));
    // Differences round to float too: 2^24 + 1 is not a float, so this is 2^24.
    EXPECT_EQ(ofDist(16777216.f, 0, -1.f, 0), 16777216.f);
    EXPECT_TRUE(std::isnan(ofDist(std::nanf(""), 0, 0, 0)));
}

// Lower bounds only: the machine may be slow, never fast.
TEST(ElapsedTime, CountsMillisecondsFromTheLastReset) {
    ofResetElapsedTimeCounter();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    const unsigned long long before = ofGetElapsedTimeMillis();
    EXPECT_GE(before, 60u);
    ofResetElapsedTimeCounter();
    // A counter that ignored the second reset could only read the same as before or more.
    EXPECT_LT(ofGetElapsedTimeMillis(), before);
}

TEST(Random, EndsOfRandsRangeLandOnMinusOneAndOne) {
    EXPECT_EQ(kit::detail::randomfFromRand(0), -1);
    EXPECT_EQ(kit::detail::randomfFromRand(RAND_MAX), 1);
    // Integer division drops a half when RAND_MAX is odd, as 2^31 - 1 is, so the result lies just
    // beside 0.
    EXPECT_NEAR(kit::detail::randomfFromRand(RAND_MAX / 2), 0, 1e-6);
}

// Two runs must not share a seed because they differ in one input only: each of
// the time's seconds and microseconds and the process id changes it alone, the
// process id in its high bits too (Linux hands out ids up to 2^22).
TEST(Random, EveryInputOfTheSeedChangesItAlone) {
    struct Inputs {
        long long seconds, micros, pid;
    };
    // Flipping bit 16 turns 250000 microseconds into 184464, still less than a second. Process id
    // 4321 + 65536 is 69857, which has the same low 16 bits, so a seed using only those would not
    // change. Bit 21 is clear in 4321, so the last row really sets it.
    const Inputs base{1'700'000'000, 250'000, 4321};
    const Inputs changed[] = {
        {base.seconds + 1, base.micros, base.pid},
        {base.seconds, base.micros + 1, base.pid},
        {base.seconds, base.micros ^ (1 << 16), base.pid},
        {base.seconds, base.micros, base.pid + 1},
        {base.seconds, base.micros, base.pid + 65'536},
        {base.seconds, base.micros, base.pid | (1 << 21)},
    };
    const unsigned seed = kit::detail::randomSeed(base.seconds, base.micros, base.pid);
    for (const Inputs& c : changed) {
        EXPECT_NE(kit::detail::randomSeed(c.seconds, c.micros, c.pid), seed)
            << c.seconds << " s, " << c.micros << " us, pid " << c.pid;
    }
}

TEST(Random, AcrossRandsRangeResultsStayWithinAndNeverDecrease) {
    float previous = -1;
    // About a thousand steps cover the range. C guarantees a RAND_MAX of at least 32767, so the
    // step is not 0, and long long lets v run past RAND_MAX at the end without overflowing.
    for (long long v = 0; v <= RAND_MAX; v += RAND_MAX / 997) {
        const float r = kit::detail::randomfFromRand(static_cast<int>(v));
        ASSERT_GE(r, -1) << v;
        ASSERT_LE(r, 1) << v;
        ASSERT_GE(r, previous) << v;
        previous = r;
    }
}

TEST(Random, QueuedValuesComeFirstInOrderThenRand) {
    kit::testing::queueRandomf({0.25f, -0.75f});
    // A second call has to append to the queue, not replace what is still waiting.
    kit::testing::queueRandomf({1});
    EXPECT_EQ(ofRandomf(), 0.25f);
    EXPECT_EQ(ofRandomf(), -0.75f);
    EXPECT_EQ(ofRandomf(), 1);
    // The queue is empty by now, so the next draw comes from rand. Seeding twice with one number
    // makes rand repeat itself, which tells the test the value ofRandomf will draw.
    std::srand(12345);
    const int expectedRand = std::rand();
    std::srand(12345);
    EXPECT_EQ(ofRandomf(), kit::detail::randomfFromRand(expectedRand));
    for (int i = 0; i < 1000; ++i) {
        const float r = ofRandomf();
        ASSERT_GE(r, -1);
        ASSERT_LE(r, 1);
    }
}

// The logger's threshold is global; every test puts it back.
class Logger : public ::testing::Test {
protected:
    void SetUp() override { saved = ofGetLogLevel(); }
    void TearDown() override { ofSetLogLevel(saved); }
    ofLogLevel saved = OF_LOG_WARNING;

    // What one message at this level writes to standard output and standard error.
    static std::pair<std::string, std::string> capture(ofLogLevel level, const std::string& msg) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // Both captures must be running before this call, and both are collected after it,
        // whichever stream was used. GoogleTest allows one capture per stream at a time, so one
        // left open would break the next.
        ofLog(level, msg);
        std::string err = ::testing::internal::GetCapturedStderr();
        std::string out = ::testing::internal::GetCapturedStdout();
        return {out, err};
    }
};

TEST_F(Logger, LevelNames) {
    // OF_VERBOSE lacks the LOG that the other names carry. Log lines contain these names, so
    // changing one changes the output.
    const std::map<ofLogLevel, std::string> names = {
        {OF_LOG_VERBOSE, "OF_VERBOSE"},         {OF_LOG_NOTICE, "OF_LOG_NOTICE"},
        {OF_LOG_WARNING, "OF_LOG_WARNING"},     {OF_LOG_ERROR, "OF_LOG_ERROR"},
        {OF_LOG_FATAL_ERROR, "OF_LOG_FATAL_ERROR"}, {OF_LOG_SILENT, "OF_LOG_SILENT"}};
    for (const auto& [level, name] : names) EXPECT_EQ(ofLogLevelName(level), name) << level;
    EXPECT_EQ(static_cast<int>(OF_LOG_VERBOSE), 0);
    EXPECT_EQ(static_cast<int>(OF_LOG_SILENT), 5);
}

// Reads the level that SetUp saved, so it depends on earlier tests in the process having put the
// threshold back.
TEST_F(Logger, StartsAtTheWarningLevel) { EXPECT_EQ(saved, OF_LOG_WARNING); }

TEST_F(Logger, EachLevelGoesToItsStreamInTheKitsFormat) {
    struct Case {
        ofLogLevel level;
        bool toStderr;
    };
    // With the lowest threshold nothing is held back, and only the stream and the format are under
    // test.
    ofSetLogLevel(OF_LOG_VERBOSE);
    for (const Case c : {Case{OF_LOG_VERBOSE, false}, Case{OF_LOG_NOTICE, false},
                         Case{OF_LOG_WARNING, false}, Case{OF_LOG_ERROR, true},
                         Case{OF_LOG_FATAL_ERROR, true}}) {
        SCOPED_TRACE(ofLogLevelName(c.level));
        const auto [out, err] = capture(c.level, "msg");
        const std::string line = std::string("OF: ") + ofLogLevelName(c.level) + ": msg\n";
        EXPECT_EQ(c.toStderr ? err : out, line);
        // The stream not chosen must stay empty, so a message written to both fails.
        EXPECT_EQ(c.toStderr ? out : err, "");
    }
}

TEST_F(Logger, AWarningReadsExactly) {
    const auto [out, err] = capture(OF_LOG_WARNING, "window too small");
    // Spelled out in full, because the test above builds its line with ofLogLevelName and would
    // follow a wrong name.
    EXPECT_EQ(out, "OF: OF_LOG_WARNING: window too small\n");
    EXPECT_EQ(err, "");
}

// A message exactly at the threshold is written. OF_LOG_SILENT as the threshold holds back even a
// fatal error.
TEST_F(Logger, OnlyMessagesAtOrAboveTheThresholdAreWritten) {
    struct Case {
        ofLogLevel threshold, level;
        bool written;
    };
    for (const Case c : {Case{OF_LOG_WARNING, OF_LOG_VERBOSE, false},
                         Case{OF_LOG_WARNING, OF_LOG_NOTICE, false},
                         Case{OF_LOG_WARNING, OF_LOG_WARNING, true},
                         Case{OF_LOG_WARNING, OF_LOG_ERROR, true},
                         Case{OF_LOG_ERROR, OF_LOG_WARNING, false},
                         Case{OF_LOG_ERROR, OF_LOG_FATAL_ERROR, true},
                         Case{OF_LOG_VERBOSE, OF_LOG_VERBOSE, true},
                         Case{OF_LOG_SILENT, OF_LOG_FATAL_ERROR, false}}) {
        SCOPED_TRACE(::testing::Message() << "threshold " << ofLogLevelName(c.threshold) << ", level "
                                          << ofLogLevelName(c.level));
        ofSetLogLevel(c.threshold);
        EXPECT_EQ(ofGetLogLevel(), c.threshold);
        const auto [out, err] = capture(c.level, "m");
        // Joined, since the question here is whether anything was written, not where.
        EXPECT_EQ(!(out + err).empty(), c.written);
    }
}

// ---- Which renderer the kit installs -------------------------------------------

TEST(RendererChoice, SoftwareRasterisersGetTheSoftwareRendererUnlessForced) {
    using kit::detail::RendererKind;
    struct Case {
        const char* glRenderer;
        const char* forced;
        RendererKind chosen;
    };
    // The driver's name is matched without regard to case, as LLVMPIPE shows, but LLVM alone is
    // not enough: the radeonsi string mentions it and still gets OpenGL. The forced values gl and
    // software override the driver only in lower case, and a null pointer means that nothing was
    // forced.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", nullptr, RendererKind::Software},
        {"softpipe", nullptr, RendererKind::Software},
        {"Software Rasterizer", nullptr, RendererKind::Software},
        {"Mesa X11 LLVMPIPE", nullptr, RendererKind::Software},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", nullptr, RendererKind::OpenGL},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", nullptr, RendererKind::OpenGL},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", nullptr, RendererKind::OpenGL},
        {"", nullptr, RendererKind::OpenGL},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "gl", RendererKind::OpenGL},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", "software", RendererKind::Software},
        // Anything else is not a choice: the driver decides.
        {"llvmpipe (LLVM 15.0.6, 256 bits)", "GL", RendererKind::Software},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", "", RendererKind::OpenGL},
        {"NVIDIA GeForce GTX 1080/PCIe/SSE2", "cpu", RendererKind::OpenGL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kit::detail::chooseRenderer(c.glRenderer, c.forced), c.chosen)
            << '"' << c.glRenderer << "\" forced by " << (c.forced ? c.forced : "nothing");
    }
}

}  // namespace
