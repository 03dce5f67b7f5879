#include "window_endings.h"

// GLX itself, not GLEW's pointers to it, which stay null when GLEW fails to load.
#include <GL/glx.h>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

// XESetWireToEvent: a look at each event as Xlib reads it, before freeglut does.
// Last, and its min and max macros undone, so that they reach no C++ header.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace {

// What the window keeps of freeglut's X connection for these endings; Xlib's
// handlers take no data of their own.
struct Endings {
    // Set once exit() is under way, whoever called it: freeglut's exit handler
    // destroys the window, and the close callback must not call exit() again from
    // inside exit().
    bool exiting = false;
    // freeglut's window, and whether another client destroyed it: freeglut ignores
    // DestroyNotify and would run on with no window.
    Display* display = nullptr;
    Window window = 0;
    bool windowGone = false;
    bool displayLost = false;
    // What Xlib did before the kit looked in.
    Bool (*convertEvent)(Display*, XEvent*, xEvent*) = nullptr;
    XErrorHandler reportError = nullptr;
    XIOErrorHandler reportIOError = nullptr;
};
Endings endings;

Bool noticeDestroyed(Display* display, XEvent* event, xEvent* wire) {
    const Bool kept = endings.convertEvent(display, event, wire);
    if (event->xdestroywindow.window == endings.window) endings.windowGone = true;
    return kept;
}

// Requests for the window that were on their way when it was destroyed (a swap,
// and freeglut's own clean-up on the way out) fail; that is no error of ours.
int onXError(Display* display, XErrorEvent* error) {
    const bool invalidWindow = error->error_code == BadWindow || error->error_code == BadDrawable;
    if (endings.window != 0 && error->resourceid == endings.window && invalidWindow) {
        endings.windowGone = true;
        return 0;
    }
    return endings.reportError(display, error);
}

// Xlib's own handler says which connection broke and calls exit(1). Xlib calls
// this again if clean-up on the way out talks to the dead connection; exit() is
// under way then and must not be entered again, so the process ends at once with
// 1: whatever ending was under way, the display was lost during it.
int onLostDisplay(Display* display) {
    if (endings.displayLost || endings.exiting) _exit(1);
    endings.displayLost = true;
    return endings.reportIOError(display);
}

void onExit() { endings.exiting = true; }

}  // namespace

namespace kit::detail {

void watchForLostDisplay() { endings.reportIOError = XSetIOErrorHandler(onLostDisplay); }

void watchCurrentWindow() {
    // After freeglut's own exit handler, which glutInit registers: this one runs first.
    std::atexit(onExit);
    endings.display = glXGetCurrentDisplay();
    endings.window = glXGetCurrentDrawable();
    if (!endings.display || endings.window == 0) return;
    endings.reportError = XSetErrorHandler(onXError);
    endings.convertEvent = XESetWireToEvent(endings.display, DestroyNotify, noticeDestroyed);
}

bool exiting() { return endings.exiting; }
void noteExiting() { endings.exiting = true; }
bool windowDestroyed() { return endings.windowGone; }

// Unloading the driver at exit gains nothing and leaves what it still held
// looking leaked, from a module that is gone, to LeakSanitizer.
void keepDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.ends_with("_dri.so")) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace kit::detail
