/*
 * Compares two frames pixel by pixel and puts each mismatch into exactly one of four counts. The
 * scene's lines are first drawn alone into a mask, which is widened by one pixel on every side.
 * Differences of one unit are taken out before that mask is consulted, and only what falls inside
 * it is then tested against the lines' ends.
 */
#include "frame_difference.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

#include "software/raster.h"

namespace render {

namespace {

// Pixels within one of where a 1-pixel line of the scene lies: where OpenGL's
// line may lie too.
std::vector<bool> nearLines(const scene::Scene& scene) {
    const int w = scene.recipe.width, h = scene.recipe.height;
    std::vector<std::uint32_t> mask(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
    kit::detail::Canvas canvas{mask.data(), w, h, 0, h};
    for (const scene::Shape& s : scene.shapes) {
        // Blue 1 is enough: the mask is only ever tested for nonzero.
        if (s.kind == scene::Shape::kLine) kit::detail::drawLine(canvas, s.x1, s.y1, s.x2, s.y2, {0, 0, 1, 255}, false);
    }
    std::vector<bool> near(mask.size(), false);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool any = false;
            for (int dy = -1; dy <= 1 && !any; ++dy) {
                for (int dx = -1; dx <= 1 && !any; ++dx) {
                    const int u = x + dx, v = y + dy;
                    // The bounds checks come before the lookup, so border pixels never index
                    // outside the mask.
                    any = u >= 0 && v >= 0 && u < w && v < h && mask[static_cast<std::size_t>(v * w + u)] != 0;
                }
            }
            near[static_cast<std::size_t>(y * w + x)] = any;
        }
    }
    return near;
}

// Measures from the pixel's centre to the ends of every line, not just the nearest one. For an end
// at (10, 10), pixel (11, 10) is about 1.58 away and counts; pixel (11, 11), about 2.12 away, does
// not.
bool nearLineEnd(const scene::Scene& scene, int x, int y) {
    const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
    for (const scene::Shape& s : scene.shapes) {
        if (s.kind != scene::Shape::kLine) continue;
        if (std::hypot(cx - s.x1, cy - s.y1) < 2.f || std::hypot(cx - s.x2, cy - s.y2) < 2.f) return true;
    }
    return false;
}

}  // namespace

std::string FrameDifference::summary() const {
    return std::to_string(byOne) + " pixels differ by 1; by more, " + std::to_string(awayFromLines) +
           " away from lines, and near " + std::to_string(lines) + " lines " + std::to_string(atLineEnds) +
           " at their ends, " + std::to_string(alongLines) + " along them";
}

// Both frames must have the scene's size: the mask is indexed with the frame's width, and neither
// lookup checks bounds.
FrameDifference compareWithReference(const Frame& frame, const Frame& reference, const scene::Scene& scene) {
    FrameDifference d;
    for (const scene::Shape& s : scene.shapes) d.lines += s.kind == scene::Shape::kLine;
    const std::vector<bool> near = nearLines(scene);
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const Rgb ours = frame.at(x, y), theirs = reference.at(x, y);
            if (ours == theirs) continue;
            // Qualified because the local mask hides the function of the same name.
            if (render::near(ours, theirs, 1)) {
                ++d.byOne;
                continue;
            }
            if (near[static_cast<std::size_t>(y * frame.width + x)]) {
                (nearLineEnd(scene, x, y) ? d.atLineEnds : d.alongLines)++;
                continue;
            }
            // Every such pixel is counted, but only the first five are described.
            if (d.awayFromLines++ < 5) {
                std::ostringstream example;
                example << "  (" << x << ", " << y << ") " << ours << ", OpenGL " << theirs << '\n';
                d.examples += example.str();
            }
        }
    }
    return d;
}

}  // namespace render
