// Keys as the window delivers them: the codes of character and special keys, and
// each character key's code decided at its press and kept for its release,
// whatever Control and Shift did in between.
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <string>
#include <vector>

#include "keys.h"
#include "ofKit.h"

namespace {

TEST(CharacterKeyCode, BackspaceArrivesAsDelUnlessControlIsHeld) {
    struct Case {
        unsigned char key;
        bool control;
        int code;
    };
    for (const Case c : {Case{8, false, 127}, Case{8, true, 8}, Case{127, false, 127},
                         Case{127, true, 127}, Case{'a', false, 'a'}, Case{27, false, 27},
                         Case{0, false, 0}, Case{255, true, 255}}) {
        EXPECT_EQ(kit::detail::characterKeyCode(c.key, c.control), c.code)
            << int{c.key} << (c.control ? " with Control" : "");
    }
}

TEST(SpecialKeyCode, CarriesTheModifierBitButKeypadDeleteArrivesAsDel) {
    struct Case {
        int toolkitKey;
        int code;
    };
    for (const Case c : {Case{GLUT_KEY_DELETE, 127}, Case{GLUT_KEY_LEFT, GLUT_KEY_LEFT | OF_KEY_MODIFIER},
                         Case{GLUT_KEY_F1, 1 | OF_KEY_MODIFIER}, Case{127, 127 | OF_KEY_MODIFIER},
                         Case{GLUT_KEY_INSERT, GLUT_KEY_INSERT | OF_KEY_MODIFIER}}) {
        EXPECT_EQ(kit::detail::specialKeyCode(c.toolkitKey), c.code) << "toolkit key " << c.toolkitKey;
    }
}

struct Step {
    bool press;
    unsigned char key;  // as the toolkit reports it, with the modifiers of that moment
    bool control;
    int delivered;
};

struct KeyCase {
    const char* name;
    std::vector<Step> steps;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// The kit's record of held keys is the process's; each case starts with none.
class HeldKeys : public ::testing::TestWithParam<KeyCase> {
protected:
    void SetUp() override {
        for (int code = 0; code < 2 * OF_KEY_MODIFIER; ++code) ofNotifyKeyReleased(code);
    }
};

constexpr bool kDown = true, kUp = false, kCtrl = true, kNoCtrl = false;

TEST_P(HeldKeys, AReleaseArrivesAsItsPressDidAndLeavesNoKeyHeld) {
    kit::detail::CharacterKeys keys;
    for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& s = GetParam().steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        const int code = s.press ? keys.press(s.key, s.control) : keys.release(s.key, s.control);
        EXPECT_EQ(code, s.delivered);
        // Through the kit's dispatch, which keeps what ofGetKeyPressed reports.
        if (s.press) {
            ofNotifyKeyPressed(code);
        } else {
            ofNotifyKeyReleased(code);
        }
    }
    for (int code = 0; code < 2 * OF_KEY_MODIFIER; ++code) {
        EXPECT_FALSE(ofGetKeyPressed(code)) << code << " is still held";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, HeldKeys,
    ::testing::Values(
        KeyCase{"Backspace", {{kDown, 8, kNoCtrl, 127}, {kUp, 8, kNoCtrl, 127}}},
        // Control pressed while Backspace is held: still the Backspace key.
        KeyCase{"ControlAfterBackspace", {{kDown, 8, kNoCtrl, 127}, {kUp, 8, kCtrl, 127}}},
        // Control-Backspace, Control let go first: 8 both ways.
        KeyCase{"ControlLetGoBeforeBackspace", {{kDown, 8, kCtrl, 8}, {kUp, 8, kNoCtrl, 8}}},
        // Control-H, Control let go first: the toolkit reports the release as 'h'.
        KeyCase{"ControlLetGoBeforeH", {{kDown, 8, kCtrl, 8}, {kUp, 'h', kNoCtrl, 8}}},
        // H, then Control: the toolkit reports the release as 8.
        KeyCase{"ControlAfterH", {{kDown, 'h', kNoCtrl, 'h'}, {kUp, 8, kCtrl, 'h'}}},
        KeyCase{"ShiftLetGoBeforeH", {{kDown, 'H', kNoCtrl, 'H'}, {kUp, 'h', kNoCtrl, 'H'}}},
        KeyCase{"OverlappingKeys",
                {{kDown, 'a', kNoCtrl, 'a'}, {kDown, 8, kNoCtrl, 127}, {kUp, 'a', kNoCtrl, 'a'},
                 {kUp, 8, kNoCtrl, 127}}},
        // A key is decided afresh at each press.
        KeyCase{"PressedAgainWithoutControl",
                {{kDown, 8, kCtrl, 8}, {kUp, 8, kNoCtrl, 8}, {kDown, 8, kNoCtrl, 127},
                 {kUp, 8, kCtrl, 127}}},
        // Pressed before the window had the keyboard: decided at the release.
        KeyCase{"ReleasesWithoutPresses",
                {{kUp, 8, kNoCtrl, 127}, {kUp, 8, kCtrl, 8}, {kUp, 'a', kNoCtrl, 'a'},
                 {kUp, 127, kNoCtrl, 127}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
