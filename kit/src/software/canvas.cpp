#include "pixels.h"
#include "raster.h"

namespace kit::detail {

// Row by row through paintRun, whose blocks become vector stores: std::fill
// compiles to one 4-byte store at a time, six times slower on a whole frame.
void clearCanvas(Canvas& canvas, Colour8 colour) {
    const Rows rows = rowsOf(canvas);
    for (int row = rows.first; row < rows.last; ++row) {
        paintRun(canvas.pixels + std::ptrdiff_t{row} * canvas.width, 0, canvas.width, colour, false);
    }
}

}  // namespace kit::detail
