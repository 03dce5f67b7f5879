// How the window turns the toolkit's character keys into the codes the kit
// delivers.
#pragma once

namespace kit::detail {

// The code for a character key, given whether Control is held: Backspace arrives
// as DEL (127), Control-H stays 8, everything else as it came.
int characterKeyCode(unsigned char key, bool controlHeld);

}  // namespace kit::detail
