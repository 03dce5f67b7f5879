// Keys whose code depends on the moment: Control pressed or let go while a key is
// held, and the keypad's Delete. Real X key events, through freeglut and the kit.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "sketch.h"

namespace e2e {
namespace {

// The kit sets this bit on every special key's code but keypad Delete's.
constexpr int kSpecialKeys = 0x100;

// Backspace with Control pressed or let go while it is held: decided at the press.
const std::vector<std::string> kControlAfterBackspace{"keydown", "BackSpace", "keydown", "ctrl",
                                                     "keyup",   "BackSpace", "keyup",   "ctrl"};
const std::vector<std::string> kControlLetGoBeforeBackspace{"keydown", "ctrl", "keydown", "BackSpace",
                                                            "keyup",   "ctrl", "keyup",   "BackSpace"};

// The character-key lines of key_report_app's output (special keys, Control
// among them, have codes from 256 up), and its last "held" list.
struct KeyLog {
    std::vector<std::string> characterEvents;
    std::string lastHeld;
};

KeyLog characterKeys(const std::string& out) {
    KeyLog log;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string event;
        int code = 0;
        words >> event >> code;
        if (event == "released") {
            const auto at = line.find(" held");
            log.lastHeld = at == std::string::npos ? "?" : line.substr(at + 5);
        }
        if (code < kSpecialKeys) log.characterEvents.push_back(event + " " + std::to_string(code));
    }
    return log;
}

struct HeldCase {
    const char* name;
    std::vector<std::string> strokes;
    std::vector<std::string> expected;  // character keys only
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class ControlInBetween : public ::testing::TestWithParam<HeldCase> {};

TEST_P(ControlInBetween, TheReleaseArrivesAsThePressDidAndNothingStaysHeld) {
    Session s({KEY_REPORT_PROGRAM});
    s.x().setAutoRepeat(false);
    s.input(GetParam().strokes);
    // A plain key afterwards marks the end of what the strokes caused.
    s.input({"key", "a"});
    ASSERT_TRUE(pollUntil([&] { return s.program().out().find("released 97") != std::string::npos; },
                          seconds(10)))
        << s.program().out();
    KeyLog log = characterKeys(s.program().out());
    std::vector<std::string> expected = GetParam().expected;
    expected.insert(expected.end(), {"pressed 97", "released 97"});
    EXPECT_EQ(log.characterEvents, expected) << s.program().out();
    EXPECT_EQ(log.lastHeld, "") << "still held after every key went up";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ControlInBetween,
    ::testing::Values(
        HeldCase{"ControlAfterBackspace", kControlAfterBackspace, {"pressed 127", "released 127"}},
        HeldCase{"ControlLetGoBeforeBackspace", kControlLetGoBeforeBackspace, {"pressed 8", "released 8"}},
        // freeglut reports H's release after Control's as 'h'; it is still
        // Control-H's release.
        HeldCase{"ControlLetGoBeforeH",
                 {"keydown", "ctrl", "keydown", "h", "keyup", "ctrl", "keyup", "h"},
                 {"pressed 8", "released 8"}},
        HeldCase{"ControlAfterH",
                 {"keydown", "h", "keydown", "ctrl", "keyup", "h", "keyup", "ctrl"},
                 {"pressed 104", "released 104"}}),
    [](const auto& info) { return std::string(info.param.name); });

// In the sketch: Backspace removes the newest circle on its release as it was
// pressed, whatever Control does while it is held.
struct RemovalCase {
    const char* name;
    std::vector<std::string> strokes;
    bool removes;
};

void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.name; }

class BackspaceWithControl : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(BackspaceWithControl, RemovesAsDecidedAtThePress) {
    Sketch s;
    s.x().setAutoRepeat(false);
    const Rgb older = bodyColour(200, 150);
    const Rgb newer = bodyColour(800, 600);
    s.click(200, 150);
    s.click(800, 600);
    ASSERT_TRUE(s.allSeen({older, newer}));
    s.input(GetParam().strokes);
    if (GetParam().removes) {
        EXPECT_TRUE(s.gone(newer));
    } else {
        // Input is handled in order: once a circle added after the keys shows,
        // the keys have been handled too.
        const Rgb marker = bodyColour(500, 300);
        s.click(500, 300);
        ASSERT_TRUE(s.allSeen({marker}));
        EXPECT_TRUE(s.allSeen({older, newer})) << "a circle went";
    }
    EXPECT_TRUE(s.allSeen({older}));
}

INSTANTIATE_TEST_SUITE_P(
    Sketch, BackspaceWithControl,
    ::testing::Values(
        RemovalCase{"ControlAfterBackspace", kControlAfterBackspace, true},
        RemovalCase{"ControlLetGoBeforeBackspace", kControlLetGoBeforeBackspace, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Keypad Delete with NumLock off comes from freeglut as a special key, and is
// Delete all the same.
TEST(KeypadDelete, ArrivesAsDelete) {
    Session s({KEY_REPORT_PROGRAM});
    s.key("KP_Delete");
    ASSERT_TRUE(pollUntil([&] { return s.program().out().find("released") != std::string::npos; },
                          seconds(10)))
        << s.program().out();
    EXPECT_EQ(s.program().out(), "pressed 127\nreleased 127 held\n");
}

}  // namespace
}  // namespace e2e
