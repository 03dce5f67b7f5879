// The OpenGL renderer, for machines with a GPU: a frame's shapes go into one
// vertex and one index array and reach OpenGL as one call per run of shapes of
// one primitive type under one blend state.
#pragma once

#include <cstdint>
#include <vector>

#include "../colour_bytes.h"
#include "../frame_limit.h"
#include "kit/renderer.h"

namespace kit::detail {

class GLRenderer final : public ofBaseRenderer {
public:
    void beginFrame(int width, int height, const ofFloatColor& background) override;
    void endFrame() override;
    void present() override;
    void setAlphaBlending(bool on) override;
    void drawCircle(float x, float y, float radius, const ofFloatColor& color,
                    const ofUnitCircle& unit) override;
    void drawLine(float x1, float y1, float x2, float y2, const ofFloatColor& color) override;
    void drawBitmapString(const std::string& text, float x, float y,
                          const ofFloatColor& color) override;

private:
    struct Vertex {
        float x, y;
        Colour8 colour;
    };
    // Indices of one primitive type, drawn with one call.
    struct Run {
        unsigned mode;
        std::uint32_t first;
        std::uint32_t count;
    };

    void addIndices(unsigned mode, std::uint32_t count);
    void applyBlending();
    void flush();
    void moveRasterPosition(float x, float y);

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Run> runs_;
    int height_ = 0;
    bool blending_ = false;
    // Between beginFrame and endFrame of a frame that is shown. Shapes drawn
    // outside (in an update, say) are dropped, as the next clear would cover them.
    bool inFrame_ = false;
    // Whether this frame is painted and shown at all (see frame_limit.h).
    bool shown_ = true;
    FrameLimit limit_;
};

}  // namespace kit::detail
