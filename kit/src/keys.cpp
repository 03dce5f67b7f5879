#include "keys.h"

#include "kit/window.h"

namespace kit::detail {

int characterKeyCode(unsigned char key, bool controlHeld) {
    // On X11 freeglut reports the Backspace key as ASCII BS (8), which is also what
    // Control-H types. The platform this kit stands in for reports Backspace as DEL
    // (127): a plain 8 is the Backspace key, a Control-held one is Control-H.
    if (key == OF_KEY_BACKSPACE && !controlHeld) return OF_KEY_DEL;
    return key;
}

}  // namespace kit::detail
