#include "gl_renderer.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

namespace kit::detail {

void GLRenderer::beginFrame(int width, int height, const ofFloatColor& background) {
    height_ = height;
    shown_ = limit_.admits(width, height);
    if (!shown_) return;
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

void GLRenderer::present() {
    if (shown_) glutSwapBuffers();
}

void GLRenderer::setAlphaBlending(bool on) {
    if (on == blending_) return;
    flush();
    blending_ = on;
    if (inFrame_) applyBlending();
}

void GLRenderer::applyBlending() {
    if (!blending_) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Addition is OpenGL's default equation, so a context without the entry point
    // blends the same.
    if (glBlendEquation) glBlendEquation(GL_FUNC_ADD);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GLRenderer::addIndices(unsigned mode, std::uint32_t count) {
    if (runs_.empty() || runs_.back().mode != mode) {
        runs_.push_back({mode, static_cast<std::uint32_t>(indices_.size()) - count, 0});
    }
    runs_.back().count += count;
}

void GLRenderer::drawCircle(float x, float y, float radius, const ofFloatColor& color,
                            const ofUnitCircle& unit) {
    if (!inFrame_ || unit.resolution < 3) return;
    const Vertex proto{0, 0, toColour8(color)};
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    // The closing corner repeats the first and adds nothing to an indexed polygon.
    const auto corners = static_cast<std::uint32_t>(unit.resolution);
    for (std::uint32_t i = 0; i < corners; ++i) {
        Vertex v = proto;
        v.x = x + radius * unit.xs[i];
        v.y = y + radius * unit.ys[i];
        vertices_.push_back(v);
    }
    // A fan from the first corner: the triangles a GL_TRIANGLE_FAN polygon makes.
    for (std::uint32_t i = 1; i + 1 < corners; ++i) {
        indices_.insert(indices_.end(), {base, base + i, base + i + 1});
    }
    addIndices(GL_TRIANGLES, 3 * (corners - 2));
}

void GLRenderer::drawLine(float x1, float y1, float x2, float y2, const ofFloatColor& color) {
    if (!inFrame_) return;
    const Vertex proto{0, 0, toColour8(color)};
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    Vertex a = proto, b = proto;
    a.x = x1, a.y = y1, b.x = x2, b.y = y2;
    vertices_.push_back(a);
    vertices_.push_back(b);
    indices_.insert(indices_.end(), {base, base + 1});
    addIndices(GL_LINES, 2);
}

// Window coordinates count rows from the bottom. Where the context offers no
// glWindowPos, a raster position at the projection's origin (always valid: the
// window's top-left corner) is moved by an empty bitmap, which lands on the same
// float position and, unlike glRasterPos alone, never becomes invalid off-screen.
void GLRenderer::moveRasterPosition(float x, float y) {
    if (glWindowPos2f) {
        glWindowPos2f(x, static_cast<float>(height_) - y);
        return;
    }
    glRasterPos2f(0, 0);
    glBitmap(0, 0, 0, 0, x, -y, nullptr);
}

void GLRenderer::drawBitmapString(const std::string& text, float x, float y,
                                  const ofFloatColor& color) {
    if (!inFrame_) return;
    // Text paints over everything recorded before it.
    flush();
    // The raster position latches the colour.
    glColor4f(color.r, color.g, color.b, color.a);
    moveRasterPosition(x, y);
    glutBitmapString(GLUT_BITMAP_8_BY_13, reinterpret_cast<const unsigned char*>(text.c_str()));
}

void GLRenderer::flush() {
    if (runs_.empty()) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &vertices_[0].x);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &vertices_[0].colour);
    const auto last = static_cast<GLuint>(vertices_.size() - 1);
    for (const Run& run : runs_) {
        const auto count = static_cast<GLsizei>(run.count);
        const std::uint32_t* first = indices_.data() + run.first;
        // Given the index range, the driver need not scan the indices to learn
        // which vertices to take from the client arrays.
        if (glDrawRangeElements) {
            glDrawRangeElements(run.mode, 0, last, count, GL_UNSIGNED_INT, first);
        } else {
            glDrawElements(run.mode, count, GL_UNSIGNED_INT, first);
        }
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    vertices_.clear();
    indices_.clear();
    runs_.clear();
}

}  // namespace kit::detail
