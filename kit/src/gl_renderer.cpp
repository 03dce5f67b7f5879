#include "gl_renderer.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kit::detail {

namespace {

// Only triangles shorter than this many pixels are tested for pixel centres:
// longer ones hold one in practice, and the test costs more the bigger they are
// (measured: testing up to 8 or 16 pixels is slower than not culling at all).
constexpr float kTestedReach = 4;
// Beyond this distance from the origin float coordinates are too coarse for the
// margin, so nothing is left out there.
constexpr float kCullRange = 8192;

std::uint8_t toByte(float component) {
    // OpenGL clamps a colour to 0..1 before it reaches the frame buffer; so do we,
    // so that out-of-range components look the same as they would through glColor.
    const float clamped = std::clamp(component, 0.f, 1.f);
    return static_cast<std::uint8_t>(std::lround(clamped * 255.f));
}

}  // namespace

std::vector<std::uint32_t> triangulateConvexPolygon(int corners, Triangulation kind) {
    std::vector<std::uint32_t> triangles;
    if (corners < 3) return triangles;
    const auto n = static_cast<std::uint32_t>(corners);
    switch (kind) {
    case Triangulation::Fan:
        for (std::uint32_t i = 1; i + 1 < n; ++i) triangles.insert(triangles.end(), {0, i, i + 1});
        break;
    case Triangulation::Zigzag: {
        std::vector<std::uint32_t> strip;
        strip.push_back(0);
        for (std::uint32_t low = 1, high = n - 1; low <= high; ++low, --high) {
            strip.push_back(low);
            if (low != high) strip.push_back(high);
        }
        for (std::size_t i = 0; i + 2 < strip.size(); ++i) {
            triangles.insert(triangles.end(), {strip[i], strip[i + 1], strip[i + 2]});
        }
        break;
    }
    case Triangulation::Ears: {
        std::vector<std::uint32_t> ring(n);
        for (std::uint32_t i = 0; i < n; ++i) ring[i] = i;
        while (ring.size() >= 3) {
            const std::size_t m = ring.size();
            std::vector<std::uint32_t> kept;
            std::size_t i = 0;
            for (; i + 1 < m; i += 2) {
                const std::size_t next = (i + 2) % m;
                if (next == 0 && m % 2 == 1) break;
                triangles.insert(triangles.end(), {ring[i], ring[i + 1], ring[next]});
                kept.push_back(ring[i]);
            }
            for (; i < m; ++i) kept.push_back(ring[i]);
            ring = std::move(kept);
        }
        break;
    }
    }
    return triangles;
}

void GLRenderer::beginFrame(int width, int height, const ofFloatColor& background) {
    height_ = height;
    glViewport(0, 0, width, height);
    glClearColor(background.r, background.g, background.b, background.a);
    glClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    applyBlending();
    inFrame_ = true;
    queryLimits();
    depthUsed_ = 0;
    // Shapes recorded before the frame began are drawn after its clear in
    // painter's order, as before; depth ordering waits for the next frame then.
    depthThisFrame_ = options_.depthOrdering && depthLevels_ > 1 && orderedRuns_.empty();
}

void GLRenderer::queryLimits() {
    if (limitsKnown_) return;
    limitsKnown_ = true;
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    // Levels 2^-k apart, k four bits short of the buffer's precision (and of a
    // float's), so that rounding to the buffer's format never merges two levels.
    const int levelBits = std::min(depthBits, 24) - 4;
    depthLevels_ = levelBits >= 4 ? (1u << levelBits) : 0;
    if (options_.depthLevels > 0) depthLevels_ = std::min(depthLevels_, options_.depthLevels);
    // The rasteriser snaps vertices to 2^-bits of a pixel, half a step at most
    // either way; four times that also covers the rounding of the projection.
    GLint subpixelBits = 0;
    glGetIntegerv(GL_SUBPIXEL_BITS, &subpixelBits);
    snapMargin_ = subpixelBits >= 4 ? std::ldexp(1.0, 1 - subpixelBits) : 0;
}

void GLRenderer::endFrame() {
    flush();
    inFrame_ = false;
    depthThisFrame_ = false;
}

void GLRenderer::setAlphaBlending(bool on) {
    if (on == blending_) return;
    flush();
    blending_ = on;
    blendingApplied_ = false;
    if (inFrame_) applyBlending();
}

void GLRenderer::applyBlending() {
    if (blendingApplied_) return;
    if (blending_) {
        glEnable(GL_BLEND);
        if (glBlendEquation) glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    blendingApplied_ = true;
}

// Depth ordering. An opaque shape replaces what lies under it, so among opaque
// shapes only the top-most at each pixel matters, whatever order they are drawn
// in, once each shape's depth says how high it lies in painter's order. So every
// opaque shape of a frame goes into one call under a depth test, and every
// translucent one is then blended, in painter's order, wherever no opaque shape
// lies above it. At each pixel that leaves the top-most opaque colour with every
// translucent shape above it blended on in order: painter's picture, from three
// calls instead of two per circle, and with the halo under each body skipped.
//
// Shape k of the frame gets eye depth 2k/L - 1, window depth 1 - k/L: exact in
// float through the projection, decreasing, so that GL_LESS lets later shapes
// win. Once the L - 1 levels are used up, the rest of the frame goes on in
// painter's order without a depth test, which puts it over everything before.
float GLRenderer::nextDepth() {
    if (!depthThisFrame_) return 0;
    if (depthUsed_ + 1 >= depthLevels_) {
        flush();  // also forgets the previous circle: it is drawn now
        depthThisFrame_ = false;
        return 0;
    }
    ++depthUsed_;
    return 2.f * static_cast<float>(depthUsed_) / static_cast<float>(depthLevels_) - 1.f;
}

void GLRenderer::addShape(unsigned mode, const std::uint32_t* indices, std::size_t count,
                          std::uint32_t base, bool opaque) {
    if (depthThisFrame_ && opaque) {
        auto& target = mode == GL_TRIANGLES ? opaqueTriangles_ : opaqueLines_;
        for (std::size_t i = 0; i < count; ++i) target.push_back(base + indices[i]);
        return;
    }
    if (orderedRuns_.empty() || orderedRuns_.back().mode != mode) {
        orderedRuns_.push_back({mode, static_cast<std::uint32_t>(orderedIndices_.size()), 0});
    }
    for (std::size_t i = 0; i < count; ++i) orderedIndices_.push_back(base + indices[i]);
    orderedRuns_.back().count += static_cast<std::uint32_t>(count);
}

// A software rasteriser pays for every triangle, even one that covers no pixel,
// and most of a fine polygon's rim slivers cover none: a pixel is covered only
// where its centre falls inside. Leaving out a triangle of a tiling that holds no
// centre, allowing for where the rasteriser may snap its corners, changes no pixel.
bool GLRenderer::mayCoverPixelCentre(const Vertex& a, const Vertex& b, const Vertex& c) const {
    const double m = snapMargin_;
    const double xs[] = {a.x, b.x, c.x}, ys[] = {a.y, b.y, c.y};
    // Pixel centres lie at half-integers: one unit per pixel, a whole-pixel window.
    const double firstColumn = std::ceil(std::min({xs[0], xs[1], xs[2]}) - m - 0.5);
    const double lastColumn = std::floor(std::max({xs[0], xs[1], xs[2]}) + m - 0.5);
    const double firstRow = std::ceil(std::min({ys[0], ys[1], ys[2]}) - m - 0.5);
    const double lastRow = std::floor(std::max({ys[0], ys[1], ys[2]}) + m - 0.5);
    if (firstColumn > lastColumn || firstRow > lastRow) return false;
    const double area = (xs[1] - xs[0]) * (ys[2] - ys[0]) - (ys[1] - ys[0]) * (xs[2] - xs[0]);
    // Snapping may give a degenerate triangle an area; keep it.
    if (!(std::abs(area) > 1e-9)) return true;
    // Each edge as a signed distance, positive inside; a centre counts when it is
    // inside every edge or less than the margin outside.
    struct Edge {
        double x, y, nx, ny;
    } edges[3];
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const double ex = xs[j] - xs[i], ey = ys[j] - ys[i];
        const double scale = (area > 0 ? 1 : -1) / std::sqrt(ex * ex + ey * ey);
        edges[i] = {xs[i], ys[i], -ey * scale, ex * scale};
    }
    for (double row = firstRow; row <= lastRow; ++row) {
        for (double column = firstColumn; column <= lastColumn; ++column) {
            const double px = column + 0.5, py = row + 0.5;
            bool near = true;
            for (const Edge& e : edges) near = near && (px - e.x) * e.nx + (py - e.y) * e.ny >= -m;
            if (near) return true;
        }
    }
    return false;
}

void GLRenderer::usePolygon(const ofUnitCircle& unit) {
    // The kit's unit circle is a function of its resolution; another one of the
    // same resolution (a test's own) is compared corner by corner.
    const bool same = unit.resolution == polygonCorners_ &&
                      (unit.xs.data() == polygonXs_ || (unit.xs == cachedXs_ && unit.ys == cachedYs_));
    polygonXs_ = unit.xs.data();
    if (same) return;
    polygonCorners_ = unit.resolution;
    cachedXs_ = unit.xs;
    cachedYs_ = unit.ys;
    polygonIndices_ = triangulateConvexPolygon(unit.resolution, options_.triangulation);
    triangleReach_.clear();
    for (std::size_t t = 0; t < polygonIndices_.size(); t += 3) {
        float reach = 0;
        for (std::size_t i = 0; i < 3; ++i) {
            for (std::size_t j = 0; j < 3; ++j) {
                const auto p = polygonIndices_[t + i], q = polygonIndices_[t + j];
                reach = std::max({reach, std::abs(unit.xs[p] - unit.xs[q]),
                                  std::abs(unit.ys[p] - unit.ys[q])});
            }
        }
        triangleReach_.push_back(reach);
    }
    // The unit polygon lies within unitOuter_ of its centre and holds the disc
    // of radius unitInner_ (none, if the centre is not inside every edge).
    unitOuter_ = 0;
    unitInner_ = std::numeric_limits<double>::infinity();
    const auto n = static_cast<std::size_t>(unit.resolution);
    for (std::size_t i = 0; i < n; ++i) {
        const double ax = unit.xs[i], ay = unit.ys[i];
        const double bx = unit.xs[(i + 1) % n], by = unit.ys[(i + 1) % n];
        unitOuter_ = std::max(unitOuter_, std::sqrt(ax * ax + ay * ay));
        const double length = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
        const double distance = length > 0 ? (ax * by - ay * bx) / length : 0;
        unitInner_ = std::min(unitInner_, distance);
    }
    if (!(unitInner_ > 0)) unitInner_ = 0;
}

// A circle hidden by the one drawn right after it leaves no trace: an opaque
// circle about the same centre, with the same corners, that holds it with room
// for where the rasteriser may snap both. The sketch draws every halo so, under
// its body, whenever the halo is the smaller: half the time.
bool GLRenderer::hidesPreviousCircle(float x, float y, float radius, const ofUnitCircle& unit,
                                     bool opaque) const {
    if (!options_.hideCoveredCircles || !previous_.valid || !opaque || snapMargin_ <= 0) return false;
    if (previous_.x != x || previous_.y != y || previous_.unit != unit.xs.data()) return false;
    if (!(previous_.radius >= 0 && radius >= 0)) return false;
    // Corners are computed in float: allow for their rounding, far from the origin too.
    const double rounding = 1e-6 * (std::abs(x) + std::abs(y) + radius) + 1e-6;
    const double margin = 2 * snapMargin_ + 2 * rounding;
    return previous_.radius * unitOuter_ + margin < radius * unitInner_;
}

void GLRenderer::drawCircle(float x, float y, float radius, const ofFloatColor& color,
                            const ofUnitCircle& unit) {
    if (unit.resolution < 3) {
        previous_.valid = false;
        return;
    }
    usePolygon(unit);
    const Vertex proto{0, 0, 0, {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)}};
    const bool opaque = !blending_ || proto.rgba[3] == 255;
    if (hidesPreviousCircle(x, y, radius, unit, opaque)) {
        // Its indices and corners are the last recorded; nothing was drawn since.
        auto& indices = previous_.ordered ? orderedIndices_ : opaqueTriangles_;
        const auto taken = static_cast<std::uint32_t>(indices.size() - previous_.firstIndex);
        if (previous_.ordered) orderedRuns_.back().count -= taken;
        indices.resize(previous_.firstIndex);
        vertices_.resize(previous_.firstVertex);
    }
    const float z = nextDepth();
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    // The repeated closing corner adds nothing to an indexed polygon.
    for (std::size_t i = 0; i < static_cast<std::size_t>(unit.resolution); ++i) {
        vertices_.push_back({x + radius * unit.xs[i], y + radius * unit.ys[i], z,
                             {proto.rgba[0], proto.rgba[1], proto.rgba[2], proto.rgba[3]}});
    }
    const bool ordered = !(depthThisFrame_ && opaque);
    previous_ = {true, x, y, radius, unit.xs.data(), ordered,
                 ordered ? orderedIndices_.size() : opaqueTriangles_.size(), base};
    if (ordered && (orderedRuns_.empty() || orderedRuns_.back().mode != GL_TRIANGLES)) {
        // Open this circle's run even if every triangle is culled, so that taking
        // the circle back finds its run last.
        orderedRuns_.push_back({GL_TRIANGLES, static_cast<std::uint32_t>(orderedIndices_.size()), 0});
    }
    const float size = std::abs(radius);
    const bool cull = options_.cullEmptyTriangles && snapMargin_ > 0 && std::abs(x) + size < kCullRange &&
                      std::abs(y) + size < kCullRange;
    if (!cull) {
        addShape(GL_TRIANGLES, polygonIndices_.data(), polygonIndices_.size(), base, opaque);
        return;
    }
    circleIndices_.clear();
    const Vertex* corners = &vertices_[base];
    for (std::size_t t = 0; t < polygonIndices_.size(); t += 3) {
        const std::uint32_t* triangle = &polygonIndices_[t];
        if (size * triangleReach_[t / 3] < kTestedReach &&
            !mayCoverPixelCentre(corners[triangle[0]], corners[triangle[1]], corners[triangle[2]])) {
            continue;
        }
        circleIndices_.insert(circleIndices_.end(), triangle, triangle + 3);
    }
    addShape(GL_TRIANGLES, circleIndices_.data(), circleIndices_.size(), base, opaque);
}

void GLRenderer::drawLine(float x1, float y1, float x2, float y2, const ofFloatColor& color) {
    previous_.valid = false;
    const std::uint8_t rgba[4] = {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)};
    const bool opaque = !blending_ || rgba[3] == 255;
    const float z = nextDepth();
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back({x1, y1, z, {rgba[0], rgba[1], rgba[2], rgba[3]}});
    vertices_.push_back({x2, y2, z, {rgba[0], rgba[1], rgba[2], rgba[3]}});
    static constexpr std::uint32_t segment[] = {0, 1};
    addShape(GL_LINES, segment, 2, base, opaque);
}

void GLRenderer::drawBitmapString(const std::string& text, float x, float y,
                                  const ofFloatColor& color) {
    // Text paints over everything recorded before it, so that goes first; flush
    // also leaves the depth test off, so the text is never depth-tested.
    flush();
    glColor4f(color.r, color.g, color.b, color.a);
    // Window coordinates count rows from the bottom; the raster position latches
    // the colour, and unlike glRasterPos it is never invalid off-screen.
    // Without the extension loader, through the one-unit-per-pixel projection.
    if (glWindowPos2f) {
        glWindowPos2f(x, static_cast<float>(height_) - y);
    } else {
        glRasterPos2f(x, y);
    }
    glutBitmapString(GLUT_BITMAP_8_BY_13, reinterpret_cast<const unsigned char*>(text.c_str()));
}

void GLRenderer::flush() {
    // What has been drawn can no longer be taken back.
    previous_.valid = false;
    if (vertices_.empty()) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &vertices_[0].x);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &vertices_[0].rgba);
    const auto last = static_cast<GLuint>(vertices_.size() - 1);
    // With the index range given, the driver need not scan the indices to learn
    // which vertices to take from the client arrays.
    auto draw = [last](GLenum mode, const std::uint32_t* indices, std::size_t count) {
        if (count == 0) return;
        if (glDrawRangeElements) {
            glDrawRangeElements(mode, 0, last, static_cast<GLsizei>(count), GL_UNSIGNED_INT, indices);
        } else {
            glDrawElements(mode, static_cast<GLsizei>(count), GL_UNSIGNED_INT, indices);
        }
    };
    if (depthThisFrame_) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        draw(GL_TRIANGLES, opaqueTriangles_.data(), opaqueTriangles_.size());
        draw(GL_LINES, opaqueLines_.data(), opaqueLines_.size());
        // Translucent shapes only read the depths: one translucent shape must
        // not hide another.
        glDepthMask(GL_FALSE);
    }
    for (const Run& run : orderedRuns_) draw(run.mode, orderedIndices_.data() + run.first, run.count);
    if (depthThisFrame_) {
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    vertices_.clear();
    orderedIndices_.clear();
    orderedRuns_.clear();
    opaqueTriangles_.clear();
    opaqueLines_.clear();
}

}  // namespace kit::detail
