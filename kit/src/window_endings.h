// Endings the kit does not start, as the window sees them: exit() called by
// anyone, the window destroyed by another client, the X server gone.
#pragma once

namespace kit::detail {

// Before the toolkit opens its display: a lost X server ends the process with
// Xlib's own message and status 1, once, whatever else is under way.
void watchForLostDisplay();

// Once the window is the current GLX drawable: notes its destruction by another
// client, and the errors for it that follow. Also notes, from an exit handler
// that runs before the toolkit's own, that exit() is under way.
void watchCurrentWindow();

// Whether exit() is under way, whoever called it; the kit's own exit notes it
// before it calls exit().
bool exiting();
void noteExiting();

// Whether another client has destroyed the window.
bool windowDestroyed();

// Mesa unloads its DRI driver when the toolkit closes the display on the way out;
// keeps it loaded to the end, so that what it still holds stays the driver's.
void keepDriverLoaded();

}  // namespace kit::detail
