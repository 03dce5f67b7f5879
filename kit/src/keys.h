// How the window turns the toolkit's character keys into the codes the kit
// delivers.
#pragma once

#include <array>

namespace kit::detail {

// The code for a character key, given whether Control is held: Backspace arrives
// as DEL (127), Control-H stays 8, everything else as it came.
int characterKeyCode(unsigned char key, bool controlHeld);

// The code for a special key, given the toolkit's code for it: the code with
// OF_KEY_MODIFIER set, but keypad Delete (NumLock off), which is Delete as the
// main Delete key is, and arrives as the character DEL.
int specialKeyCode(int toolkitKey);

// The character keys held, each with the code its press was delivered as, so that
// its release is delivered as the same code whatever the modifiers did in
// between. The toolkit reports the character a key makes with the modifiers held
// at that moment: a letter key pressed with Control (Control-H: 8) comes back as
// 'h' or 'H' when Control went first, and the other way round; for a letter, all
// of those are one key.
class CharacterKeys {
public:
    // The code for a press, decided now and kept for the key's release.
    int press(unsigned char key, bool controlHeld);
    // The code the key's press was delivered as; for a release whose press was
    // never seen, the code decided now.
    int release(unsigned char key, bool controlHeld);

private:
    static constexpr short kNotHeld = -1;
    std::array<short, 256> deliveredAs_ = [] {
        std::array<short, 256> none{};
        none.fill(kNotHeld);
        return none;
    }();
};

}  // namespace kit::detail
