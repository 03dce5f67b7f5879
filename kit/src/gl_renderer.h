// The OpenGL renderer: records a frame's shapes as indexed geometry and draws them
// with as few triangles and calls as an unchanged picture allows.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/renderer.h"

namespace kit::detail {

// Ways to cut a convex polygon of n corners into n - 2 triangles. Under OpenGL's
// rasterisation rules each covers the same pixels exactly once; they differ only
// in how fast a software rasteriser walks them.
enum class Triangulation {
    Fan,     // from corner 0: long slivers
    Ears,    // each round cuts off every other corner: most triangles small, at the rim
    Zigzag,  // a strip 0, 1, n-1, 2, n-2, ...: slivers across the polygon
};

// Corner indices, three per triangle.
std::vector<std::uint32_t> triangulateConvexPolygon(int corners,
                                                    Triangulation kind = Triangulation::Ears);

// The defaults are the fastest measured (bench/); the others exist so that the
// benchmarks can compare and the pixel checks can prove every path.
struct GLRendererOptions {
    Triangulation triangulation = Triangulation::Ears;
    // Opaque shapes in one call under a depth test instead of in painter's order.
    bool depthOrdering = true;
    // Leave out triangles that provably hold no pixel centre.
    bool cullEmptyTriangles = true;
    // Leave out a circle that the opaque circle drawn right after it covers.
    bool hideCoveredCircles = true;
    // Caps the depth levels of a frame (0: as many as the depth buffer affords).
    std::uint32_t depthLevels = 0;
};

class GLRenderer final : public ofBaseRenderer {
public:
    GLRenderer() = default;
    explicit GLRenderer(const GLRendererOptions& options) : options_(options) {}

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
        float x, y, z;
        std::uint8_t rgba[4];
    };
    // A run of indices of one primitive type, drawn with one call.
    struct Run {
        unsigned mode;
        std::uint32_t first;
        std::uint32_t count;
    };

    void queryLimits();
    void flush();
    void applyBlending();
    float nextDepth();
    void addShape(unsigned mode, const std::uint32_t* indices, std::size_t count,
                  std::uint32_t base, bool opaque);
    bool mayCoverPixelCentre(const Vertex& a, const Vertex& b, const Vertex& c) const;
    void usePolygon(const ofUnitCircle& unit);
    bool hidesPreviousCircle(float x, float y, float radius, const ofUnitCircle& unit, bool opaque) const;

    GLRendererOptions options_;

    std::vector<Vertex> vertices_;
    // Shapes that keep painter's order: all of them on the plain path, only the
    // translucent ones on the depth-ordered path.
    std::vector<std::uint32_t> orderedIndices_;
    std::vector<Run> orderedRuns_;
    // Opaque shapes on the depth-ordered path, in no particular order.
    std::vector<std::uint32_t> opaqueTriangles_;
    std::vector<std::uint32_t> opaqueLines_;

    // The cached triangulation of the current resolution, with how far each
    // triangle reaches on the unit circle.
    int polygonCorners_ = -1;
    std::vector<std::uint32_t> polygonIndices_;
    std::vector<float> triangleReach_;
    std::vector<std::uint32_t> circleIndices_;
    const float* polygonXs_ = nullptr;
    std::vector<float> cachedXs_, cachedYs_;
    double unitOuter_ = 0;
    double unitInner_ = 0;

    // The last shape recorded, while it is a circle that can still be taken back.
    struct PreviousCircle {
        bool valid = false;
        float x = 0, y = 0, radius = 0;
        const float* unit = nullptr;
        bool ordered = false;
        std::size_t firstIndex = 0;
        std::size_t firstVertex = 0;
    } previous_;

    int height_ = 0;
    bool blending_ = false;
    bool blendingApplied_ = false;
    bool inFrame_ = false;

    bool limitsKnown_ = false;
    // How far a vertex may land from where we computed it, in pixels; 0 when
    // the context does not say, which turns culling off.
    double snapMargin_ = 0;
    std::uint32_t depthLevels_ = 0;
    std::uint32_t depthUsed_ = 0;
    bool depthThisFrame_ = false;
};

}  // namespace kit::detail
