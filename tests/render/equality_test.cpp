// The kit's batched OpenGL renderer against the plainest drawing OpenGL offers:
// the same random scenes, drawn both ways in the same context, must leave the
// frame buffer identical byte for byte. Whatever the renderer does for speed, it
// may not change a single pixel.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness.h"
#include "kit/testing.h"

namespace {

struct Shape {
    enum Kind { kCircle, kLine, kText } kind;
    float x1, y1, x2, y2;  // a circle's centre and radius are x1, y1, x2
    int r, g, b, a;
    const char* text;
};

struct Recipe {
    const char* name;
    std::uint32_t seed;
    int shapes;
    int resolution;
    bool blending;
    int width, height;
};

void PrintTo(const Recipe& recipe, std::ostream* out) { *out << recipe.name; }

struct Scene {
    Recipe recipe;
    int background[3];
    std::vector<Shape> shapes;
};

// Every number comes from mt19937, whose output the standard fixes, through
// arithmetic of our own, so a seed gives the same scene with any library.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    float unit() { return static_cast<float>(engine_() >> 8) * 0x1p-24f; }
    float between(float lo, float hi) { return lo + (hi - lo) * unit(); }
    int between(int lo, int hi) {
        return lo + static_cast<int>(engine_() % static_cast<std::uint32_t>(hi - lo + 1));
    }
    bool chance(float p) { return unit() < p; }

    // Whole and half pixels put corners and ends exactly on pixel edges and centres,
    // where rasterisation rules decide ties.
    float snapped(float v) {
        if (chance(0.2f)) return std::round(v);
        if (chance(0.1f)) return std::floor(v) + 0.5f;
        return v;
    }
    float coordinate(int extent) {
        const float e = static_cast<float>(extent);
        return snapped(chance(0.08f) ? between(-3000.f, e + 3000.f) : between(-150.f, e + 150.f));
    }
    // Mostly displayable, sometimes far outside 0..255 as circles placed outside
    // the window get them.
    int component() { return chance(0.75f) ? between(0, 255) : between(-400, 700); }
    int alpha() {
        if (chance(0.4f)) return 255;
        if (chance(0.5f)) return 127;
        return between(-60, 320);
    }
    float radius() {
        if (chance(0.04f)) return 0;
        if (chance(0.04f)) return between(-60.f, 0.f);
        if (chance(0.1f)) return snapped(between(80.f, 700.f));
        return snapped(between(0.2f, 80.f));
    }

private:
    std::mt19937 engine_;
};

Scene makeScene(const Recipe& recipe) {
    static const char* const texts[] = {"Click to add circles, press backspace to delete.",
                                        "Wg|pq_j", "0123456789 ~!@#$%^&*()"};
    Dice dice(recipe.seed);
    Scene scene{recipe, {dice.between(0, 60), dice.between(0, 60), dice.between(0, 60)}, {}};
    while (static_cast<int>(scene.shapes.size()) < recipe.shapes) {
        const float pick = dice.unit();
        if (pick < 0.35f) {
            // As the sketch draws a circle: halo at alpha 127, then the body over it.
            const float x = dice.coordinate(recipe.width), y = dice.coordinate(recipe.height);
            const int r = dice.component(), g = dice.component();
            scene.shapes.push_back({Shape::kCircle, x, y, dice.snapped(dice.between(0.f, 60.f)), 0,
                                    r, g, 255, 127, nullptr});
            scene.shapes.push_back({Shape::kCircle, x, y, 30, 0, r, g, 255, 255, nullptr});
        } else if (pick < 0.8f) {
            scene.shapes.push_back({Shape::kCircle, dice.coordinate(recipe.width),
                                    dice.coordinate(recipe.height), dice.radius(), 0, dice.component(),
                                    dice.component(), dice.component(), dice.alpha(), nullptr});
        } else if (pick < 0.99f) {
            Shape line{Shape::kLine, dice.coordinate(recipe.width), dice.coordinate(recipe.height),
                       dice.coordinate(recipe.width), dice.coordinate(recipe.height), dice.component(),
                       dice.component(), dice.component(), dice.alpha(), nullptr};
            if (dice.chance(0.1f)) line.x2 = line.x1, line.y2 = line.y1;
            if (dice.chance(0.1f)) line.y2 = line.y1;
            if (dice.chance(0.1f)) line.x2 = line.x1;
            scene.shapes.push_back(line);
        } else {
            // Text breaks the renderer's batches; what comes after must still lie on top.
            scene.shapes.push_back({Shape::kText, dice.between(-40.f, static_cast<float>(recipe.width)),
                                    dice.between(0.f, static_cast<float>(recipe.height) + 20), 0, 0,
                                    dice.component(), dice.component(), dice.component(), 255,
                                    texts[dice.between(0, 2)]});
        }
    }
    return scene;
}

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

float fraction(int component) { return static_cast<float>(component) / 255.f; }

// Immediate mode, one shape at a time, every state set here and put back after.
void drawReference(const Scene& scene, const ofUnitCircle& unit, int width, int height) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glClearColor(fraction(scene.background[0]), fraction(scene.background[1]),
                 fraction(scene.background[2]), 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (scene.recipe.blending) {
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    for (const Shape& s : scene.shapes) {
        glColor4f(fraction(s.r), fraction(s.g), fraction(s.b), fraction(s.a));
        switch (s.kind) {
            case Shape::kCircle:
                glBegin(GL_TRIANGLE_FAN);
                for (std::size_t i = 0; i < unit.xs.size(); ++i) {
                    glVertex2f(s.x1 + s.x2 * unit.xs[i], s.y1 + s.x2 * unit.ys[i]);
                }
                glEnd();
                break;
            case Shape::kLine:
                glBegin(GL_LINES);
                glVertex2f(s.x1, s.y1);
                glVertex2f(s.x2, s.y2);
                glEnd();
                break;
            case Shape::kText:
                // GLUT's 8 × 13 font, first cell's left edge at x, baseline at y.
                glWindowPos2f(s.x1, static_cast<float>(height) - s.y1);
                glutBitmapString(GLUT_BITMAP_8_BY_13, reinterpret_cast<const unsigned char*>(s.text));
                break;
        }
    }
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glPopAttrib();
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

TEST_P(Equality, KitRendererPaintsExactlyWhatPlainOpenGLPaints) {
    const Recipe& recipe = GetParam();
    ASSERT_TRUE(render::resize(recipe.width, recipe.height));
    const Scene scene = makeScene(recipe);

    prepareKit(scene);
    render::DrawingApp app([&] { drawThroughKit(scene); });
    const render::Frame kit = render::paint(app);

    render::scribble();
    drawReference(scene, kit::testing::unitCircle(), recipe.width, recipe.height);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const render::Frame reference = render::readBack();

    // The same scene again: nothing the renderer keeps from one frame, or from
    // plain GL drawing in between, may show in the next.
    const render::Frame again = render::paint(app);

    ASSERT_EQ(kit.width, recipe.width);
    ASSERT_EQ(kit.height, recipe.height);
    ASSERT_EQ(reference.rgba.size(), kit.rgba.size());
    EXPECT_TRUE(kit.rgba == reference.rgba) << describeDifferences(kit, reference);
    EXPECT_TRUE(again.rgba == reference.rgba) << "second frame: " << describeDifferences(again, reference);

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
    EXPECT_GT(colours.size(), 40u);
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
                      Recipe{"small_odd_window", 10, 400, 100, true, 333, 257}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
