/*
 * Cuts a polygon by one window edge after another, each pass walking the rim and writing the kept
 * corners plus a made corner at each crossing. Passes alternate between out and scratch, since a
 * pass must not overwrite the list it reads. The result is copied if it does not end up in out.
 */
#include "clip_polygon.h"

#include <algorithm>

namespace kit::detail {

namespace {

// Also true when just one distance is zero, so a corner on the plane can be written twice.
bool differentSigns(float a, float b) { return a * b <= 0.f && a - b != 0.f; }

// The corner where the edge from `outside` to `inside` meets the plane.
ClipCorner meet(float t, ClipCorner outside, ClipCorner inside) {
    return {outside.x + t * (inside.x - outside.x), outside.y + t * (inside.y - outside.y), true};
}

}  // namespace

int clipPolygon(const ClipCorner* in, int n, unsigned planes, ClipCorner* out, ClipCorner* scratch,
                int capacity) {
    const ClipCorner* from = in;
    ClipCorner* lists[2] = {out, scratch};
    int which = 0;
    for (int plane = 0; plane < 4 && n >= 3; ++plane) {
        if (!(planes & (1u << plane))) continue;
        ClipCorner* to = lists[which];
        int count = 0;
        ClipCorner previous = from[0];
        float previousDistance = clipDistance(previous, plane);
        for (int i = 1; i <= n; ++i) {
            const ClipCorner corner = from[i == n ? 0 : i];
            const float d = clipDistance(corner, plane);
            if (count + 2 > capacity) return 0;
            if (!(previousDistance < 0.f)) to[count++] = previous;
            if (differentSigns(d, previousDistance)) {
                // For a true crossing t runs from the outside corner, so both directions of a
                // shared edge give the same point: distances -1 and 3 give 0.25 either way.
                if (d < 0.f) {
                    to[count++] = meet(d / (d - previousDistance), corner, previous);
                } else {
                    to[count++] = meet(previousDistance / (previousDistance - d), previous, corner);
                }
            }
            previous = corner;
            previousDistance = d;
        }
        from = to;
        n = count;
        which ^= 1;
    }
    if (from != out) std::copy(from, from + n, out);
    return n;
}

}  // namespace kit::detail
