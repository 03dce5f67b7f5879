#include "gl_renderer.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>

namespace kit::detail {

namespace {

std::uint8_t toByte(float component) {
    // OpenGL clamps a colour to 0..1 before it reaches the frame buffer; so do we,
    // so that out-of-range components look the same as they would through glColor.
    const float clamped = std::clamp(component, 0.f, 1.f);
    return static_cast<std::uint8_t>(std::lround(clamped * 255.f));
}

}  // namespace

std::vector<std::uint32_t> triangulateConvexPolygon(int corners) {
    std::vector<std::uint32_t> triangles;
    if (corners < 3) return triangles;
    std::vector<std::uint32_t> ring(static_cast<std::size_t>(corners));
    for (int i = 0; i < corners; ++i) ring[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(i);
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
    return triangles;
}

void GLRenderer::beginFrame(int width, int height, const ofFloatColor& background) {
    height_ = height;
    glViewport(0, 0, width, height);
    glClearColor(background.r, background.g, background.b, background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    applyBlending();
    inFrame_ = true;
}

void GLRenderer::endFrame() {
    flush();
    inFrame_ = false;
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

void GLRenderer::appendIndices(unsigned mode, const std::uint32_t* indices, std::size_t count,
                               std::uint32_t base) {
    if (runs_.empty() || runs_.back().mode != mode) {
        runs_.push_back({mode, static_cast<std::uint32_t>(indices_.size()), 0});
    }
    for (std::size_t i = 0; i < count; ++i) indices_.push_back(base + indices[i]);
    runs_.back().count += static_cast<std::uint32_t>(count);
}

void GLRenderer::drawCircle(float x, float y, float radius, const ofFloatColor& color,
                            const ofUnitCircle& unit) {
    const int corners = unit.resolution;
    if (corners < 3) return;
    if (corners != polygonCorners_) {
        polygonIndices_ = triangulateConvexPolygon(corners);
        polygonCorners_ = corners;
    }
    const Vertex proto{0, 0, {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)}};
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    // The repeated closing corner adds nothing to an indexed polygon.
    for (int i = 0; i < corners; ++i) {
        Vertex v = proto;
        v.x = x + radius * unit.xs[static_cast<std::size_t>(i)];
        v.y = y + radius * unit.ys[static_cast<std::size_t>(i)];
        vertices_.push_back(v);
    }
    appendIndices(GL_TRIANGLES, polygonIndices_.data(), polygonIndices_.size(), base);
}

void GLRenderer::drawLine(float x1, float y1, float x2, float y2, const ofFloatColor& color) {
    const Vertex proto{0, 0, {toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)}};
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.push_back({x1, y1, {proto.rgba[0], proto.rgba[1], proto.rgba[2], proto.rgba[3]}});
    vertices_.push_back({x2, y2, {proto.rgba[0], proto.rgba[1], proto.rgba[2], proto.rgba[3]}});
    static constexpr std::uint32_t segment[] = {0, 1};
    appendIndices(GL_LINES, segment, 2, base);
}

void GLRenderer::drawBitmapString(const std::string& text, float x, float y,
                                  const ofFloatColor& color) {
    flush();
    glColor4f(color.r, color.g, color.b, color.a);
    // Window coordinates count rows from the bottom; the raster position latches
    // the colour, and unlike glRasterPos it is never invalid off-screen.
    glWindowPos2f(x, static_cast<float>(height_) - y);
    glutBitmapString(GLUT_BITMAP_8_BY_13, reinterpret_cast<const unsigned char*>(text.c_str()));
}

void GLRenderer::flush() {
    if (runs_.empty()) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &vertices_[0].x);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &vertices_[0].rgba);
    for (const Run& run : runs_) {
        glDrawElements(run.mode, static_cast<GLsizei>(run.count), GL_UNSIGNED_INT,
                       indices_.data() + run.first);
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    vertices_.clear();
    indices_.clear();
    runs_.clear();
}

}  // namespace kit::detail
