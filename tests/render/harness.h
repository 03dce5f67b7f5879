// One real kit window per test process, on a private X server, and the frames it
// paints read back, top row first: from the back buffer, or from the software
// renderer's memory.
//
// Link render_harness and write no main: it brings the server and the window up
// before the first test and takes them down after the last.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "ofKit.h"

namespace render {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// Every channel within tolerance of the other's.
bool near(const Rgb& a, const Rgb& b, int tolerance);

// Pixels as glReadPixels gives them (RGBA bytes), but with row 0 at the top, so
// that (x, y) means what it means to the sketch.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Rgb at(int x, int y) const;
};

// An app whose draw pass is whatever the test wants.
class DrawingApp : public ofBaseApp {
public:
    explicit DrawingApp(std::function<void()> body) : body_(std::move(body)) {}
    void draw() override { body_(); }

private:
    std::function<void()> body_;
};

// The window ofSetupOpenGL opened for this process.
ofAppGlutWindow& window();

// Puts the kit's drawing state back to what ofSetupOpenGL leaves, as at start-up.
void resetToStartup();

// Fills the frame with a colour no test draws, so that a pass which fails to
// clear or to paint cannot pass for one that did.
void scribble();
// The same for OpenGL's back buffer, whichever renderer is installed.
void scribbleOpenGL();

// One display pass of the app through the kit (its frame scribbled first), read
// back. A GL error raised on the way fails the current test.
Frame paint(ofBaseApp& app);

// One display pass with no scribble first: what the renderer leaves when it is
// not told that anything wrote to its frame.
Frame repaint(ofBaseApp& app);
// Fills the software renderer's frame with the scribble colour without telling
// it; false where that renderer is not installed.
bool scribbleUnseen();

// The frame as the kit's renderer left it, at the window's current size: the
// software renderer's memory (alpha reads 255), or OpenGL's back buffer.
Frame readBack();
// OpenGL's back buffer, whichever renderer is installed.
Frame readBackOpenGL();

// Whether the kit chose its software renderer for this window.
bool softwareRendererInstalled();
// Whether the software renderer's frames have reached the server through shared
// memory (false where it is not installed).
bool softwareFramesShared();

// Resizes the window through the toolkit and waits until the kit has been told.
bool resize(int width, int height);

}  // namespace render
