// The one place the software core talks to OpenGL: reading freeglut's bitmap
// font out of the back buffer at start-up, with OpenGL 1.1 calls only.
#include <GL/gl.h>
#include <GL/freeglut.h>

#include <vector>

#include "raster.h"

namespace kit::detail {

namespace {

constexpr int kCell = 32;    // pixels per glyph cell, each way
constexpr int kOrigin = 8;   // the raster position within its cell

void* const kFont = GLUT_BITMAP_8_BY_13;

float rasterX() {
    GLfloat position[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
    return position[0];
}

// Puts the raster position at window (x, y): (-1, -1) with identity matrices is
// the viewport's corner, exactly, and glBitmap moves on from there.
void rasterAt(float x, float y) {
    glRasterPos2f(-1, -1);
    glBitmap(0, 0, 0, 0, x, y, nullptr);
}

}  // namespace

BitmapFont captureBitmapFont() {
    BitmapFont font;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLint drawable[4] = {0, 0, 0, 0};
    // The drawable's size: the scissor box starts as the whole window.
    glGetIntegerv(GL_SCISSOR_BOX, drawable);
    const int width = viewport[2] > drawable[2] ? viewport[2] : drawable[2];
    const int height = viewport[3] > drawable[3] ? viewport[3] : drawable[3];
    const int columns = width / kCell, rows = height / kCell;
    if (columns < 1 || rows < 1) return font;

    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    for (GLenum capability : {GL_BLEND, GL_DEPTH_TEST, GL_SCISSOR_TEST, GL_ALPHA_TEST, GL_STENCIL_TEST,
                              GL_TEXTURE_2D, GL_LIGHTING, GL_FOG, GL_COLOR_LOGIC_OP}) {
        glDisable(capability);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    glViewport(0, 0, columns * kCell, rows * kCell);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glClearColor(0, 0, 0, 0);
    glColor4f(1, 1, 1, 1);

    std::vector<GLubyte> red(static_cast<std::size_t>(columns * kCell) * static_cast<std::size_t>(rows * kCell));
    const int perPass = columns * rows;
    for (int first = 1; first < 256; first += perPass) {
        glClear(GL_COLOR_BUFFER_BIT);
        for (int code = first; code < 256 && code < first + perPass; ++code) {
            const int k = code - first;
            const float x = static_cast<float>(k % columns * kCell + kOrigin);
            rasterAt(x, static_cast<float>(k / columns * kCell + kOrigin));
            glutBitmapCharacter(kFont, code);
            font.glyphs[static_cast<std::size_t>(code)].advance = rasterX() - x;
        }
        glReadPixels(0, 0, columns * kCell, rows * kCell, GL_RED, GL_UNSIGNED_BYTE, red.data());
        for (int code = first; code < 256 && code < first + perPass; ++code) {
            const int k = code - first;
            const int cellX = k % columns * kCell, cellY = k / columns * kCell;
            auto& pixels = font.glyphs[static_cast<std::size_t>(code)].pixels;
            for (int y = 0; y < kCell; ++y) {
                for (int x = 0; x < kCell; ++x) {
                    const auto at = static_cast<std::size_t>(cellY + y) * static_cast<std::size_t>(columns * kCell) +
                                    static_cast<std::size_t>(cellX + x);
                    if (red[at] > 127) {
                        pixels.push_back({static_cast<std::int8_t>(x - kOrigin), static_cast<std::int8_t>(y - kOrigin)});
                    }
                }
            }
        }
    }
    // A new line: back to where the string began, one line down.
    rasterAt(kOrigin, static_cast<float>(rows * kCell - kOrigin));
    GLfloat before[4], after[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, before);
    glutBitmapString(kFont, reinterpret_cast<const unsigned char*>("\n"));
    glGetFloatv(GL_CURRENT_RASTER_POSITION, after);
    font.lineHeight = before[1] - after[1];

    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    return font;
}

}  // namespace kit::detail
