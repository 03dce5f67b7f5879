// The real program under load and abuse: thousands of circles, a long run, absurd
// window sizes. Each test is bounded by deadlines of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"
#include "sketch.h"

namespace e2e {
namespace {

constexpr int kFlood = 2000;

// The sketch keeps 2,000 circles in 72 kB, but drawing them is what costs: the
// software renderer's record of 4,000 discs' corners (about 3 MB), or, with
// OpenGL, the kit's vertex and index arrays (about 10 MB) and llvmpipe's copy and
// binning of 1.2 million triangles per frame (the program then grows by about
// 95 MB). Twice that bounds either. A leak shows on top, as growth from one
// identical flood to the next.
constexpr long kFloodBudgetKb = 192 * 1024;
constexpr long kRefloodSlackKb = 16 * 1024;
// Under AddressSanitizer the heap carries redzones and holds up to 256 MB of freed
// blocks in quarantine, so the first flood's growth measures the sanitizer and its
// budget holds only for the program as built to ship; the growth from one flood to
// the next still shows a leak.
constexpr bool kProgramSanitized = CIRCLES_PROGRAM_SANITIZED;

constexpr auto kSoakDuration = std::chrono::seconds(120);
// The driver's pools fill during the first frames and then breathe by about
// 10 MB with no trend; a leak shows as a higher peak late in the run than early.
constexpr auto kSoakSettling = std::chrono::seconds(10);
constexpr auto kSoakWindow = std::chrono::seconds(30);
constexpr long kSoakGrowthKb = 8 * 1024;

long residentKb(Sketch& s) {
    const auto kb = s.program().residentKb();
    if (!kb) throw std::runtime_error("the program is gone: " +
                                      describeStatus(s.program().waitExit(milliseconds(0))));
    return *kb;
}

// The highest of a few readings over two seconds: the driver's pools breathe.
long settledResidentKb(Sketch& s) {
    long highest = 0;
    for (int i = 0; i < 10; ++i) {
        highest = std::max(highest, residentKb(s));
        std::this_thread::sleep_for(milliseconds(200));
    }
    return highest;
}

void clickRepeatedly(Sketch& s, int x, int y, int times) {
    s.input({"mousemove", std::to_string(x), std::to_string(y), "click", "--repeat",
             std::to_string(times), "--delay", "1", "1"},
            seconds(120));
}

void backspaceRepeatedly(Sketch& s, int times) {
    s.input({"key", "--repeat", std::to_string(times), "--delay", "1", "BackSpace"}, seconds(120));
}

TEST(Flood, TwoThousandCirclesGoOneReleaseAtATime) {
    Sketch s;
    s.x().setAutoRepeat(false);
    // The oldest circle has a colour of its own: it is the one that must remain.
    const Rgb first = bodyColour(100, 100);
    const Rgb flood = bodyColour(700, 500);
    s.click(100, 100);
    ASSERT_TRUE(s.allSeen({first}));
    const long before = settledResidentKb(s);

    clickRepeatedly(s, 700, 500, kFlood - 1);
    ASSERT_TRUE(s.allSeen({flood}, seconds(30)));
    const long flooded = settledResidentKb(s);
    if (!kProgramSanitized) {
        EXPECT_LT(flooded - before, kFloodBudgetKb) << "kB before " << before << ", after " << flooded;
    }

    backspaceRepeatedly(s, kFlood - 1);
    // The newest flood circle lies on top of all others, so its colour shows
    // while any is left.
    ASSERT_TRUE(s.gone(flood, seconds(60)));
    ASSERT_TRUE(s.allSeen({first}));
    EXPECT_TRUE(s.holdsFor([&](const Image& f) { return bodyPixelsOtherThan(f, {first}) == 0; },
                           kQuiet))
        << "a body other than the first circle's remains";

    // The same again: memory that the first flood needed is there to be reused.
    clickRepeatedly(s, 700, 500, kFlood - 1);
    ASSERT_TRUE(s.allSeen({flood}, seconds(30)));
    const long reflooded = settledResidentKb(s);
    EXPECT_LT(reflooded - flooded, kRefloodSlackKb)
        << "kB after the first flood " << flooded << ", after the second " << reflooded;
    backspaceRepeatedly(s, kFlood - 1);
    ASSERT_TRUE(s.gone(flood, seconds(60)));
    ASSERT_TRUE(s.allSeen({first}));

    s.key("BackSpace");
    EXPECT_TRUE(s.gone(first));
    EXPECT_TRUE(s.holdsFor([](const Image& f) { return onlyHelpText(f, kGrey); }, kQuiet));

    // Releases with nothing left: no crash, and none held back to remove the next
    // circle.
    backspaceRepeatedly(s, 20);
    const Rgb later = bodyColour(300, 200);
    s.click(300, 200);
    ASSERT_TRUE(s.allSeen({later}));
    EXPECT_TRUE(s.holdsFor(
        [&](const Image& f) { return f.count(later) > 0 && bodyPixelsOtherThan(f, {later}) == 0; },
        kQuiet));
    EXPECT_TRUE(s.program().running()) << describeStatus(s.program().waitExit(milliseconds(0)));
}

TEST(Flood, EscapeWithTwoThousandCirclesEndsWithZero) {
    Sketch s;
    clickRepeatedly(s, 512, 384, kFlood);
    ASSERT_TRUE(s.allSeen({{127, 127, 255}}, seconds(30)));
    // Input is handled in order, so the press comes after the last release.
    s.key("Escape");
    EXPECT_TRUE(s.endsWithZero(seconds(30)));
    EXPECT_EQ(s.program().out(), "");
    EXPECT_EQ(s.program().err(), "");
}

// How many of the colours show somewhere during the time given.
std::size_t coloursSeen(Sketch& s, const std::vector<Rgb>& colours, milliseconds during) {
    std::vector<Rgb> unseen = colours;
    const auto end = Clock::now() + during;
    while (Clock::now() < end && !unseen.empty()) {
        const Image f = s.frame();
        std::erase_if(unseen, [&](const Rgb& c) { return f.count(c) > 0; });
    }
    return colours.size() - unseen.size();
}

TEST(Soak, ThreeHundredCirclesRunWithFlatMemory) {
    Sketch s;
    std::vector<std::string> clicks;
    std::vector<Rgb> colours;
    for (int row = 0; row < 15; ++row) {
        for (int column = 0; column < 20; ++column) {
            const int x = 30 + 50 * column, y = 30 + 48 * row;
            clicks.insert(clicks.end(),
                          {"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
            colours.push_back(bodyColour(x, y));
        }
    }
    s.input(clicks, seconds(120));
    ASSERT_TRUE(s.allSeen({colours.back()}, seconds(30))) << "the last click never showed";
    // Later circles cover earlier ones, but most show somewhere within seconds.
    const std::size_t seenAtStart = coloursSeen(s, colours, seconds(3));
    EXPECT_GE(seenAtStart, 200u) << "of " << colours.size();

    const auto start = Clock::now();
    const auto lateFrom = start + kSoakDuration - kSoakWindow;
    long earlyPeak = 0, latePeak = 0;
    while (Clock::now() - start < kSoakDuration) {
        ASSERT_TRUE(s.program().running()) << describeStatus(s.program().waitExit(milliseconds(0)));
        const long kb = residentKb(s);
        const auto now = Clock::now();
        if (now >= start + kSoakSettling && now < start + kSoakSettling + kSoakWindow)
            earlyPeak = std::max(earlyPeak, kb);
        if (now >= lateFrom) latePeak = std::max(latePeak, kb);
        std::this_thread::sleep_for(milliseconds(250));
    }
    EXPECT_LT(latePeak - earlyPeak, kSoakGrowthKb)
        << "peak kB early " << earlyPeak << ", late " << latePeak;

    // Still there and still drawn. How many show through depends on how the crowd
    // has piled up by then, so only a loss of most of them counts.
    EXPECT_GE(coloursSeen(s, colours, seconds(3)), seenAtStart / 3) << "of " << seenAtStart;
    s.key("Escape");
    EXPECT_TRUE(s.endsWithZero());
}

TEST(Resize, DownToOnePixelAndUpBeyondTheStartSize) {
    Sketch s("3200x2400x24");
    const std::vector<Rgb> placed{bodyColour(200, 150), bodyColour(800, 200), bodyColour(500, 600)};
    s.click(200, 150);
    s.click(800, 200);
    s.click(500, 600);
    ASSERT_TRUE(s.allSeen(placed));

    struct Size {
        int width, height;
    };
    // Not smaller again after the large size: circles that moved into the new room
    // would then lie outside, where they swing in place and never come back.
    for (const Size size : {Size{1, 1}, Size{1024, 768}, Size{3000, 2000}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        s.resize(size.width, size.height);
        // Some frames at that size, whatever they show.
        ASSERT_TRUE(s.holdsFor([&](const Image& f) { return f.width == size.width; }, seconds(1)) &&
                    s.program().running())
            << describeStatus(s.program().waitExit(milliseconds(0)));
        if (size.width == 1) continue;
        // Circles kept through the squeeze show again, and move into new room.
        EXPECT_TRUE(s.allSeen(placed, seconds(10)));
        const auto f = s.waitForFrame(
            [&](const Image& i) { return i.count(kGrey, helpTextCells(size.height)) >= kTextPixels; },
            seconds(5));
        EXPECT_TRUE(f) << "no help text above the bottom edge";
    }
    s.key("Escape");
    EXPECT_TRUE(s.endsWithZero());
}

// X allows windows of up to 32767 × 32767, a frame of four gigabytes that no X
// request or shared image can carry. The program goes on without showing such
// frames, says so once, and shows them again once the window is smaller.
TEST(Resize, TheLargestWindowXAllowsIsSurvivedAndSaidOnce) {
    Sketch s;
    const Rgb placed = bodyColour(400, 300);
    s.click(400, 300);
    ASSERT_TRUE(s.allSeen({placed}));

    s.resize(32767, 32767);
    std::this_thread::sleep_for(seconds(2));
    ASSERT_TRUE(s.program().running()) << describeStatus(s.program().waitExit(milliseconds(0)))
                                       << ", stderr: " << s.program().err();
    const std::string warning = "OF: OF_LOG_WARNING: the window is 32767 x 32767, too large to show";
    const std::string& out = s.program().out();
    const auto first = out.find(warning);
    EXPECT_NE(first, std::string::npos) << "stdout: " << out;
    EXPECT_EQ(out.find(warning, first + 1), std::string::npos) << "said more than once: " << out;

    // The first circle had room to travel far while the window was that large;
    // a new one shows that frames are shown again.
    s.resize(1024, 768);
    const Rgb after = bodyColour(600, 200);
    s.click(600, 200);
    EXPECT_TRUE(s.allSeen({after}, seconds(10)));
    s.key("Escape");
    EXPECT_TRUE(s.endsWithZero());
}

}  // namespace
}  // namespace e2e
