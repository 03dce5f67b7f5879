#include <algorithm>

#include "pixels.h"
#include "raster.h"

namespace kit::detail {

void clearCanvas(Canvas& canvas, Colour8 colour) {
    const int first = std::max(canvas.rowBegin, 0), last = std::min(canvas.rowEnd, canvas.height);
    if (first >= last) return;
    std::fill(canvas.pixels + std::ptrdiff_t{first} * canvas.width,
              canvas.pixels + std::ptrdiff_t{last} * canvas.width, packed(colour));
}

}  // namespace kit::detail
