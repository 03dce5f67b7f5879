// Windows, the frame loop, input dispatch and time.
//
//   ofAppGlutWindow window;                      // lives in main's frame for good
//   ofSetupOpenGL(&window, 1024, 768, 0);        // window + context + default style
//   ofRunApp(new MyApp);                         // does not return
//
// ofRunApp takes the app, changes to the executable's folder, registers the exit
// handler, seeds rand() from the time and pid, resets the clock, calls setup() and
// one update(), then runs the toolkit's loop. Each idle pass sleeps out the frame
// budget (once a frame has been shown), calls update() and asks for a redisplay;
// each display pass clears to the background, sets a one-unit-per-pixel projection
// (origin top-left, y down), calls draw(), shows the frame (swaps buffers, or
// presents the software renderer's memory) and only then counts it.
//
// Escape (27) pressed ends the process with exit(0); so does closing the window,
// or another client destroying it. An ending the kit did not start (the app's own
// exit(n), a lost X server: status 1) keeps its status, and the app's exit() and
// destructor still run once each. With no display to open, the kit says why and
// the process ends with status 1.
#pragma once

#include <chrono>

#include "app.h"

namespace kit::detail {
struct GlutWindowAccess;
}

// Window modes for ofSetupOpenGL.
enum ofWindowMode { OF_WINDOW = 0, OF_FULLSCREEN = 1, OF_GAME_MODE = 2 };

// Special keys arrive as the toolkit's code with this bit set, so none of them
// can be mistaken for a character code; keypad Delete alone arrives as Delete's
// character code, OF_KEY_DEL. A character key's release arrives as the
// code its press did, whatever Control or Shift did while it was held.
constexpr int OF_KEY_MODIFIER = 0x100;
constexpr int OF_KEY_ESC = 27;
constexpr int OF_KEY_BACKSPACE = 8;
constexpr int OF_KEY_DEL = 127;  // Delete, and keypad Delete, which the toolkit calls special

// What the kit needs of a window. The kit holds the current one but never owns it.
class ofAppBaseWindow {
public:
    virtual ~ofAppBaseWindow() = default;
    virtual void setupOpenGL(int width, int height, int windowMode) = 0;
    virtual void runAppViaInfiniteLoop(ofBaseApp* app) = 0;
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;
    virtual int getFrameNum() const = 0;
    virtual void setFrameRate(float framesPerSecond) = 0;
    virtual void setVerticalSync(bool on) = 0;
    // Whether a display pass has completed. The frame number says so until it
    // wraps; a window that counts for real knows.
    virtual bool hasShownFrame() const { return getFrameNum() != 0; }
};

// The window on freeglut: a double-buffered RGBA window with alpha and depth.
class ofAppGlutWindow : public ofAppBaseWindow {
public:
    ofAppGlutWindow() = default;

    void setupOpenGL(int width, int height, int windowMode) override;
    void runAppViaInfiniteLoop(ofBaseApp* app) override;
    int getWidth() const override { return width_; }
    int getHeight() const override { return height_; }
    int getFrameNum() const override { return frameNum_; }
    bool hasShownFrame() const override { return frameShown_; }
    void setFrameRate(float framesPerSecond) override;
    void setVerticalSync(bool on) override;

    // The budget ofSetFrameRate set: each idle pass tops the time since the
    // previous one up to it. 0: no wait.
    std::chrono::milliseconds frameBudget() const { return frameBudget_; }

    // One display pass that neither shows nor counts the frame; the picture
    // stays where the renderer paints it (the back buffer, or memory). For tests
    // and benchmarks.
    void paint(ofBaseApp& app);

    // Logs and ends the process with status 0.
    [[noreturn]] static void exitApp();

    // freeglut callbacks; they act on the kit's current window and app.
    static void display_cb();
    static void idle_cb();
    static void resize_cb(int w, int h);
    static void mouse_cb(int button, int state, int x, int y);
    static void motion_cb(int x, int y);
    static void passive_motion_cb(int x, int y);
    static void keyboard_cb(unsigned char key, int x, int y);
    static void keyboard_up_cb(unsigned char key, int x, int y);
    static void special_cb(int key, int x, int y);
    static void special_up_cb(int key, int x, int y);
    static void close_cb();

protected:
    // Called by every idle pass with what is left of the frame budget (0 when
    // nothing is), and sleeps that long. A window derived for a test may watch.
    virtual void waitOutFrameBudget(std::chrono::nanoseconds rest);

private:
    friend struct kit::detail::GlutWindowAccess;

    void idle();
    void display();
    void mouse(int button, int state, int x, int y);

    int width_ = 0;
    int height_ = 0;
    int frameNum_ = 0;
    bool frameShown_ = false;
    bool extensionLoadFails_ = false;
    std::chrono::milliseconds frameBudget_{0};
    std::chrono::steady_clock::time_point lastIdle_{};
    int buttonInUse_ = 0;
};

void ofSetupOpenGL(ofAppBaseWindow* window, int width, int height, int windowMode);
// Returns only if the toolkit's loop ever does.
void ofRunApp(ofBaseApp* app);

int ofGetWidth();
int ofGetHeight();
// Display passes completed so far: 0 until the first buffer swap; after INT_MAX
// it wraps to INT_MIN, as 32-bit arithmetic does.
int ofGetFrameNum();

// Sets the frame budget to (int)(1000 / fps) ms; 0 or less turns the wait off.
void ofSetFrameRate(int framesPerSecond);
// Asks for a swap interval of 1 (or 0); whether the driver grants it is its affair.
// The software renderer presents without a buffer swap, so no interval paces it:
// the frame budget does.
void ofSetVerticalSync(bool on);

// Whether a key is held: character codes and OF_KEY_MODIFIER | special codes.
bool ofGetKeyPressed(int key);

// Milliseconds since ofRunApp started the app.
unsigned long long ofGetElapsedTimeMillis();
void ofResetElapsedTimeCounter();

// Input dispatch, as the window calls it; a window of another toolkit would too.
// Each calls the app's handler first and updates the kit's records after it.
// Mouse events are dropped while ofGetFrameNum() is 0; keys never are.
void ofNotifySetup();
void ofNotifyUpdate();
void ofNotifyDraw();
void ofNotifyKeyPressed(int key);
void ofNotifyKeyReleased(int key);
void ofNotifyMousePressed(int x, int y, int button);
void ofNotifyMouseReleased(int x, int y, int button);
void ofNotifyMouseDragged(int x, int y, int button);
void ofNotifyMouseMoved(int x, int y);
void ofNotifyWindowResized(int width, int height);
void ofNotifyDragEvent(const ofDragInfo& info);
