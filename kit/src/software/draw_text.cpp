// Bitmap text as Mesa draws glBitmap: each glyph's lower-left corner at
// floor(raster position + 0.0001), the raster position moved on in float by the
// glyph's advance, rows counted from the bottom of the window.
#include <cmath>

#include "pixels.h"
#include "raster.h"

namespace kit::detail {

namespace {

// Farther than any glyph pixel lies from its glyph's corner.
constexpr float kGlyphReach = 128;

// Whether a glyph with its corner at (left, bottom) could touch the canvas; false
// too for a corner that is no number, which shows nothing.
bool near(const Canvas& canvas, float left, float bottom) {
    return left > -kGlyphReach && left < static_cast<float>(canvas.width) + kGlyphReach &&
           bottom > -kGlyphReach && bottom < static_cast<float>(canvas.height) + kGlyphReach;
}

void paintGlyph(Canvas& canvas, const BitmapFont::Glyph& glyph, int left, int bottom, std::uint32_t pixel) {
    const Rows rows = rowsOf(canvas);
    for (const auto& offset : glyph.pixels) {
        const int column = left + offset[0];
        const int row = canvas.height - 1 - (bottom + offset[1]);
        if (column < 0 || column >= canvas.width || row < rows.first || row >= rows.last) continue;
        canvas.pixels[std::ptrdiff_t{row} * canvas.width + column] = pixel;
    }
}

}  // namespace

void drawText(Canvas& canvas, const BitmapFont& font, std::string_view text, float x, float y,
              Colour8 colour) {
    const std::uint32_t pixel = packed(colour);
    float rasterX = x, rasterY = static_cast<float>(canvas.height) - y;
    float lineAdvance = 0;
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (code == 0) break;
        if (code == '\n') {
            rasterX += -lineAdvance;
            rasterY += -font.lineHeight;
            lineAdvance = 0;
            continue;
        }
        const BitmapFont::Glyph& glyph = font.glyphs[code];
        const float left = std::floor(rasterX + 0.0001f), bottom = std::floor(rasterY + 0.0001f);
        if (near(canvas, left, bottom)) {
            paintGlyph(canvas, glyph, static_cast<int>(left), static_cast<int>(bottom), pixel);
        }
        rasterX += glyph.advance;
        lineAdvance += glyph.advance;
    }
}

}  // namespace kit::detail
