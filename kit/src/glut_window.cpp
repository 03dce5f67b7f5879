#include <GL/glew.h>
#include <GL/freeglut.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "kit/log.h"
#include "frame_clock.h"
#include "keys.h"
#include "kit/testing.h"
#include "state.h"
#include "swap_interval.h"
#include "window_endings.h"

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
    kit::detail::watchForLostDisplay();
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
    kit::detail::watchCurrentWindow();
    kit::detail::keepDriverLoaded();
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

void ofAppGlutWindow::setVerticalSync(bool on) { kit::detail::requestSwapInterval(on); }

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
    if (kit::detail::windowDestroyed()) close_cb();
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
    kit::detail::noteExiting();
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
    if (!kit::detail::exiting()) exitApp();
}
