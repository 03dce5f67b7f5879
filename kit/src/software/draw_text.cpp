// Bitmap text as Mesa draws glBitmap: each glyph's lower-left corner at
// floor(raster position + 0.0001), the raster position moved on in float by the
// glyph's advance, rows counted from the bottom of the window.
#include <algorithm>
#include <cmath>

#include "pixels.h"
#include "raster.h"

namespace kit::detail {

void drawText(Canvas& canvas, const BitmapFont& font, std::string_view text, float x, float y,
              Colour8 colour) {
    const std::uint32_t pixel = packed(colour);
    const int first = std::max(canvas.rowBegin, 0), last = std::min(canvas.rowEnd, canvas.height);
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
        const int left = static_cast<int>(std::floor(rasterX + 0.0001f));
        const int bottom = static_cast<int>(std::floor(rasterY + 0.0001f));
        for (const auto& offset : glyph.pixels) {
            const int column = left + offset[0];
            const int row = canvas.height - 1 - (bottom + offset[1]);
            if (column < 0 || column >= canvas.width || row < first || row >= last) continue;
            canvas.pixels[std::ptrdiff_t{row} * canvas.width + column] = pixel;
        }
        rasterX += glyph.advance;
        lineAdvance += glyph.advance;
    }
}

}  // namespace kit::detail
