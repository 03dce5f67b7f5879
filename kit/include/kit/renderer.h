// The seam between the drawing functions and whatever paints.
//
// The free functions in graphics.h, draw.h and text.h keep the drawing state and
// hand each shape, with the state it needs, to the current renderer. ofSetupOpenGL
// installs one once the window's context exists: the software renderer where
// OpenGL is itself a software rasteriser, the OpenGL one otherwise (the
// environment variable KIT_RENDERER, "gl" or "software", forces either). Tests
// may install their own (see testing.h).
#pragma once

#include <string>
#include <vector>

struct ofFloatColor {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const ofFloatColor&) const = default;
};

// The cached unit circle: resolution + 1 corners, the first (angle 0) repeated last.
struct ofUnitCircle {
    int resolution = 0;
    std::vector<float> xs;
    std::vector<float> ys;
};

class ofBaseRenderer {
public:
    virtual ~ofBaseRenderer() = default;

    // A display pass: clear to the background, one unit per pixel, origin top-left.
    virtual void beginFrame(int width, int height, const ofFloatColor& background) = 0;
    // Everything recorded since beginFrame reaches the frame.
    virtual void endFrame() = 0;
    // The finished frame is shown in the window.
    virtual void present() = 0;

    virtual void setAlphaBlending(bool on) = 0;
    virtual void drawCircle(float x, float y, float radius, const ofFloatColor& color,
                            const ofUnitCircle& unit) = 0;
    virtual void drawLine(float x1, float y1, float x2, float y2, const ofFloatColor& color) = 0;
    virtual void drawBitmapString(const std::string& text, float x, float y,
                                  const ofFloatColor& color) = 0;
};

// Draws nothing: the renderer until ofSetupOpenGL installs one, and a base for a
// test's renderer that cares about some calls only.
class ofNullRenderer : public ofBaseRenderer {
public:
    void beginFrame(int, int, const ofFloatColor&) override {}
    void endFrame() override {}
    void present() override {}
    void setAlphaBlending(bool) override {}
    void drawCircle(float, float, float, const ofFloatColor&, const ofUnitCircle&) override {}
    void drawLine(float, float, float, float, const ofFloatColor&) override {}
    void drawBitmapString(const std::string&, float, float, const ofFloatColor&) override {}
};
