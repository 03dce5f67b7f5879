// The swap interval of the current GLX drawable, asked for where the screen
// offers a way to set it.
#pragma once

namespace kit::detail {

// Asks for an interval of 1 (on) or 0 through whichever swap-control extension
// the screen lists; a screen that lists none (Xvfb's) is asked nothing.
void requestSwapInterval(bool on);

}  // namespace kit::detail
