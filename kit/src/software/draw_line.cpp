// 1-pixel lines as llvmpipe draws GL_LINES: clipped to the view volume as Mesa's
// draw module clips them, then widened to a one-pixel parallelogram whose ends
// are moved so that each end pixel follows the diamond-exit rule.
#include <algorithm>
#include <cmath>

#include "clip_polygon.h"
#include "raster.h"
#include "snapped_fill.h"
#include "vertex_snap.h"

namespace kit::detail {


namespace {

// Zero counts as positive, so a point exactly on a pixel's centre line falls on the positive side
// in the tests below.
float sign(float v) {
    return v < 0 ? -1.f : 1.f;
}
float fraction(float v) { return v - std::floor(v); }

struct Point {
    float x, y;
};

// The parallelogram of window points (x, y) from v1 to v2, one pixel across.
void setupLine(Canvas& canvas, Point v1, Point v2, Colour8 colour, bool blend) {
    // Start minus end: dx is negative for a line running right, dy for one running towards larger
    // y.
    float dx = v1.x - v2.x, dy = v1.y - v2.y;
    if (dx * dx + dy * dy == 0) return;
    const float half = 0.5f;  // the pixel offset
    const std::int64_t halfWidth = kFixedOne / 2;
    float xOffset = 0, yOffset = 0, xOffsetEnd = 0, yOffsetEnd = 0;
    // Offsets from the pixel's centre, from -0.5 up to but not including 0.5: x = 10.2 gives -0.3.
    // A point is in the pixel's diamond when its two absolute offsets add up to less than 0.5.
    const float x1diff = v1.x - std::floor(v1.x) - 0.5f;
    const float y1diff = v1.y - std::floor(v1.y) - 0.5f;
    float x2diff = v2.x - std::floor(v2.x) - 0.5f;
    float y2diff = v2.y - std::floor(v2.y) - 0.5f;
    // Line ends snap through Mesa's util_iround, which rounds halves away from
    // zero (triangle corners snap through the SSE conversion, to even).
    auto snap = [](float v) {
        const float scaled = v * static_cast<float>(kFixedOne);
        return static_cast<std::int64_t>(scaled >= 0.f ? scaled + 0.5f : scaled - 0.5f);
    };
    Fixed q[4];
    if (std::fabs(dx) >= std::fabs(dy)) {
        // Cannot divide by zero: dx is the larger difference, and a line of no length has returned
        // above.
        const float dydx = dy / dx;
        if (y2diff == -0.5f && dy < 0) y2diff = 0.5f;
        bool drawStart, drawEnd;
        // What the diamond rule wants: a start inside the diamond is drawn, because the line
        // leaves it, while an end inside is not.
        if (std::fabs(x1diff) + std::fabs(y1diff) < 0.5f) drawStart = true;
        else if (sign(x1diff) == sign(-dx)) drawStart = false;
        else if (sign(-y1diff) != sign(dy)) drawStart = true;
        else {
            const float yintersect = fraction(v1.y) + x1diff * dydx;
            drawStart = yintersect < 1.f && yintersect > 0.f;
        }
        if (std::fabs(x2diff) + std::fabs(y2diff) < 0.5f) drawEnd = false;
        else if (sign(x2diff) != sign(-dx)) drawEnd = false;
        else if (sign(-y2diff) == sign(dy)) drawEnd = true;
        else {
            const float yintersect = fraction(v2.y) + x2diff * dydx;
            drawEnd = yintersect < 1.f && yintersect > 0.f;
        }
        // What the uncorrected shape would cover: only the side of the pixel's centre counts here.
        // Where this disagrees with the rule, that end is moved.
        const bool willDrawStart = sign(-x1diff) != sign(dx);
        const bool willDrawEnd = sign(x2diff) == sign(-dx) || x2diff == 0;
        // After the swap v1 is the right-hand end, so the start's correction goes into xOffsetEnd.
        // dx and the diffs still describe the original order.
        if (dx < 0) {
            std::swap(v1, v2);
            if (willDrawStart != drawStart) {
                // Moves the start to its pixel's left edge, and y along the slope to stay on the
                // line. A start at x = 10.6 with y centred should be drawn but misses centre 10.5;
                // -0.1 - 0.5 = -0.6 puts it at 10.0.
                xOffsetEnd = -x1diff - 0.5f;
                yOffsetEnd = xOffsetEnd * dydx;
            }
            if (willDrawEnd != drawEnd) {
                // An end at x = 20.7 with y centred goes back to 20.0, so centre 20.5 is no longer
                // covered.
                xOffset = -x2diff - 0.5f;
                yOffset = xOffset * dydx;
            }
        } else {
            if (willDrawStart != drawStart) {
                xOffset = -x1diff + 0.5f;
                yOffset = xOffset * dydx;
            }
            if (willDrawEnd != drawEnd) {
                xOffsetEnd = -x2diff + 0.5f;
                yOffsetEnd = xOffsetEnd * dydx;
            }
        }
        // Taking off half a pixel puts pixel centres on whole multiples of kFixedOne, where the
        // polygon filler samples.
        const std::int64_t xs = snap(v1.x + xOffset - half), xe = snap(v2.x + xOffsetEnd - half);
        const std::int64_t ys = snap(v1.y + yOffset - half), ye = snap(v2.y + yOffsetEnd - half);
        // Widened straight along y, not at right angles to the line, which keeps the shape one
        // pixel tall at any slope.
        q[0] = {xs, ys - halfWidth};
        q[1] = {xs, ys + halfWidth};
        q[2] = {xe, ye + halfWidth};
        q[3] = {xe, ye - halfWidth};
    } else {
        // The same steps with x and y exchanged, for lines steeper than 45 degrees.
        const float dxdy = dx / dy;
        if (x2diff == -0.5f && dx < 0) x2diff = 0.5f;
        bool drawStart, drawEnd;
        if (std::fabs(x1diff) + std::fabs(y1diff) < 0.5f) drawStart = true;
        else if (sign(-y1diff) == sign(dy)) drawStart = false;
        else if (sign(x1diff) != sign(-dx)) drawStart = true;
        else {
            const float xintersect = fraction(v1.x) + y1diff * dxdy;
            drawStart = xintersect < 1.f && xintersect > 0.f;
        }
        if (std::fabs(x2diff) + std::fabs(y2diff) < 0.5f) drawEnd = false;
        else if (sign(-y2diff) != sign(dy)) drawEnd = false;
        else if (sign(x2diff) == sign(-dx)) drawEnd = true;
        else {
            const float xintersect = fraction(v2.x) + y2diff * dxdy;
            // Unlike the other three intersection tests, this one accepts exactly 0.
            drawEnd = xintersect < 1.f && xintersect >= 0.f;
        }
        const bool willDrawStart = sign(y1diff) == sign(dy);
        const bool willDrawEnd = sign(-y2diff) == sign(dy) || y2diff == 0;
        // After this v1 is the end with the smaller y.
        if (dy > 0) {
            std::swap(v1, v2);
            if (willDrawStart != drawStart) {
                yOffsetEnd = -y1diff + 0.5f;
                xOffsetEnd = yOffsetEnd * dxdy;
            }
            if (willDrawEnd != drawEnd) {
                yOffset = -y2diff + 0.5f;
                xOffset = yOffset * dxdy;
            }
        } else {
            if (willDrawStart != drawStart) {
                yOffset = -y1diff - 0.5f;
                xOffset = yOffset * dxdy;
            }
            if (willDrawEnd != drawEnd) {
                yOffsetEnd = -y2diff - 0.5f;
                xOffsetEnd = yOffsetEnd * dxdy;
            }
        }
        const std::int64_t xs = snap(v1.x + xOffset - half), xe = snap(v2.x + xOffsetEnd - half);
        const std::int64_t ys = snap(v1.y + yOffset - half), ye = snap(v2.y + yOffsetEnd - half);
        q[0] = {xs - halfWidth, ys};
        q[1] = {xs + halfWidth, ys};
        q[2] = {xe + halfWidth, ye};
        q[3] = {xe - halfWidth, ye};
    }
    fillConvexPolygon(canvas, q, 4, colour, blend);
}

}  // namespace

// Finds how much of each end lies outside the window, shortens the line by that and passes the
// window points to setupLine. Lines with a coordinate that is not clippable, or with both ends
// beyond the same edge, are dropped first.
void drawLine(Canvas& canvas, float x1, float y1, float x2, float y2, Colour8 colour, bool blend) {
    const VertexSnap snap(canvas.width, canvas.height);
    ClipCorner a{snap.clipX(x1), snap.clipY(y1)}, b{snap.clipX(x2), snap.clipY(y2)};
    if (!clippable(a.x) || !clippable(a.y) || !clippable(b.x) || !clippable(b.y)) return;
    const unsigned codeA = outcode(a), codeB = outcode(b);
    if (codeA & codeB) return;
    // Fractions cut from a's end and from b's end; the largest cut over the planes wins. From x =
    // -3 to 1, plane 1 gives t0 = -2 / (-2 - 2) = 0.5, which moves a to x = -1.
    float t0 = 0, t1 = 0;
    for (int plane = 0; plane < 4; ++plane) {
        if (!((codeA | codeB) & (1u << plane))) continue;
        const float dp0 = clipDistance(a, plane), dp1 = clipDistance(b, plane);
        if (dp1 < 0.f) t1 = std::max(t1, dp1 / (dp1 - dp0));
        if (dp0 < 0.f) t0 = std::max(t0, dp0 / (dp0 - dp1));
        // The two cuts meet or overlap, so nothing of the line is left.
        if (t0 + t1 >= 1.f) return;
    }
    const ClipCorner ca = codeA ? ClipCorner{a.x + t0 * (b.x - a.x), a.y + t0 * (b.y - a.y)} : a;
    const ClipCorner cb = codeB ? ClipCorner{b.x + t1 * (a.x - b.x), b.y + t1 * (a.y - b.y)} : b;
    setupLine(canvas, {snap.windowX(ca.x, codeA != 0), snap.windowY(ca.y, codeA != 0)},
              {snap.windowX(cb.x, codeB != 0), snap.windowY(cb.y, codeB != 0)}, colour, blend);
}

}  // namespace kit::detail
