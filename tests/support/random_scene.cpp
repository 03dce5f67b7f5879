/*
 * Turns a recipe into a repeatable list of shapes and draws such a list with immediate-mode
 * OpenGL. makeScene feeds the recipe's seed to a Dice and rolls kind, position, size and colour
 * from that single stream, so adding, dropping or reordering a roll changes everything after it.
 * drawReference then walks the shapes in list order, which decides what lies on top. It needs a
 * current OpenGL context, whereas makeScene touches no OpenGL at all.
 */
#include "random_scene.h"

#include <GL/glew.h>
#include <GL/freeglut.h>

#include <cmath>
#include <random>

namespace scene {

void PrintTo(const Recipe& recipe, std::ostream* out) { *out << recipe.name; }

namespace {

// Every number comes from mt19937, whose output the standard fixes, through
// arithmetic of our own, so a seed gives the same scene with any library.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    // Keeps the top 24 bits, which a float holds exactly, so the result is at least 0 and stays
    // below 1. All 32 bits could round up to 1.
    float unit() { return static_cast<float>(engine_() >> 8) * 0x1p-24f; }
    float between(float lo, float hi) { return lo + (hi - lo) * unit(); }
    int between(int lo, int hi) {
        // Both ends are included, so hi must not be below lo: between(0, 2) takes the remainder by
        // 3 and yields 0, 1 or 2.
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
        // About one coordinate in twelve may lie up to 3000 pixels outside the window, to exercise
        // clipping; the rest stay within 150 pixels of it.
        return snapped(chance(0.08f) ? between(-3000.f, e + 3000.f) : between(-150.f, e + 150.f));
    }
    // Mostly displayable, sometimes far outside 0..255 as circles placed outside
    // the window get them.
    int component() { return chance(0.75f) ? between(0, 255) : between(-400, 700); }
    int alpha() {
        if (chance(0.4f)) return 255;
        // Rolled only when the first chance fails, so about 30% of alphas are 127 and another 30%
        // come from the wide range, which passes both 0 and 255.
        if (chance(0.5f)) return 127;
        return between(-60, 320);
    }
    float radius() {
        if (chance(0.04f)) return 0;
        // A negative radius does not make the circle vanish: each corner lands on the opposite
        // side of the centre.
        if (chance(0.04f)) return between(-60.f, 0.f);
        if (chance(0.1f)) return snapped(between(80.f, 1000.f));
        return snapped(between(0.2f, 80.f));
    }

private:
    std::mt19937 engine_;
};

}  // namespace

Scene makeScene(const Recipe& recipe) {
    static const char* const texts[] = {"Click to add circles, press backspace to delete.",
                                        "Wg|pq_j", "0123456789 ~!@#$%^&*()"};
    Dice dice(recipe.seed);
    // Braced initialisers are evaluated left to right, which fixes the order of the rolls here and
    // in the shapes below. As plain function arguments they could be rolled in a different order
    // by each compiler.
    Scene scene{recipe, {dice.between(0, 60), dice.between(0, 60), dice.between(0, 60)}, {}};
    // A halo and its body are added together, so a scene can end up one shape over the recipe's
    // count.
    while (static_cast<int>(scene.shapes.size()) < recipe.shapes) {
        // The thresholds are cumulative: 35% halo and body pairs, 45% single circles, 19% lines
        // and 1% text.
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
            // Some lines shrink to a point, and others become exactly horizontal or vertical.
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

namespace {

// A component as glColor4f receives it.
float fraction(int component) { return static_cast<float>(component) / 255.f; }

}  // namespace

void drawReference(const Scene& scene, const ofUnitCircle& unit, int width, int height) {
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    // The attribute stack does not hold matrices, so both are pushed separately and popped at the
    // end.
    glPushMatrix();
    glLoadIdentity();
    // Bottom is height and top is 0, so y grows downwards and one unit is one pixel.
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

}  // namespace scene
