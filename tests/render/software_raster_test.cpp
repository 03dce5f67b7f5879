// The software renderer's drawing core against real llvmpipe output: random
// scenes drawn once through plain OpenGL and once into a canvas in memory. Shapes
// and text must leave exactly the same pixels; lines may differ at their ends
// (and, rarely, where llvmpipe's own line setup rounds differently).
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "harness.h"
#include "kit/testing.h"
#include "random_scene.h"
#include "software/raster.h"

namespace {

using kit::detail::Canvas;
using kit::detail::Colour8;
using scene::Recipe;
using scene::Scene;
using scene::Shape;

// Clamps before scaling, because makeScene produces components from -400 to 700: -400 becomes 0,
// 700 becomes 255, and 127 comes back as 127.
std::uint8_t toByte(int component) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(scene::fraction(component), 0.f, 1.f) * 255.f));
}
Colour8 colourOf(const Shape& s) { return {toByte(s.r), toByte(s.g), toByte(s.b), toByte(s.a)}; }

const kit::detail::BitmapFont& font() {
    // Captured on the first call and kept for the rest of the process, so later cases reuse the
    // same glyphs whatever size the window has by then.
    static const kit::detail::BitmapFont captured = kit::detail::captureBitmapFont();
    return captured;
}

// The scene as the software renderer will paint it, into rows [first, last).
void paint(const Scene& scene, const ofUnitCircle& unit, std::vector<std::uint32_t>& pixels, int first,
           int last) {
    const int w = scene.recipe.width, h = scene.recipe.height;
    // The canvas describes the full frame and only the row range is narrowed, so shapes keep their
    // whole-frame coordinates in each band.
    Canvas canvas{pixels.data(), w, h, first, last};
    kit::detail::clearCanvas(canvas, {toByte(scene.background[0]), toByte(scene.background[1]),
                                      toByte(scene.background[2]), 255});
    std::vector<float> xs(unit.xs.size()), ys(unit.ys.size());
    for (const Shape& s : scene.shapes) {
        switch (s.kind) {
            case Shape::kCircle:
                // Fewer than three corners enclose no area. The break leaves the switch, and the
                // loop goes on to the next shape.
                if (unit.resolution < 3) break;
                for (std::size_t i = 0; i < unit.xs.size(); ++i) {
                    // Keep this the same float expression as the vertices in drawReference: a
                    // different grouping could round a corner across a pixel centre and spoil the
                    // exact match.
                    xs[i] = s.x1 + s.x2 * unit.xs[i];
                    ys[i] = s.y1 + s.x2 * unit.ys[i];
                }
                // The corner count is the resolution, not the table's length: at resolution 100
                // the table holds 101 entries, and the last one is left out here.
                kit::detail::fillPolygon(canvas, xs.data(), ys.data(), unit.resolution, colourOf(s),
                                         scene.recipe.blending);
                break;
            case Shape::kLine:
                kit::detail::drawLine(canvas, s.x1, s.y1, s.x2, s.y2, colourOf(s), scene.recipe.blending);
                break;
            // Text takes no blending flag. makeScene gives it alpha 255, at which blending
            // replaces the pixel anyway.
            case Shape::kText: kit::detail::drawText(canvas, font(), s.text, s.x1, s.y1, colourOf(s)); break;
        }
    }
}

// Pixels within one of where this core draws some line: where llvmpipe's line
// may lie too.
std::vector<bool> nearLines(const Scene& scene) {
    const int w = scene.recipe.width, h = scene.recipe.height;
    std::vector<std::uint32_t> mask(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    Canvas canvas{mask.data(), w, h, 0, h};
    for (const Shape& s : scene.shapes) {
        // Drawn in blue 1 with blending off, so that a line marks the zeroed mask even where its
        // own colour is black or its alpha is 0.
        if (s.kind == Shape::kLine) kit::detail::drawLine(canvas, s.x1, s.y1, s.x2, s.y2, {0, 0, 1, 255}, false);
    }
    std::vector<bool> near(mask.size(), false);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool any = false;
            for (int dy = -1; dy <= 1 && !any; ++dy) {
                for (int dx = -1; dx <= 1 && !any; ++dx) {
                    const int u = x + dx, v = y + dy;
                    // The bounds are tested before the mask is indexed, so at the frame's rim the
                    // neighbourhood merely shrinks: for x = 0 the column u = -1 is passed over.
                    any = u >= 0 && v >= 0 && u < w && v < h && mask[static_cast<std::size_t>(v * w + u)] != 0;
                }
            }
            near[static_cast<std::size_t>(y * w + x)] = any;
        }
    }
    return near;
}

bool nearLineEnd(const Scene& scene, int x, int y) {
    // Distances run from the pixel's centre. For a line end at (10, 10), pixel (11, 10) is about
    // 1.58 away and counts as near, while pixel (11, 11) is about 2.12 away and does not.
    const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
    for (const Shape& s : scene.shapes) {
        if (s.kind != Shape::kLine) continue;
        if (std::hypot(cx - s.x1, cy - s.y1) < 2.f || std::hypot(cx - s.x2, cy - s.y2) < 2.f) return true;
    }
    return false;
}

class SoftwareRaster : public ::testing::TestWithParam<Recipe> {
protected:
    // The cases resize a window that outlives them, so each one puts the 1024 by 768 size back for
    // whatever runs next.
    void TearDown() override { ASSERT_TRUE(render::resize(1024, 768)); }
};

TEST_P(SoftwareRaster, PaintsWhatLlvmpipePaints) {
    const Recipe& recipe = GetParam();
    font();  // captured in the big window, before any resize
    ASSERT_TRUE(render::resize(recipe.width, recipe.height));
    const Scene scene = scene::makeScene(recipe);
    render::resetToStartup();
    ofSetCircleResolution(recipe.resolution);
    // Both painters take their corners from this one table, so a differing pixel comes from
    // rasterising and not from the circle's shape.
    const ofUnitCircle& unit = kit::testing::unitCircle();

    render::scribble();
    scene::drawReference(scene, unit, recipe.width, recipe.height);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const render::Frame reference = render::readBack();
    ASSERT_EQ(reference.width, recipe.width);

    const auto size = static_cast<std::size_t>(recipe.width) * static_cast<std::size_t>(recipe.height);
    // The fill exposes pixels that paint leaves untouched: its upper half, 0xDEAD, is far above
    // 255 and cannot equal a red value read back.
    std::vector<std::uint32_t> whole(size, 0xDEADBEEF);
    paint(scene, unit, whole, 0, recipe.height);

    // Band by band, as several threads would paint it: the same frame.
    std::vector<std::uint32_t> banded(size, 0xDEADBEEF);
    // For 768 rows the cuts are 0, 109, 256, 257 and 768, which includes a band of a single row.
    // For 3 rows they are 0, 0, 1, 2 and 3, so the first band is empty.
    const int cuts[] = {0, recipe.height / 7, recipe.height / 3, recipe.height / 3 + 1, recipe.height};
    for (int i = 0; i + 1 < 5; ++i) paint(scene, unit, banded, cuts[i], cuts[i + 1]);
    EXPECT_TRUE(banded == whole) << "painting in bands changed the frame";

    const std::vector<bool> near = nearLines(scene);
    int elsewhere = 0, atEnds = 0, alongLines = 0, offByOne = 0, lines = 0;
    for (const Shape& s : scene.shapes) lines += s.kind == Shape::kLine;
    std::string examples;
    for (int y = 0; y < recipe.height; ++y) {
        for (int x = 0; x < recipe.width; ++x) {
            const std::uint32_t p = whole[static_cast<std::size_t>(y * recipe.width + x)];
            // Red is taken without a mask, so a pixel matches only if its top byte is zero.
            const render::Rgb ours{static_cast<int>(p >> 16), static_cast<int>((p >> 8) & 255),
                                   static_cast<int>(p & 255)};
            const render::Rgb theirs = reference.at(x, y);
            if (ours == theirs) continue;
            // Differences near a line are counted apart and never reach the exact check, even when
            // a circle or text also covers that pixel.
            if (near[static_cast<std::size_t>(y * recipe.width + x)]) {
                (nearLineEnd(scene, x, y) ? atEnds : alongLines)++;
                continue;
            }
            if (render::near(ours, theirs, 1)) ++offByOne;
            // Each difference is counted, but only the first five positions are kept for the
            // failure message. Those off by one are included and fail the test too.
            if (elsewhere++ < 5) {
                examples += "  (" + std::to_string(x) + ", " + std::to_string(y) + ")\n";
            }
        }
    }
    std::cout << recipe.name << ": " << scene.shapes.size() << " shapes, " << lines << " lines; away from lines "
              << elsewhere << " pixels differ (" << offByOne << " by 1); near lines " << atEnds
              << " at ends, " << alongLines << " along them\n";
    EXPECT_EQ(elsewhere, 0) << examples;
    // llvmpipe's line setup rounds some ties its own way; allow one in 20 lines.
    EXPECT_LE(alongLines, lines / 20) << "line pixels differ away from the ends";

    // A frame that shows next to nothing would be equal for nothing.
    int painted = 0;
    // The top-left pixel stands for the background whatever was drawn over it, so this counts the
    // pixels that differ from that corner.
    const std::uint32_t background = whole[0];
    for (const auto p : whole) painted += p != background;
    // Leaves out the 3 by 3 window, whose nine pixels are too few for a share to mean anything. At
    // 1024 by 768 more than 78643 pixels must differ.
    if (size > 100) {
        EXPECT_GT(painted, static_cast<int>(size) / 10);
    }
}

// The fields are name, seed, shape count, circle resolution, blending, width and height. The name
// also becomes the test's suffix, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    RandomScenes, SoftwareRaster,
    ::testing::Values(Recipe{"sketch_resolution_a", 11, 600, 100, true, 1024, 768},
                      Recipe{"sketch_resolution_b", 12, 600, 100, true, 1024, 768},
                      Recipe{"many_shapes", 13, 3000, 100, true, 1024, 768},
                      Recipe{"default_resolution", 14, 600, 20, true, 1024, 768},
                      Recipe{"triangles", 15, 600, 3, true, 1024, 768},
                      Recipe{"squares", 16, 600, 4, true, 1024, 768},
                      Recipe{"heptagons", 17, 600, 7, true, 1024, 768},
                      Recipe{"fine_polygons", 18, 300, 1000, true, 1024, 768},
                      Recipe{"blending_off", 19, 600, 100, false, 1024, 768},
                      Recipe{"small_odd_window", 20, 400, 100, true, 333, 257},
                      Recipe{"odd_window_triangles", 21, 400, 3, true, 333, 257},
                      Recipe{"tiny_window", 22, 200, 100, true, 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
