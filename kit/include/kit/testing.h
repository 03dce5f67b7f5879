// Seams for tests and benchmarks, not for sketches: a window, a renderer and
// random values of the test's own, and a look at the drawing state.
#pragma once

#include <initializer_list>
#include <memory>

#include "renderer.h"
#include "window.h"

namespace kit::testing {

// A window that exists only in memory; a test sets its size and frame number.
class FakeWindow : public ofAppBaseWindow {
public:
    void setupOpenGL(int w, int h, int /*windowMode*/) override { width = w, height = h; }
    void runAppViaInfiniteLoop(ofBaseApp* /*app*/) override {}
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    int getFrameNum() const override { return frameNum; }
    void setFrameRate(float fps) override { frameRate = fps; }
    void setVerticalSync(bool on) override { verticalSync = on; }

    int width = 1024;
    int height = 768;
    int frameNum = 0;
    float frameRate = 0;
    bool verticalSync = false;
};

// The real window's frame count, as if that many frames had been shown.
void setFrameNum(ofAppGlutWindow& window, int frames);

// The window's start-up skips loading the OpenGL extensions and reports that the
// load failed, so every entry point the loader provides stays null. Call before
// ofSetupOpenGL.
void failExtensionLoading(ofAppGlutWindow& window);

// Makes the window current without touching any toolkit.
void useWindow(ofAppBaseWindow* window);
// Replaces the renderer; the drawing state is kept.
void useRenderer(std::shared_ptr<ofBaseRenderer> renderer);
// Makes the app the kit's current app without owning it, so ofNotify* reach it.
void useApp(ofBaseApp* app);

// The next ofRandomf() calls return these values, in order, before rand() is used again.
void queueRandomf(std::initializer_list<float> values);

// The drawing state as the free functions keep it.
ofFloatColor currentColor();
ofFloatColor backgroundColor();
bool alphaBlending();
const ofUnitCircle& unitCircle();
void resetDrawingState();

}  // namespace kit::testing
