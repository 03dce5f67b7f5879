// The OpenGL renderer: records a frame's shapes as indexed geometry and draws them
// with as few calls as the painter's order allows.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/renderer.h"

namespace kit::detail {

// Triangles that cover a convex polygon of n corners exactly once, as corner
// indices. Rather than a fan of long slivers from one corner, each round cuts off
// every other corner, so most triangles are small and near the rim, which a
// software rasteriser walks faster.
std::vector<std::uint32_t> triangulateConvexPolygon(int corners);

class GLRenderer final : public ofBaseRenderer {
public:
    void beginFrame(int width, int height, const ofFloatColor& background) override;
    void endFrame() override;
    void setAlphaBlending(bool on) override;
    void drawCircle(float x, float y, float radius, const ofFloatColor& color,
                    const ofUnitCircle& unit) override;
    void drawLine(float x1, float y1, float x2, float y2, const ofFloatColor& color) override;
    void drawBitmapString(const std::string& text, float x, float y,
                          const ofFloatColor& color) override;

private:
    struct Vertex {
        float x, y;
        std::uint8_t rgba[4];
    };
    // A run of indices of one primitive type, drawn with one call.
    struct Run {
        unsigned mode;
        std::uint32_t first;
        std::uint32_t count;
    };

    void flush();
    void applyBlending();
    void appendIndices(unsigned mode, const std::uint32_t* indices, std::size_t count,
                       std::uint32_t base);

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<Run> runs_;

    int polygonCorners_ = -1;
    std::vector<std::uint32_t> polygonIndices_;

    int height_ = 0;
    bool blending_ = false;
    bool blendingApplied_ = false;
    bool inFrame_ = false;
};

}  // namespace kit::detail
