// The kit's frame loop in a real window under its own X server: what each idle and
// display pass calls, how long an idle pass waits, that the real program's
// circles move, and that the kit's random numbers differ from run to run.
//
// The machine is shared, so times are only ever bounded from below; the rate the
// loop reaches is bench/measure.sh's business.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"
#include "sketch.h"

namespace e2e {
namespace {

// The budget at 60 frames a second, and how far below it a gap may seem to fall
// at most because of the clock's granularity.
constexpr long long kBudgetMillis = 16;
constexpr long long kGranularityMicros = 1'000;
// The frames frame_loop_app shows before it reports.
constexpr int kReportedFrames = 90;

struct Pass {
    int frame = 0, waits = 0;
    long long restMicros = 0, gapMicros = 0;
};

// What frame_loop_app reports.
struct Report {
    std::map<std::string, long long> values;
    std::vector<Pass> passes;
    long long operator[](const std::string& key) const {
        const auto at = values.find(key);
        return at == values.end() ? -1 : at->second;
    }
};

Report parse(const std::string& text) {
    Report report;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string key;
        words >> key;
        if (key == "pass") {
            Pass p;
            std::string label;
            int index = 0;
            words >> index >> label >> p.frame >> label >> p.waits >> label >> p.restMicros >> label >>
                p.gapMicros;
            report.passes.push_back(p);
        } else {
            long long value = 0;
            words >> value;
            report.values[key] = value;
        }
    }
    return report;
}

// Runs the program until it has reported, and reads the report.
std::optional<Report> runFrameLoopApp(const std::vector<std::string>& args, std::string& raw) {
    std::vector<std::string> argv{FRAME_LOOP_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    Session s(argv);
    const bool done = pollUntil(
        [&] { return s.program().out().find("\nend\n") != std::string::npos || !s.program().running(); },
        seconds(60));
    raw = s.program().out() + s.program().err();
    if (!done || raw.find("\nend\n") == std::string::npos) return std::nullopt;
    return parse(s.program().out());
}

struct LoopCase {
    const char* name;
    std::vector<std::string> args;
    long long budgetMillis;
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class FrameLoop : public ::testing::TestWithParam<LoopCase> {};

// Every idle pass updates and asks for a redisplay, every display pass draws
// once, swaps, and only then counts the frame.
TEST_P(FrameLoop, UpdatesDrawsAndFramesStayInStep) {
    std::string raw;
    const auto report = runFrameLoopApp(GetParam().args, raw);
    ASSERT_TRUE(report) << "no report; the program wrote: " << raw;
    const Report& r = *report;
    EXPECT_EQ(r["budget"], GetParam().budgetMillis) << raw;
    EXPECT_EQ(r["setups"], 1);
    // Besides the start-up update, one update per frame.
    const long long updates = r["updates"] - 1, draws = r["draws"], frames = r["frames"];
    EXPECT_GE(draws, kReportedFrames);
    EXPECT_LE(std::llabs(updates - draws), 1) << updates << " updates in the loop, " << draws << " draws";
    EXPECT_LE(std::llabs(draws - frames), 1) << draws << " draws, " << frames << " frames";
    EXPECT_EQ(r["misnumbered-draws"], 0) << "a draw saw a frame count other than the draws before it";
    EXPECT_EQ(static_cast<long long>(r.passes.size()), updates);
}

// Whether an idle pass waits, and for at least how long.
TEST_P(FrameLoop, IdlePassesWaitOutTheBudgetOnlyOnceAFrameHasBeenShown) {
    std::string raw;
    const auto report = runFrameLoopApp(GetParam().args, raw);
    ASSERT_TRUE(report) << "no report; the program wrote: " << raw;
    const auto& passes = report->passes;
    ASSERT_GE(passes.size(), static_cast<std::size_t>(kReportedFrames));
    const long long budget = GetParam().budgetMillis * 1000;
    int afterFirstFrame = 0;
    for (std::size_t i = 0; i < passes.size(); ++i) {
        SCOPED_TRACE("idle pass " + std::to_string(i) + " in frame " + std::to_string(passes[i].frame));
        const Pass& p = passes[i];
        ASSERT_EQ(p.waits, 1) << "the kit asks once per idle pass whether to wait";
        EXPECT_GE(p.restMicros, 0);
        EXPECT_LE(p.restMicros, budget);
        // The first pass, and every pass before a frame is shown, goes on at once;
        // so does every pass when there is no budget.
        if (i == 0 || p.frame == 0 || budget == 0) {
            EXPECT_EQ(p.restMicros, 0);
            continue;
        }
        ++afterFirstFrame;
        EXPECT_GE(p.gapMicros, budget - kGranularityMicros) << "since the previous idle pass";
    }
    if (budget > 0) {
        EXPECT_GE(afterFirstFrame, kReportedFrames - 10);
    }
}

INSTANTIATE_TEST_SUITE_P(Kit, FrameLoop,
                         ::testing::Values(LoopCase{"At60", {}, kBudgetMillis},
                                           LoopCase{"FrameRateZero", {"--no-wait"}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ofRunApp seeds rand() from the time and the process id: two runs, whose ids
// differ and which start at different times, draw different first values, and
// neither draws what an unseeded rand() gives.
TEST(Random, EachRunDrawsItsOwnFirstValue) {
    std::srand(1);  // the C library's state before any srand()
    const long long unseeded = std::rand();
    std::string raw;
    const auto first = runFrameLoopApp({}, raw);
    ASSERT_TRUE(first) << raw;
    const auto second = runFrameLoopApp({}, raw);
    ASSERT_TRUE(second) << raw;
    EXPECT_NE((*first)["rand"], unseeded);
    EXPECT_NE((*second)["rand"], unseeded);
    EXPECT_NE((*first)["rand"], (*second)["rand"]);
}

// The mean position of a colour's pixels, in pixels.
std::optional<std::pair<double, double>> centroid(const Image& f, const Rgb& colour) {
    double sx = 0, sy = 0;
    long n = 0;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            if (f.at(x, y) == colour) sx += x, sy += y, ++n;
        }
    }
    if (n < kBodyPixels) return std::nullopt;
    return std::pair{sx / static_cast<double>(n), sy / static_cast<double>(n)};
}

TEST(Sketch, ACircleMovesFromFrameToFrame) {
    Sketch s;
    const Rgb body = bodyColour(512, 384);
    s.click(512, 384);
    const auto placed = s.waitForFrame([&](const Image& f) { return centroid(f, body).has_value(); },
                                       seconds(5));
    ASSERT_TRUE(placed) << "no body after the click";
    const auto from = *centroid(*placed, body);
    // A few frames later, at 10 pixels a frame at most; a circle that moves at all
    // is a pixel away within a few seconds.
    std::this_thread::sleep_for(milliseconds(100));
    std::pair<double, double> to = from;
    const auto moved = s.waitForFrame(
        [&](const Image& f) {
            const auto c = centroid(f, body);
            if (!c) return false;
            to = *c;
            return std::abs(to.first - from.first) >= 1 || std::abs(to.second - from.second) >= 1;
        },
        seconds(5));
    EXPECT_TRUE(moved) << "the body stayed at (" << from.first << ", " << from.second << ")";
}

}  // namespace
}  // namespace e2e
