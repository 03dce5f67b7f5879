#include <GL/glew.h>
// GLX itself, not GLEW's pointers to it, which stay null when GLEW fails to load.
#include <GL/glx.h>
#include <GL/freeglut.h>
#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <thread>

#include "kit/log.h"
#include "frame_clock.h"
#include "keys.h"
#include "kit/testing.h"
#include "state.h"

// XESetWireToEvent: a look at each event as Xlib reads it, before freeglut does.
// Last, and its min and max macros undone, so that they reach no C++ header.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace {

ofAppGlutWindow& self() { return *static_cast<ofAppGlutWindow*>(kit::detail::window()); }

// freeglut reads its own argument list, never the program's.
void initToolkit() {
    static char name[] = "circles";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
}

// freeglut says only that it failed to open the display; say why first.
void explainMissingDisplay() {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        ofLog(OF_LOG_FATAL_ERROR, "no display to open the window on: DISPLAY is not set");
        return;
    }
    if (Display* display = XOpenDisplay(name)) {
        XCloseDisplay(display);
        return;
    }
    ofLog(OF_LOG_FATAL_ERROR, std::string("cannot open the display \"") + name + "\" that DISPLAY names");
}

// ---------------------------------------------------------------------------------
// Endings the kit does not start: exit() called by anyone, the window destroyed by
// another client, the X server gone.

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

void noteExiting() { endings.exiting = true; }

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

// Mesa unloads its DRI driver when freeglut closes the display on the way out,
// which gains nothing at exit and leaves what the driver still held looking
// leaked, from a module that is gone, to LeakSanitizer. Keeping it loaded to the
// end keeps those blocks what they are: the driver's.
void keepDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            if (name.ends_with("_dri.so")) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// Watches the current GLX window: its destruction and the errors that follow it.
void watchWindow() {
    endings.display = glXGetCurrentDisplay();
    endings.window = glXGetCurrentDrawable();
    if (!endings.display || endings.window == 0) return;
    endings.reportError = XSetErrorHandler(onXError);
    endings.convertEvent = XESetWireToEvent(endings.display, DestroyNotify, noticeDestroyed);
}

}  // namespace

namespace kit::detail {

// What the test seam may change in a window.
struct GlutWindowAccess {
    static void setFrameNum(ofAppGlutWindow& window, int frames) { window.frameNum_ = frames; }
    static void failExtensionLoading(ofAppGlutWindow& window) { window.extensionLoadFails_ = true; }
};

}  // namespace kit::detail

namespace kit::testing {

void setFrameNum(ofAppGlutWindow& window, int frames) {
    kit::detail::GlutWindowAccess::setFrameNum(window, frames);
}

void failExtensionLoading(ofAppGlutWindow& window) {
    kit::detail::GlutWindowAccess::failExtensionLoading(window);
}

}  // namespace kit::testing

void ofAppGlutWindow::setupOpenGL(int width, int height, int windowMode) {
    explainMissingDisplay();
    endings.reportIOError = XSetIOErrorHandler(onLostDisplay);
    initToolkit();
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA | GLUT_ALPHA | GLUT_DEPTH);
    glutInitWindowSize(width, height);
    glutCreateWindow("");
    if (windowMode != OF_WINDOW) {
        ofLog(OF_LOG_WARNING, "only windowed mode is supported; opening a window");
    }
    width_ = glutGet(GLUT_WINDOW_WIDTH);
    height_ = glutGet(GLUT_WINDOW_HEIGHT);
    const GLenum error = extensionLoadFails_ ? GLenum{GLEW_ERROR_NO_GL_VERSION} : glewInit();
    if (error != GLEW_OK) {
        ofLog(OF_LOG_ERROR,
              std::string("Error: ") + reinterpret_cast<const char*>(glewGetErrorString(error)) + "\n");
    }
    watchWindow();
    keepDriverLoaded();
    // After freeglut's own exit handler, which glutInit registers: this one runs first.
    std::atexit(noteExiting);
}

void ofAppGlutWindow::runAppViaInfiniteLoop(ofBaseApp* /*app*/) {
    glutDisplayFunc(display_cb);
    glutIdleFunc(idle_cb);
    glutReshapeFunc(resize_cb);
    glutMouseFunc(mouse_cb);
    glutMotionFunc(motion_cb);
    glutPassiveMotionFunc(passive_motion_cb);
    glutKeyboardFunc(keyboard_cb);
    glutKeyboardUpFunc(keyboard_up_cb);
    glutSpecialFunc(special_cb);
    glutSpecialUpFunc(special_up_cb);
    glutCloseFunc(close_cb);
    ofNotifySetup();
    ofNotifyUpdate();
    glutMainLoop();
}

void ofAppGlutWindow::setFrameRate(float framesPerSecond) {
    frameBudget_ = std::chrono::milliseconds(kit::detail::frameBudgetMillis(framesPerSecond));
}

void ofAppGlutWindow::setVerticalSync(bool on) {
    // GLEW reports what the client library knows of; what counts is what this
    // screen offers, and a driver without any of them (Xvfb's software one) is asked
    // nothing.
    Display* display = glXGetCurrentDisplay();
    if (!display) return;
    const std::string_view offered = glXQueryExtensionsString(display, DefaultScreen(display));
    const auto listed = [&](std::string_view name) {
        for (std::size_t at = offered.find(name); at != std::string_view::npos;
             at = offered.find(name, at + 1)) {
            const std::size_t end = at + name.size();
            if ((at == 0 || offered[at - 1] == ' ') && (end == offered.size() || offered[end] == ' '))
                return true;
        }
        return false;
    };
    // Mesa hands out an entry point for any name; only a listed one may be called.
    const auto entry = [](const char* name) {
        return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
    };
    const int interval = on ? 1 : 0;
    if (listed("GLX_EXT_swap_control")) {
        if (const auto swapInterval = reinterpret_cast<PFNGLXSWAPINTERVALEXTPROC>(entry("glXSwapIntervalEXT")))
            swapInterval(display, glXGetCurrentDrawable(), interval);
    } else if (listed("GLX_MESA_swap_control")) {
        if (const auto swapInterval = reinterpret_cast<PFNGLXSWAPINTERVALMESAPROC>(entry("glXSwapIntervalMESA")))
            swapInterval(static_cast<unsigned>(interval));
    } else if (listed("GLX_SGI_swap_control") && on) {
        if (const auto swapInterval = reinterpret_cast<PFNGLXSWAPINTERVALSGIPROC>(entry("glXSwapIntervalSGI")))
            swapInterval(interval);
    }
}

void ofAppGlutWindow::paint(ofBaseApp& app) {
    auto& drawing = kit::detail::drawing();
    auto& renderer = kit::detail::renderer();
    renderer.beginFrame(width_, height_, drawing.background);
    app.draw();
    renderer.endFrame();
}

void ofAppGlutWindow::display() {
    if (auto* app = kit::detail::app()) paint(*app);
    kit::detail::renderer().present();
    frameNum_ = kit::detail::nextFrameNumber(frameNum_);
    frameShown_ = true;
}

void ofAppGlutWindow::waitOutFrameBudget(std::chrono::nanoseconds rest) {
    if (rest > std::chrono::nanoseconds::zero()) std::this_thread::sleep_for(rest);
}

void ofAppGlutWindow::idle() {
    // Destroyed by another client: the program ends as if the window were closed.
    if (endings.windowGone) close_cb();
    const auto since = std::chrono::steady_clock::now() - lastIdle_;
    waitOutFrameBudget(kit::detail::restOfFrameBudget(since, frameBudget_, frameShown_));
    lastIdle_ = std::chrono::steady_clock::now();
    ofNotifyUpdate();
    glutPostRedisplay();
}

void ofAppGlutWindow::mouse(int button, int state, int x, int y) {
    if (frameShown_) buttonInUse_ = button;
    if (state == GLUT_DOWN) {
        ofNotifyMousePressed(x, y, button);
    } else {
        ofNotifyMouseReleased(x, y, button);
    }
}

void ofAppGlutWindow::exitApp() {
    endings.exiting = true;
    ofLog(OF_LOG_VERBOSE, "OF app is being terminated!");
    std::exit(0);
}

void ofAppGlutWindow::display_cb() { self().display(); }
void ofAppGlutWindow::idle_cb() { self().idle(); }

void ofAppGlutWindow::resize_cb(int w, int h) {
    self().width_ = w;
    self().height_ = h;
    ofNotifyWindowResized(w, h);
}

void ofAppGlutWindow::mouse_cb(int button, int state, int x, int y) {
    self().mouse(button, state, x, y);
}
void ofAppGlutWindow::motion_cb(int x, int y) { ofNotifyMouseDragged(x, y, self().buttonInUse_); }
void ofAppGlutWindow::passive_motion_cb(int x, int y) { ofNotifyMouseMoved(x, y); }

namespace {

// A key's code is decided when it is pressed, from whether Control is held then,
// and its release arrives as the same code.
kit::detail::CharacterKeys characterKeys;

bool controlHeld() { return (glutGetModifiers() & GLUT_ACTIVE_CTRL) != 0; }

}  // namespace

void ofAppGlutWindow::keyboard_cb(unsigned char key, int, int) {
    ofNotifyKeyPressed(characterKeys.press(key, controlHeld()));
}
void ofAppGlutWindow::keyboard_up_cb(unsigned char key, int, int) {
    ofNotifyKeyReleased(characterKeys.release(key, controlHeld()));
}
void ofAppGlutWindow::special_cb(int key, int, int) { ofNotifyKeyPressed(kit::detail::specialKeyCode(key)); }
void ofAppGlutWindow::special_up_cb(int key, int, int) {
    ofNotifyKeyReleased(kit::detail::specialKeyCode(key));
}

// Closing the window takes the same road out as Escape. freeglut also destroys the
// window from its own exit handler, and calling exit() again from there would be
// undefined: once exit() is under way, whoever called it and with whatever status,
// there is nothing left to do.
void ofAppGlutWindow::close_cb() {
    if (!endings.exiting) exitApp();
}
