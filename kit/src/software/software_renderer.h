// The software renderer, for machines where OpenGL itself runs on the CPU: every
// shape is painted into the frame in memory as it comes, in painter's order, and
// the frame reaches the window through the X presenter. The picture is the GL
// path's: the same pixels covered, the same 8-bit blending, the same font.
#pragma once

#include <memory>
#include <vector>

#include "kit/renderer.h"
#include "raster.h"
#include "x11_presenter.h"

namespace kit::detail {

class SoftwareRenderer final : public ofBaseRenderer {
public:
    // For the window of the current GLX context, whose font it reads once; null
    // where the window cannot take frames painted in memory.
    static std::shared_ptr<SoftwareRenderer> forCurrentWindow();
    SoftwareRenderer(std::unique_ptr<X11Presenter> presenter, BitmapFont font);

    void beginFrame(int width, int height, const ofFloatColor& background) override;
    void endFrame() override {}
    void present() override;
    void setAlphaBlending(bool on) override { blending_ = on; }
    void drawCircle(float x, float y, float radius, const ofFloatColor& color,
                    const ofUnitCircle& unit) override;
    void drawLine(float x1, float y1, float x2, float y2, const ofFloatColor& color) override;
    void drawBitmapString(const std::string& text, float x, float y,
                          const ofFloatColor& color) override;

    // The frame as painted so far: for tests, which read it back.
    const Canvas& canvas() const { return canvas_; }

private:
    std::unique_ptr<X11Presenter> presenter_;
    BitmapFont font_;
    Canvas canvas_{};
    bool blending_ = false;
    bool warnedTooLarge_ = false;
    std::vector<float> xs_, ys_;
};

}  // namespace kit::detail
