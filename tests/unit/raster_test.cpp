// The software renderer's drawing core on canvases in memory: which pixel
// centres a polygon covers, clipping, bands, blending and text at the edges.
// (Whether it paints what llvmpipe paints is the render tests' business.)
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "software/band_painter.h"
#include "software/raster.h"
#include "software/snapped_fill.h"
#include "software/vertex_snap.h"

namespace {

using kit::detail::BitmapFont;
using kit::detail::Canvas;
using kit::detail::Colour8;

constexpr std::uint32_t kGuard = 0xA5A5A5A5u;  // never a 0x00RRGGBB pixel

// A w × h canvas with a guard row above and below, to see writes outside it.
class Frame {
public:
    Frame(int w, int h, std::uint32_t background = 0)
        : w_(w), h_(h), store_(static_cast<std::size_t>(w) * static_cast<std::size_t>(h + 2), kGuard) {
        std::fill(store_.begin() + w, store_.end() - w, background);
    }
    Canvas canvas(int rowBegin, int rowEnd) { return {store_.data() + w_, w_, h_, rowBegin, rowEnd}; }
    Canvas canvas() { return canvas(0, h_); }
    std::uint32_t at(int x, int y) const { return store_[static_cast<std::size_t>((y + 1) * w_ + x)]; }
    int covered(std::uint32_t background = 0) const {
        int n = 0;
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) n += at(x, y) != background;
        }
        return n;
    }
    bool guardsIntact() const {
        for (int x = 0; x < w_; ++x) {
            if (store_[static_cast<std::size_t>(x)] != kGuard || store_[store_.size() - 1 - static_cast<std::size_t>(x)] != kGuard) return false;
        }
        return true;
    }
    bool operator==(const Frame& other) const { return store_ == other.store_; }
    // Rows as '#' (covered) and '.', for messages.
    std::string picture(std::uint32_t background = 0) const {
        std::string s;
        for (int y = 0; y < h_; ++y) {
            for (int x = 0; x < w_; ++x) s += at(x, y) == background ? '.' : '#';
            s += '\n';
        }
        return s;
    }

private:
    int w_, h_;
    std::vector<std::uint32_t> store_;
};

void fill(Canvas canvas, const std::vector<float>& xs, const std::vector<float>& ys, Colour8 colour,
          bool blend) {
    kit::detail::fillPolygon(canvas, xs.data(), ys.data(), static_cast<int>(xs.size()), colour, blend);
}

// The corners the kit gives a circle of n segments (the closing repeat left out).
void circle(float cx, float cy, float r, int n, std::vector<float>& xs, std::vector<float>& ys) {
    xs.clear();
    ys.clear();
    for (int i = 0; i < n; ++i) {
        const double angle = 2 * std::numbers::pi * i / n;
        xs.push_back(cx + r * static_cast<float>(std::cos(angle)));
        ys.push_back(cy + r * static_cast<float>(std::sin(angle)));
    }
}

constexpr Colour8 kWhite{255, 255, 255, 255};

// Pixel (i, j)'s centre is at (i + 0.5, j + 0.5). A centre on an edge belongs
// to the polygon on its left and bottom edges (rows count down, so the bottom
// edge is the one with the larger y), never on its right and top ones, so that
// polygons sharing an edge cover each centre on it once.
TEST(FillPolygon, CentresOnTheEdgesBelongToTheLeftAndBottomEdgesOnly) {
    for (const bool clockwise : {true, false}) {
        Frame frame(10, 10);
        std::vector<float> xs{2.5f, 6.5f, 6.5f, 2.5f}, ys{2.5f, 2.5f, 6.5f, 6.5f};
        if (!clockwise) std::swap(xs[1], xs[3]), std::swap(ys[1], ys[3]);
        fill(frame.canvas(), xs, ys, kWhite, false);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                const bool inside = x >= 2 && x <= 5 && y >= 3 && y <= 6;
                EXPECT_EQ(frame.at(x, y) != 0, inside) << "(" << x << ", " << y << ")\n" << frame.picture();
            }
        }
    }
}

// Two triangles sharing a diagonal through pixel centres: each centre once.
TEST(FillPolygon, APixelOnASharedEdgeIsBlendedOnce) {
    Frame frame(8, 8);
    const Colour8 half{255, 255, 255, 127};
    fill(frame.canvas(), {0.5f, 6.5f, 6.5f}, {0.5f, 0.5f, 6.5f}, half, true);
    fill(frame.canvas(), {0.5f, 6.5f, 0.5f}, {0.5f, 6.5f, 6.5f}, half, true);
    // The square's own centres, as the test above found them; none twice.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inside = x <= 5 && y >= 1 && y <= 6;
            EXPECT_EQ(frame.at(x, y), inside ? 0x7F7F7Fu : 0u) << "(" << x << ", " << y << ")\n" << frame.picture();
        }
    }
}

TEST(FillPolygon, FarOutsideTheWindowCoversNothing) {
    std::vector<float> xs, ys;
    for (const auto& [cx, cy] : {std::pair{-5000.f, 30.f}, {30.f, 9000.f}, {1e7f, -1e7f}, {-100.f, -100.f}}) {
        Frame frame(64, 48);
        circle(cx, cy, 60, 100, xs, ys);
        fill(frame.canvas(), xs, ys, kWhite, false);
        EXPECT_EQ(frame.covered(), 0) << cx << ", " << cy;
        EXPECT_TRUE(frame.guardsIntact());
    }
}

// A circle a million pixels off whose rim still crosses the window: its top
// corner lies 10 pixels above the window, and its two edges from there fall by
// 0.03 pixels a pixel, so the 64 × 48 window lies wholly inside.
TEST(FillPolygon, AFarCircleWhoseRimCrossesTheWindowIsClippedExactly) {
    std::vector<float> xs, ys;
    Frame frame(64, 48);
    circle(32, 1e6f, 1e6f + 10, 100, xs, ys);
    fill(frame.canvas(), xs, ys, {255, 255, 255, 127}, true);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) ASSERT_EQ(frame.at(x, y), 0x7F7F7Fu) << "(" << x << ", " << y << ")";
    }
    EXPECT_TRUE(frame.guardsIntact());
}

// Coordinates that are no number, infinite, or too large to clip draw nothing
// (and, under the sanitizers, convert nothing out of range).
TEST(Shapes, NotANumberOrInfinityDrawsNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float huge = std::numeric_limits<float>::max();
    std::vector<float> xs, ys;
    struct Circle {
        float x, y, r;
    };
    for (const Circle& c : {Circle{nan, 10, 5}, {10, nan, 5}, {10, 10, nan}, {inf, 10, 5}, {10, -inf, 5},
                            {10, 10, inf}, {10, 10, huge}, {huge, huge, 1}}) {
        Frame frame(32, 24);
        circle(c.x, c.y, c.r, 100, xs, ys);
        fill(frame.canvas(), xs, ys, kWhite, false);
        EXPECT_EQ(frame.covered(), 0) << c.x << ", " << c.y << " radius " << c.r;
        EXPECT_TRUE(frame.guardsIntact());
    }
    struct Line {
        float x1, y1, x2, y2;
    };
    for (const Line& l : {Line{nan, 5, 20, 5}, {5, 5, 20, nan}, {5, 5, inf, 5}, {-inf, 5, inf, 5},
                          {5, -inf, 5, inf}, {-huge, 5, huge, 5}, {5, huge, 5, -huge}}) {
        for (const int width : {32, 1}) {  // a window of one pixel scales clip coordinates by 2
            Frame frame(width, 24);
            Canvas canvas = frame.canvas();
            kit::detail::drawLine(canvas, l.x1, l.y1, l.x2, l.y2, kWhite, false);
            EXPECT_EQ(frame.covered(), 0) << l.x1 << ", " << l.y1 << " to " << l.x2 << ", " << l.y2;
            EXPECT_TRUE(frame.guardsIntact());
        }
    }
}

// Snapped polygons painted span by span where convex must cover exactly what
// OpenGL's fan of triangles covers: blended, a pixel covered twice or missed
// shows in its value.
TEST(FillPolygon, SpanBySpanEqualsTheFanTriangleByTriangle) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    const kit::detail::VertexSnap snap(48, 40);
    const Colour8 half{255, 255, 255, 127};
    for (int shape = 0; shape < 2000; ++shape) {
        // Circles of every size and corner count, some past the edges, and
        // random corner sets, which snapping may leave convex or not.
        const int n = 3 + static_cast<int>(unit(random) * (shape % 2 ? 200 : 6));
        const float cx = unit(random) * 60 - 6, cy = unit(random) * 52 - 6, r = unit(random) * unit(random) * 40;
        std::vector<kit::detail::Fixed> corners;
        for (int i = 0; i < n; ++i) {
            const double angle = 2 * std::numbers::pi * i / n;
            const float x = shape % 3 ? cx + r * static_cast<float>(std::cos(angle)) : unit(random) * 48;
            const float y = shape % 3 ? cy + r * static_cast<float>(std::sin(angle)) : unit(random) * 40;
            corners.push_back(snap(x, y));
        }
        Frame spans(48, 40), fan(48, 40);
        Canvas a = spans.canvas(), b = fan.canvas();
        kit::detail::fillSnappedPolygon(a, corners.data(), n, half, true);
        kit::detail::fillTriangleFan(b, corners.data(), n, half, true);
        ASSERT_TRUE(spans == fan) << "shape " << shape << ", " << n << " corners\n"
                                  << spans.picture() << "\n" << fan.picture();
    }
}

// A circle reaching past all four edges: clipped, it must still cover every
// pixel exactly once (a pixel blended twice or missed shows in its value).
TEST(FillPolygon, StraddlingEveryEdgeCoversEachPixelOnce) {
    std::vector<float> xs, ys;
    for (const int n : {3, 4, 20, 100, 1000}) {
        Frame frame(33, 25);
        circle(16.3f, 12.7f, 200, n, xs, ys);
        fill(frame.canvas(), xs, ys, {255, 255, 255, 127}, true);
        for (int y = 0; y < 25; ++y) {
            for (int x = 0; x < 33; ++x) ASSERT_EQ(frame.at(x, y), 0x7F7F7Fu) << n << " corners, (" << x << ", " << y << ")";
        }
        EXPECT_TRUE(frame.guardsIntact());
    }
}

TEST(FillPolygon, RadiusZeroCoversNothing) {
    std::vector<float> xs, ys;
    for (const float centre : {10.f, 10.5f, 10.25f}) {
        Frame frame(20, 20);
        circle(centre, centre, 0, 100, xs, ys);
        fill(frame.canvas(), xs, ys, kWhite, false);
        EXPECT_EQ(frame.covered(), 0) << centre;
    }
}

// A negative radius turns the polygon half a turn and reverses nothing else.
TEST(FillPolygon, NegativeRadiusCoversWhatThePositiveOneCovers) {
    std::vector<float> xs, ys;
    for (const int n : {4, 20, 100}) {
        for (const float r : {3.f, 7.5f, 30.f, 250.f}) {
            Frame positive(64, 48), negative(64, 48);
            circle(32.5f, 24.5f, r, n, xs, ys);
            fill(positive.canvas(), xs, ys, kWhite, false);
            circle(32.5f, 24.5f, -r, n, xs, ys);
            fill(negative.canvas(), xs, ys, kWhite, false);
            EXPECT_GT(positive.covered(), 0);
            EXPECT_TRUE(positive == negative) << n << " corners, radius " << r << "\n"
                                              << positive.picture() << "\n" << negative.picture();
        }
    }
}

// Painted band by band, as threads would, the frame is the same, and no band
// writes outside its rows.
TEST(Bands, PaintingInBandsEqualsPaintingWhole) {
    std::vector<float> xs, ys;
    auto paint = [&](Canvas canvas) {
        kit::detail::clearCanvas(canvas, {10, 20, 30, 255});
        for (int i = 0; i < 40; ++i) {
            const float cx = static_cast<float>((i * 37) % 90) - 10.f, cy = static_cast<float>((i * 53) % 70) - 10.f;
            circle(cx, cy, static_cast<float>(i % 13) * 2.3f, i % 2 ? 100 : 7, xs, ys);
            fill(canvas, xs, ys, {static_cast<std::uint8_t>(i * 6), 200, 255, 127}, true);
            kit::detail::drawLine(canvas, cx, cy, 80.f - cx, 60.f - cy, {200, 200, 200, 255}, true);
        }
    };
    Frame whole(80, 60);
    paint(whole.canvas());
    const std::vector<std::vector<int>> cuts{{0, 60}, {0, 1, 59, 60}, {0, 7, 20, 21, 22, 60}, {-5, 30, 90}};
    for (const auto& cut : cuts) {
        Frame banded(80, 60, kGuard);
        for (std::size_t i = 0; i + 1 < cut.size(); ++i) paint(banded.canvas(cut[i], cut[i + 1]));
        EXPECT_TRUE(banded == whole) << cut.size() - 1 << " bands";
    }
    Frame band(80, 60, kGuard);
    paint(band.canvas(20, 30));
    for (int y = 0; y < 60; ++y) {
        const bool painted = band.at(0, y) != kGuard;
        EXPECT_EQ(painted, y >= 20 && y < 30) << "row " << y;
        for (int x = 0; x < 80; ++x) {
            if ((band.at(x, y) != kGuard) != painted) ADD_FAILURE() << "(" << x << ", " << y << ")";
        }
    }
}

// The pool paints every band of every frame once, whatever the height, and the
// frame is done when paint returns.
TEST(Bands, ThePoolPaintsEveryRowOnceAFrame) {
    for (const int bands : {1, 3, 8}) {
        kit::detail::BandPainter painter(bands);
        for (int frame = 0; frame < 300; ++frame) {
            const int height = 1 + (frame * 37) % 200;
            std::vector<std::atomic<int>> painted(static_cast<std::size_t>(height));
            painter.paint(height, [&](int first, int last) {
                ASSERT_LE(0, first);
                ASSERT_LE(first, last);
                ASSERT_LE(last, height);
                for (int row = first; row < last; ++row) painted[static_cast<std::size_t>(row)]++;
            });
            for (int row = 0; row < height; ++row) {
                ASSERT_EQ(painted[static_cast<std::size_t>(row)].load(), 1)
                    << bands << " bands, frame " << frame << " of height " << height << ", row " << row;
            }
        }
    }
}

// A blended pixel: each channel round(source × a / 255) + round(destination ×
// (255 - a) / 255), as llvmpipe blends an 8-bit frame buffer.
TEST(Blending, ExactValues) {
    struct Case {
        Colour8 colour;
        bool blend;
        std::uint32_t under, expected;
    };
    const Case cases[] = {
        // 200·127/255 = 99.6 → 100, 10·128/255 = 5.02 → 5; 49.8 → 50, 10.04 → 10; 24.9 → 25, 125.49 → 125.
        {{200, 100, 50, 127}, true, 0x0A14FA, 0x693C96},
        {{255, 255, 255, 127}, true, 0x000000, 0x7F7F7F},
        {{0, 0, 0, 127}, true, 0xFFFFFF, 0x808080},
        // 0 + 128·254/255 = 127.498 → 127; 0.996 → 1, + 254; 0.502 → 1, + 0.996 → 1.
        {{1, 254, 128, 1}, true, 0x80FF01, 0x7FFF02},
        {{9, 8, 7, 0}, true, 0x123456, 0x123456},       // alpha 0 leaves it
        {{9, 8, 7, 255}, true, 0x123456, 0x090807},     // alpha 255 replaces it
        {{200, 100, 50, 127}, false, 0x0A14FA, 0xC86432},  // blending off: the colour itself
    };
    for (const Case& c : cases) {
        for (const int width : {1, 8, 19}) {  // a lone pixel, one block, blocks and a tail
            Frame frame(width, 1, c.under);
            fill(frame.canvas(), {-1, 100, 100, -1}, {-1, -1, 2, 2}, c.colour, c.blend);
            for (int x = 0; x < width; ++x) {
                EXPECT_EQ(frame.at(x, 0), c.expected)
                    << std::hex << int{c.colour.r} << " " << int{c.colour.g} << " " << int{c.colour.b} << " a "
                    << int{c.colour.a} << " over " << c.under << ", pixel " << x << " of " << width;
            }
        }
    }
}

// A font of one glyph 'A', a 3 × 2 block, advancing 4.
BitmapFont blockFont() {
    BitmapFont font;
    for (std::int8_t dx = 0; dx < 3; ++dx) {
        for (std::int8_t dy = 0; dy < 2; ++dy) font.glyphs['A'].pixels.push_back({dx, dy});
    }
    font.glyphs['A'].advance = 4;
    font.lineHeight = 3;
    return font;
}

TEST(Text, GlyphsAreClippedAtEveryEdge) {
    const BitmapFont font = blockFont();
    struct Case {
        float x, y;
        const char* text;
        int expected;  // pixels inside the 10 × 6 canvas
    };
    const Case cases[] = {
        {1, 3, "A", 6},       // baseline y = 3: rows 1 and 2, columns 1..3
        {-2, 3, "AA", 1 * 2 + 3 * 2},  // the first glyph's two columns left of x = 0 are lost
        {8, 3, "A", 2 * 2},   // columns 10.. are lost
        {1, 1, "A", 3},       // row -1 is lost
        {1, 7, "A", 3},       // row 6 is lost
        {-50, -50, "AAAA", 0},
        {1, 3, "A\nA\nA", 6 + 6 + 0},  // the third line falls below the canvas
        // Too far to show, or no place at all: nothing, and nothing converted out of range.
        {1e10f, 3, "A", 0},
        {-1e10f, 3, "AAA", 0},
        {1, 1e10f, "A", 0},
        {1, -1e10f, "A", 0},
        {std::numeric_limits<float>::quiet_NaN(), 3, "A", 0},
        {1, std::numeric_limits<float>::infinity(), "A", 0},
    };
    for (const Case& c : cases) {
        Frame frame(10, 6);
        Canvas canvas = frame.canvas();
        kit::detail::drawText(canvas, font, c.text, c.x, c.y, kWhite);
        EXPECT_EQ(frame.covered(), c.expected) << c.x << ", " << c.y << " \"" << c.text << "\"\n" << frame.picture();
        EXPECT_TRUE(frame.guardsIntact());
    }
    Frame frame(10, 6);
    Canvas canvas = frame.canvas();
    kit::detail::drawText(canvas, font, "A", 1, 3, kWhite);
    for (int x = 1; x <= 3; ++x) EXPECT_EQ(frame.at(x, 1) & frame.at(x, 2), 0xFFFFFFu) << frame.picture();
}

}  // namespace
