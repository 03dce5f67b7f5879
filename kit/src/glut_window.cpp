#include <GL/glew.h>
// GLX itself, not GLEW's pointers to it, which stay null when GLEW fails to load.
#include <GL/glx.h>
#include <GL/freeglut.h>

#include <string_view>
#include <thread>

#include "kit/log.h"
#include "frame_clock.h"
#include "keys.h"
#include "kit/testing.h"
#include "state.h"

namespace {

ofAppGlutWindow& self() { return *static_cast<ofAppGlutWindow*>(kit::detail::window()); }

// freeglut reads its own argument list, never the program's.
void initToolkit() {
    static char name[] = "circles";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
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

namespace {
bool exiting = false;
}

void ofAppGlutWindow::exitApp() {
    exiting = true;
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

// Keypad Delete (NumLock off) comes as a special key; it is Delete, as the main
// Delete key, which comes as the character DEL.
int specialKeyCode(int key) { return key == GLUT_KEY_DELETE ? OF_KEY_DEL : key | OF_KEY_MODIFIER; }

}  // namespace

void ofAppGlutWindow::keyboard_cb(unsigned char key, int, int) {
    ofNotifyKeyPressed(characterKeys.press(key, controlHeld()));
}
void ofAppGlutWindow::keyboard_up_cb(unsigned char key, int, int) {
    ofNotifyKeyReleased(characterKeys.release(key, controlHeld()));
}
void ofAppGlutWindow::special_cb(int key, int, int) { ofNotifyKeyPressed(specialKeyCode(key)); }
void ofAppGlutWindow::special_up_cb(int key, int, int) { ofNotifyKeyReleased(specialKeyCode(key)); }

// Closing the window takes the same road out as Escape. freeglut also destroys the
// window from its own exit handler, and calling exit() again from there would be
// undefined: on the way out already, there is nothing left to do.
void ofAppGlutWindow::close_cb() {
    if (!exiting) exitApp();
}
