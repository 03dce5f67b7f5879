// The kit's renderer against the plainest drawing OpenGL offers: the same random
// scenes, drawn both ways in the same window. The OpenGL renderer must leave the
// frame buffer identical byte for byte, whatever it does for speed. The software
// renderer must cover exactly the pixels OpenGL covers with every polygon, line
// and glyph, and blend within one unit.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "frame_difference.h"
#include "harness.h"
#include "kit/testing.h"
#include "random_scene.h"

namespace {

using scene::Recipe;
using scene::Scene;
using scene::Shape;
using scene::drawReference;
using scene::makeScene;

// The drawing state every scene starts from, in the kit.
void prepareKit(const Scene& scene) {
    render::resetToStartup();
    ofBackground(scene.background[0], scene.background[1], scene.background[2]);
    if (scene.recipe.blending) ofEnableAlphaBlending();
    ofSetCircleResolution(scene.recipe.resolution);
}

void drawThroughKit(const Scene& scene) {
    for (const Shape& s : scene.shapes) {
        ofSetColor(s.r, s.g, s.b, s.a);
        switch (s.kind) {
            case Shape::kCircle: ofCircle(s.x1, s.y1, s.x2); break;
            case Shape::kLine: ofLine(s.x1, s.y1, s.x2, s.y2); break;
            case Shape::kText: ofDrawBitmapString(s.text, s.x1, s.y1); break;
        }
    }
}

// The scene as plain OpenGL draws it, over a scribbled back buffer.
void paintReference(const Scene& scene, render::Frame& reference) {
    render::scribbleOpenGL();
    drawReference(scene, kit::testing::unitCircle(), scene.recipe.width, scene.recipe.height);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    reference = render::readBackOpenGL();
}

std::string describeDifferences(const render::Frame& kit, const render::Frame& reference) {
    std::ostringstream out;
    int differing = 0;
    for (int y = 0; y < kit.height; ++y) {
        for (int x = 0; x < kit.width; ++x) {
            const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(kit.width) +
                            static_cast<std::size_t>(x)) * 4;
            if (std::equal(kit.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                           kit.rgba.begin() + static_cast<std::ptrdiff_t>(i + 4),
                           reference.rgba.begin() + static_cast<std::ptrdiff_t>(i))) {
                continue;
            }
            if (differing++ < 10) {
                out << "  (" << x << ", " << y << ") kit rgba " << int{kit.rgba[i]} << ' '
                    << int{kit.rgba[i + 1]} << ' ' << int{kit.rgba[i + 2]} << ' ' << int{kit.rgba[i + 3]}
                    << ", reference " << int{reference.rgba[i]} << ' ' << int{reference.rgba[i + 1]}
                    << ' ' << int{reference.rgba[i + 2]} << ' ' << int{reference.rgba[i + 3]} << '\n';
            }
        }
    }
    return std::to_string(differing) + " pixels differ, top row first:\n" + out.str();
}

class Equality : public ::testing::TestWithParam<Recipe> {
protected:
    void TearDown() override { ASSERT_TRUE(render::resize(1024, 768)); }
};

TEST_P(Equality, KitRendererPaintsWhatPlainOpenGLPaints) {
    const Recipe& recipe = GetParam();
    ASSERT_TRUE(render::resize(recipe.width, recipe.height));
    const Scene scene = makeScene(recipe);

    prepareKit(scene);
    render::DrawingApp app([&] { drawThroughKit(scene); });
    const render::Frame kit = render::paint(app);

    render::Frame reference;
    ASSERT_NO_FATAL_FAILURE(paintReference(scene, reference));

    // The same scene again: nothing the renderer keeps from one frame, or from
    // plain GL drawing in between, may show in the next.
    const render::Frame again = render::paint(app);

    ASSERT_EQ(kit.width, recipe.width);
    ASSERT_EQ(kit.height, recipe.height);
    ASSERT_EQ(reference.rgba.size(), kit.rgba.size());
    if (render::softwareRendererInstalled()) {
        const render::FrameDifference d = render::compareWithReference(kit, reference, scene);
        std::cout << recipe.name << ": " << d.summary() << '\n';
        // Every polygon, line and glyph covers OpenGL's pixels, line ends
        // included; blending rounds within one unit, and with it off nothing
        // rounds at all.
        EXPECT_EQ(d.awayFromLines, 0) << d.summary() << '\n' << d.examples;
        EXPECT_EQ(d.atLineEnds, 0) << d.summary();
        EXPECT_EQ(d.alongLines, 0) << d.summary();
        if (!recipe.blending) {
            EXPECT_EQ(d.byOne, 0) << d.summary();
        }
        EXPECT_TRUE(again.rgba == kit.rgba) << "the second frame differs from the first";
    } else {
        EXPECT_TRUE(kit.rgba == reference.rgba) << describeDifferences(kit, reference);
        EXPECT_TRUE(again.rgba == reference.rgba) << "second frame: " << describeDifferences(again, reference);
    }

    // Two frames that show next to nothing would be equal for nothing.
    const render::Rgb background{scene.background[0], scene.background[1], scene.background[2]};
    std::set<int> colours;
    int painted = 0;
    for (int y = 0; y < kit.height; ++y) {
        for (int x = 0; x < kit.width; ++x) {
            const render::Rgb c = kit.at(x, y);
            if (c != background) ++painted;
            colours.insert((c.r << 16) | (c.g << 8) | c.b);
        }
    }
    EXPECT_GT(painted, kit.width * kit.height / 4);
    // A window of a few pixels may well end up under one shape.
    if (kit.width * kit.height >= 10000) {
        EXPECT_GT(colours.size(), 40u);
    }
}

// Resolutions: the sketch's 100, the kit's default 20, the smallest polygon, odd
// and even small ones whose edges meet pixel centres, and many thin slivers.
INSTANTIATE_TEST_SUITE_P(
    RandomScenes, Equality,
    ::testing::Values(Recipe{"sketch_resolution_a", 1, 600, 100, true, 1024, 768},
                      Recipe{"sketch_resolution_b", 2, 600, 100, true, 1024, 768},
                      Recipe{"many_shapes_one_frame", 3, 3000, 100, true, 1024, 768},
                      Recipe{"default_resolution", 4, 600, 20, true, 1024, 768},
                      Recipe{"triangles", 5, 600, 3, true, 1024, 768},
                      Recipe{"squares", 6, 600, 4, true, 1024, 768},
                      Recipe{"heptagons", 7, 600, 7, true, 1024, 768},
                      Recipe{"fine_polygons", 8, 300, 1000, true, 1024, 768},
                      Recipe{"blending_off", 9, 600, 100, false, 1024, 768},
                      Recipe{"small_odd_window", 10, 400, 100, true, 333, 257},
                      Recipe{"odd_window_triangles", 11, 400, 3, true, 333, 257},
                      Recipe{"tiny_window", 12, 200, 100, true, 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Where the extension loader failed, GLEW's entry points past OpenGL 1.1 stay
// null and the OpenGL renderer takes its plain roads: glDrawElements, a raster
// position moved by an empty bitmap, the default blend equation. Pixels stay
// the same, text half outside the window included.
class WithoutLoadedEntryPoints {
public:
    WithoutLoadedEntryPoints()
        : windowPos_(glWindowPos2f), drawRange_(glDrawRangeElements), blendEquation_(glBlendEquation) {
        glWindowPos2f = nullptr;
        glDrawRangeElements = nullptr;
        glBlendEquation = nullptr;
    }
    ~WithoutLoadedEntryPoints() {
        glWindowPos2f = windowPos_;
        glDrawRangeElements = drawRange_;
        glBlendEquation = blendEquation_;
    }
    WithoutLoadedEntryPoints(const WithoutLoadedEntryPoints&) = delete;
    WithoutLoadedEntryPoints& operator=(const WithoutLoadedEntryPoints&) = delete;

private:
    PFNGLWINDOWPOS2FPROC windowPos_;
    PFNGLDRAWRANGEELEMENTSPROC drawRange_;
    PFNGLBLENDEQUATIONPROC blendEquation_;
};

TEST(EqualityWithoutExtensions, OpenGLRendererPaintsWhatPlainOpenGLPaints) {
    if (render::softwareRendererInstalled()) GTEST_SKIP() << "the software renderer calls no OpenGL to draw";
    const Recipe recipe{"without_extensions", 13, 600, 100, true, 1024, 768};
    ASSERT_TRUE(render::resize(recipe.width, recipe.height));
    Scene scene = makeScene(recipe);
    // Text starting left of, right of, below and above the window, and inside it,
    // among the shapes and on top of them.
    const float textAt[][2] = {{-30.5f, 300}, {1000.25f, 400}, {40, 775}, {500, 3}, {200.75f, 500.5f}};
    for (const auto& [x, y] : textAt) {
        const auto middle = scene.shapes.begin() + static_cast<std::ptrdiff_t>(scene.shapes.size() / 2);
        const Shape text{Shape::kText, x, y, 0, 0, 250, 240, 10, 255, "Click to add circles"};
        scene.shapes.insert(middle, text);
        scene.shapes.push_back(text);
    }

    render::Frame kit;
    {
        const WithoutLoadedEntryPoints plain;
        prepareKit(scene);
        render::DrawingApp app([&] { drawThroughKit(scene); });
        kit = render::paint(app);
    }
    render::Frame reference;
    ASSERT_NO_FATAL_FAILURE(paintReference(scene, reference));
    EXPECT_TRUE(kit.rgba == reference.rgba) << describeDifferences(kit, reference);
}

// The software renderer leaves a frame like the last one as it is (a still
// picture: the help text alone), and paints any that differs in the least.
TEST(StillFrames, AFrameLikeTheLastIsLeftAsItIsAndAnyChangeIsPainted) {
    if (!render::softwareRendererInstalled()) GTEST_SKIP() << "the OpenGL renderer paints every frame";
    ASSERT_TRUE(render::resize(1024, 768));
    const Scene still = makeScene(Recipe{"still", 14, 300, 100, true, 1024, 768});
    const auto circle = std::find_if(still.shapes.begin(), still.shapes.end(),
                                     [](const Shape& s) { return s.kind == Shape::kCircle; }) - still.shapes.begin();
    const auto text = std::find_if(still.shapes.begin(), still.shapes.end(),
                                   [](const Shape& s) { return s.kind == Shape::kText; }) - still.shapes.begin();
    ASSERT_LT(static_cast<std::size_t>(text), still.shapes.size()) << "the scene has no text";

    prepareKit(still);
    render::DrawingApp app([&] { drawThroughKit(still); });
    render::paint(app);
    ASSERT_TRUE(render::scribbleUnseen());
    const render::Frame left = render::repaint(app);
    const render::Rgb scribbled = left.at(0, 0);
    int repainted = 0;
    for (int y = 0; y < left.height; ++y) {
        for (int x = 0; x < left.width; ++x) repainted += left.at(x, y) != scribbled;
    }
    EXPECT_EQ(repainted, 0) << "the same frame was painted again";

    struct Change {
        const char* name;
        std::function<void(Scene&)> apply;
    };
    const Change changes[] = {
        {"a circle moved right by a 256th of a pixel", [&](Scene& s) { s.shapes[circle].x1 += 1 / 256.f; }},
        {"a circle moved down by a 256th of a pixel", [&](Scene& s) { s.shapes[circle].y1 += 1 / 256.f; }},
        {"a colour one unit redder", [&](Scene& s) { s.shapes[circle].r = (s.shapes[circle].r + 1) % 256; }},
        {"other text", [&](Scene& s) { s.shapes[text].text = "other text"; }},
        {"the last shape gone", [](Scene& s) { s.shapes.pop_back(); }},
        {"another background", [](Scene& s) { s.background[1] = (s.background[1] + 1) % 256; }},
        {"blending off", [](Scene& s) { s.recipe.blending = false; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        Scene changed = still;
        change.apply(changed);
        prepareKit(still);
        render::paint(app);
        prepareKit(changed);
        render::DrawingApp next([&] { drawThroughKit(changed); });
        ASSERT_TRUE(render::scribbleUnseen());
        const render::Frame painted = render::repaint(next);
        const render::Frame expected = render::paint(next);
        EXPECT_TRUE(painted.rgba == expected.rgba) << describeDifferences(painted, expected);
    }
}

}  // namespace
