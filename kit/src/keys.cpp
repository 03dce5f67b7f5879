#include "keys.h"

#include <GL/freeglut.h>

#include "kit/window.h"

namespace kit::detail {

namespace {

// The characters one letter key makes: its Control code, capital and small letter.
// Other keys make one character as far as the kit can tell.
// The key's own character comes first.
std::array<int, 4> sameKey(unsigned char key) {
    const int letter = key & 0x1F;
    const bool isLetterKey = letter >= 1 && letter <= 26 &&
                             (key == letter || key == (0x40 | letter) || key == (0x60 | letter));
    if (!isLetterKey) return {key, key, key, key};
    return {key, letter, 0x40 | letter, 0x60 | letter};
}

}  // namespace

int characterKeyCode(unsigned char key, bool controlHeld) {
    // On X11 freeglut reports the Backspace key as ASCII BS (8), which is also what
    // Control-H types. The platform this kit stands in for reports Backspace as DEL
    // (127): a plain 8 is the Backspace key, a Control-held one is Control-H.
    if (key == OF_KEY_BACKSPACE && !controlHeld) return OF_KEY_DEL;
    return key;
}

int specialKeyCode(int toolkitKey) {
    return toolkitKey == GLUT_KEY_DELETE ? OF_KEY_DEL : toolkitKey | OF_KEY_MODIFIER;
}

int CharacterKeys::press(unsigned char key, bool controlHeld) {
    const int code = characterKeyCode(key, controlHeld);
    deliveredAs_[key] = static_cast<short>(code);
    return code;
}

int CharacterKeys::release(unsigned char key, bool controlHeld) {
    for (const int character : sameKey(key)) {
        short& held = deliveredAs_[static_cast<unsigned char>(character)];
        if (held == kNotHeld) continue;
        const int code = held;
        held = kNotHeld;
        return code;
    }
    return characterKeyCode(key, controlHeld);
}

}  // namespace kit::detail
