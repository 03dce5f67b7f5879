// Filled polygons. OpenGL fills the kit's polygon as a fan of triangles from
// corner 0, after snapping every corner to 1/256 pixel; a pixel is covered when
// its centre lies inside a triangle, or on an edge that the tie rule gives it.
// Where the snapped polygon is convex the fan tiles it exactly once, so it is
// painted row by row between its left and right edges; otherwise (snapping can
// bend the rim of a big, fine circle) triangle by triangle, as OpenGL does.
#include <algorithm>
#include <cstdint>

#include "clip_polygon.h"
#include "pixels.h"
#include "raster.h"
#include "snapped_fill.h"
#include "vertex_snap.h"

namespace kit::detail {


namespace {

constexpr int kChunkCorners = 512;

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {  // b > 0
    const std::int64_t q = a / b;
    return q - ((a % b != 0) && (a < 0));
}
std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {  // b > 0
    const std::int64_t q = a / b;
    return q + ((a % b != 0) && (a > 0));
}

// One directed edge's inside test, E(X, Y) = a X + b Y + c, positive inside; a
// centre on the edge (E = 0) belongs to the edge's side when `ties` is 0, to the
// other side when 1.
struct Edge {
    std::int64_t a, b, c;
    std::int64_t ties;
};

Edge edgeBetween(const Fixed& p, const Fixed& q, int orientation) {
    const std::int64_t dx = q.x - p.x, dy = q.y - p.y;
    Edge e{-orientation * dy, orientation * dx, 0, 0};
    e.c = -(e.a * p.x + e.b * p.y);
    // A centre on an edge is inside when the edge is a left one, or a bottom one
    // (the inside above it): llvmpipe's rule for a y-inverted frame buffer,
    // found by comparing with its output.
    const bool keep = e.a > 0 || (e.a == 0 && e.b < 0);
    e.ties = keep ? 0 : 1;
    return e;
}

std::int64_t cross(const Fixed& o, const Fixed& p, const Fixed& q) {
    return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
}

// The sign of the area the fan of v[0..n) encloses: 1, -1, or 0 for none.
int orientationOf(const Fixed* v, int n) {
    std::int64_t area = 0;
    for (int i = 1; i + 1 < n; ++i) area += cross(v[0], v[i], v[i + 1]);
    return area > 0 ? 1 : (area < 0 ? -1 : 0);
}

// A convex polygon with corners in order, `orientation` the sign of its area.
// A row's pixels are those inside every edge that reaches the row's centre line.
// Rows are worked a strip at a time, edge by edge, so that each edge is set up
// once a strip and each row costs one division an edge that reaches it.
void fillConvex(Canvas& canvas, const Fixed* v, int n, int orientation, Colour8 colour, bool blend) {
    std::int64_t top = v[0].y, bottom = v[0].y;
    for (int i = 1; i < n; ++i) {
        top = std::min(top, v[i].y);
        bottom = std::max(bottom, v[i].y);
    }
    const Rows rows = rowsOf(canvas);
    const int first = static_cast<int>(std::max<std::int64_t>(ceilDiv(top, kFixedOne), rows.first));
    const int last = static_cast<int>(std::min<std::int64_t>(floorDiv(bottom, kFixedOne) + 1, rows.last));
    constexpr int kStrip = 64;
    std::int64_t left[kStrip], right[kStrip];
    for (int from = first; from < last; from += kStrip) {
        const int to = std::min(last, from + kStrip);
        std::fill(left, left + (to - from), std::int64_t{0});
        std::fill(right, right + (to - from), std::int64_t{canvas.width - 1});
        for (int i = 0; i < n; ++i) {
            const Fixed& p = v[i];
            const Fixed& q = v[i + 1 == n ? 0 : i + 1];
            if (p.x == q.x && p.y == q.y) continue;
            const int begin = static_cast<int>(std::max<std::int64_t>(ceilDiv(std::min(p.y, q.y), kFixedOne), from));
            const int end = static_cast<int>(std::min<std::int64_t>(floorDiv(std::max(p.y, q.y), kFixedOne) + 1, to));
            if (begin >= end) continue;
            const Edge e = edgeBetween(p, q, orientation);
            // E at pixel column X: a 256 X + (b y + c) >= ties.
            for (int row = begin; row < end; ++row) {
                const std::int64_t rest = e.b * (std::int64_t{row} * kFixedOne) + e.c;
                std::int64_t& l = left[row - from];
                std::int64_t& r = right[row - from];
                if (e.a > 0) {
                    l = std::max(l, ceilDiv(e.ties - rest, e.a * kFixedOne));
                } else if (e.a < 0) {
                    r = std::min(r, floorDiv(rest - e.ties, -e.a * kFixedOne));
                } else if (rest < e.ties) {
                    r = -1;  // the row lies outside this horizontal edge
                }
            }
        }
        for (int row = from; row < to; ++row) {
            if (left[row - from] > right[row - from]) continue;
            paintRun(canvas.pixels + std::int64_t{row} * canvas.width, static_cast<int>(left[row - from]),
                     static_cast<int>(right[row - from]) + 1, colour, blend);
        }
    }
}

// True when the corners, in order, bound a convex polygon that winds once: every
// turn the same way (a straight corner going on, never back), and the rim going
// down once and up once.
bool convexOnce(const Fixed* v, int n, int orientation) {
    int previous = -1;
    int yTurns = 0, lastDy = 0, firstDy = 0;
    // Edges of zero length are no edges.
    auto direction = [&](int i) {
        const Fixed& p = v[i];
        const Fixed& q = v[i + 1 == n ? 0 : i + 1];
        return Fixed{q.x - p.x, q.y - p.y};
    };
    int firstEdge = -1;
    for (int i = 0; i < n; ++i) {
        const Fixed d = direction(i);
        if (d.x == 0 && d.y == 0) continue;
        if (firstEdge < 0) firstEdge = i;
        if (previous >= 0) {
            const Fixed e = direction(previous);
            const std::int64_t turn = e.x * d.y - e.y * d.x;
            if (turn * orientation < 0) return false;
            if (turn == 0 && e.x * d.x + e.y * d.y < 0) return false;
        }
        previous = i;
        const int dy = d.y > 0 ? 1 : (d.y < 0 ? -1 : 0);
        if (dy != 0) {
            if (firstDy == 0) firstDy = dy;
            if (lastDy != 0 && dy != lastDy) ++yTurns;
            lastDy = dy;
        }
    }
    if (firstEdge < 0) return false;
    // The turn from the last edge back to the first.
    const Fixed e = direction(previous), d = direction(firstEdge);
    const std::int64_t turn = e.x * d.y - e.y * d.x;
    if (turn * orientation < 0 || (turn == 0 && e.x * d.x + e.y * d.y < 0)) return false;
    if (lastDy != 0 && firstDy != lastDy) ++yTurns;
    return yTurns <= 2;
}

}  // namespace

void fillTriangleFan(Canvas& canvas, const Fixed* v, int n, Colour8 colour, bool blend) {
    for (int i = 1; i + 1 < n; ++i) {
        const Fixed triangle[3] = {v[0], v[i], v[i + 1]};
        const std::int64_t twice = cross(v[0], v[i], v[i + 1]);
        if (twice != 0) fillConvex(canvas, triangle, 3, twice > 0 ? 1 : -1, colour, blend);
    }
}

void fillConvexPolygon(Canvas& canvas, const Fixed* v, int n, Colour8 colour, bool blend) {
    const int orientation = orientationOf(v, n);
    if (orientation != 0) fillConvex(canvas, v, n, orientation, colour, blend);
}

void fillSnappedPolygon(Canvas& canvas, const Fixed* v, int n, Colour8 colour, bool blend) {
    const int orientation = orientationOf(v, n);
    if (orientation != 0 && convexOnce(v, n, orientation)) {
        fillConvex(canvas, v, n, orientation, colour, blend);
    } else {
        fillTriangleFan(canvas, v, n, colour, blend);
    }
}

namespace {

constexpr int kClipCapacity = 2 * kChunkCorners + 16;

Fixed snapCorner(const VertexSnap& snap, const ClipCorner& c) {
    return c.made ? snap.fromClipper(c.x, c.y) : snap.fromClip(c.x, c.y);
}

// Triangles (0, i, i + 1) as Mesa hands them on: those reaching outside the view
// volume clipped one by one, and each clipped triangle filled as a fan again.
void fillClippedFan(Canvas& canvas, const VertexSnap& snap, const ClipCorner* clip, const Fixed* fixed,
                    const unsigned* codes, int n, Colour8 colour, bool blend) {
    for (int i = 1; i + 1 < n; ++i) {
        const unsigned planes = codes[0] | codes[i] | codes[i + 1];
        if (planes == 0) {
            const Fixed triangle[3] = {fixed[0], fixed[i], fixed[i + 1]};
            fillTriangleFan(canvas, triangle, 3, colour, blend);
            continue;
        }
        if (codes[0] & codes[i] & codes[i + 1]) continue;
        const ClipCorner triangle[3] = {clip[0], clip[i], clip[i + 1]};
        ClipCorner out[16], scratch[16];
        const int count = clipPolygon(triangle, 3, planes, out, scratch, 16);
        Fixed corners[16];
        for (int k = 0; k < count; ++k) corners[k] = snapCorner(snap, out[k]);
        fillTriangleFan(canvas, corners, count, colour, blend);
    }
}

// One fan of at most kChunkCorners corners.
void fillFan(Canvas& canvas, const VertexSnap& snap, const ClipCorner* clip, int n, Colour8 colour,
             bool blend) {
    Fixed fixed[kChunkCorners];
    unsigned codes[kChunkCorners];
    unsigned any = 0, all = ~0u;
    for (int i = 0; i < n; ++i) {
        fixed[i] = snap.fromClip(clip[i].x, clip[i].y);
        codes[i] = outcode(clip[i]);
        any |= codes[i];
        all &= codes[i];
    }
    if (all != 0) return;  // wholly outside one edge of the window
    if (any == 0) {
        fillSnappedPolygon(canvas, fixed, n, colour, blend);
        return;
    }
    // Clipping the whole polygon puts on its rim the corners that clipping each
    // triangle puts there: where that polygon is convex it is the same picture.
    ClipCorner clipped[kClipCapacity], scratch[kClipCapacity];
    const int count = clipPolygon(clip, n, any, clipped, scratch, kClipCapacity);
    Fixed rim[kClipCapacity];
    for (int i = 0; i < count; ++i) rim[i] = snapCorner(snap, clipped[i]);
    const int orientation = orientationOf(rim, count);
    if (count >= 3 && orientation != 0 && convexOnce(rim, count, orientation)) {
        fillConvex(canvas, rim, count, orientation, colour, blend);
    } else {
        fillClippedFan(canvas, snap, clip, fixed, codes, n, colour, blend);
    }
}

}  // namespace

void fillPolygon(Canvas& canvas, const float* xs, const float* ys, int n, Colour8 colour, bool blend) {
    const VertexSnap snap(canvas.width, canvas.height);
    for (int i = 0; i < n; ++i) {
        if (!clippable(snap.clipX(xs[i])) || !clippable(snap.clipY(ys[i]))) return;
    }
    // A fan of many corners is painted as consecutive smaller fans from the same
    // corner 0, which together hold exactly its triangles.
    ClipCorner corners[kChunkCorners];
    corners[0] = {snap.clipX(xs[0]), snap.clipY(ys[0])};
    for (int from = 1; from + 1 < n;) {
        const int to = std::min(n, from + kChunkCorners - 1);
        int count = 1;
        for (int i = from; i < to; ++i) corners[count++] = {snap.clipX(xs[i]), snap.clipY(ys[i])};
        fillFan(canvas, snap, corners, count, colour, blend);
        from = to - 1;
        if (to == n) break;
    }
}

}  // namespace kit::detail
