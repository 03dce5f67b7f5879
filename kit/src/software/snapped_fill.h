// Filling polygons whose corners are already snapped: the fast path and the
// triangle-by-triangle fan it must equal.
#pragma once

#include "raster.h"
#include "vertex_snap.h"

namespace kit::detail {

// The fan's pixels, span by span where the polygon is convex.
void fillSnappedPolygon(Canvas& canvas, const Fixed* corners, int n, Colour8 colour, bool blend);
// Triangles (0, i, i + 1) one by one, as OpenGL draws them.
void fillTriangleFan(Canvas& canvas, const Fixed* corners, int n, Colour8 colour, bool blend);
// A polygon known to be convex (a line's quad), whichever way round.
void fillConvexPolygon(Canvas& canvas, const Fixed* corners, int n, Colour8 colour, bool blend);

}  // namespace kit::detail
