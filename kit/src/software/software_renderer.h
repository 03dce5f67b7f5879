// The software renderer, for machines where OpenGL itself runs on the CPU: a
// frame's shapes are recorded as they come and painted into the frame in memory
// in painter's order when it ends, then shown through the X presenter. The
// picture is the GL path's: the same pixels covered, the same 8-bit blending,
// the same font. A frame with much to paint is painted in bands on several
// threads; one with little, on the calling thread alone; one like the last,
// painted into the same memory, not at all.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../frame_limit.h"
#include "band_painter.h"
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
    void endFrame() override;
    void present() override;
    void setAlphaBlending(bool on) override { blending_ = on; }
    void drawCircle(float x, float y, float radius, const ofFloatColor& color,
                    const ofUnitCircle& unit) override;
    void drawLine(float x1, float y1, float x2, float y2, const ofFloatColor& color) override;
    void drawBitmapString(const std::string& text, float x, float y,
                          const ofFloatColor& color) override;

    // The frame as last painted: for tests, which read it back.
    const Canvas& canvas() const { return canvas_; }
    // For tests that write into the frame themselves: the next frame is painted
    // even if it is the same as the last.
    void repaintNextFrame() { paintedInto_ = nullptr; }
    // Whether frames reach the server through shared memory, so far.
    bool framesShared() const { return presenter_->sharedMemory(); }

private:
    struct Shape {
        enum Kind : std::uint8_t { kPolygon, kLine, kText } kind;
        bool blend;
        Colour8 colour;
        std::uint32_t first;  // a polygon's first corner, or a text's index
        std::uint32_t count;  // a polygon's corners
        float x1, y1, x2, y2;
        // The rows it may touch, with room for snapping: a band elsewhere skips it.
        float top, bottom;
        bool operator==(const Shape&) const = default;
    };
    // All a frame's pixels follow from.
    struct Recording {
        int width = 0, height = 0;
        Colour8 background{};
        std::vector<Shape> shapes;
        std::vector<float> xs, ys;
        std::vector<std::string> texts;
        bool operator==(const Recording&) const = default;
    };

    void paintRows(int first, int last);

    std::unique_ptr<X11Presenter> presenter_;
    BitmapFont font_;
    BandPainter bands_;
    Canvas canvas_{};
    bool blending_ = false;
    FrameLimit limit_;

    // The frame so far, and about how many pixels painting it touches.
    Recording frame_;
    double pixels_ = 0;
    // The frame last painted, and into which memory. A frame like it in the same
    // memory (a still picture: the help text alone) is there already.
    Recording painted_;
    const std::uint32_t* paintedInto_ = nullptr;
};

}  // namespace kit::detail
