// Not a benchmark: a guard that the kit's OpenGL renderer paints exactly the
// pixels of a naive immediate-mode painter (a polygon per circle, one glBegin per
// shape, colours as floats), on random scenes and on the sketch's own kind of
// scene. For speed the renderer batches, reorders under a depth test,
// triangulates as it likes and leaves out triangles and circles that show nothing;
// any of that going wrong shows here as a differing byte. Exit status 0 when all
// match; bench/measure.sh measures nothing otherwise.
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "gl_renderer.h"
#include "gl_window.h"
#include "kit/testing.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Circle {
    float x, y, radius;
    ofFloatColor color;
    int resolution;
};
struct Line {
    float x1, y1, x2, y2;
    ofFloatColor color;
};
struct Text {
    const char* text;
    float x, y;
    ofFloatColor color;
};
struct Blending {
    bool on;
};
using Shape = std::variant<Circle, Line, Text, Blending>;

struct Scene {
    ofFloatColor background;
    bool blending = true;
    std::vector<Shape> shapes;
};

ofFloatColor byteColor(int r, int g, int b, int a) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

// The kit's unit circles, built by the kit itself for each resolution used.
const ofUnitCircle& unitCircle(int resolution) {
    static std::vector<std::unique_ptr<ofUnitCircle>> cache(512);
    auto& slot = cache.at(static_cast<std::size_t>(resolution));
    if (!slot) {
        ofSetCircleResolution(resolution);
        slot = std::make_unique<ofUnitCircle>(kit::testing::unitCircle());
    }
    return *slot;
}

void paintWithRenderer(ofBaseRenderer& renderer, const Scene& scene) {
    renderer.setAlphaBlending(scene.blending);
    renderer.beginFrame(kWidth, kHeight, scene.background);
    for (const Shape& shape : scene.shapes) {
        if (auto* c = std::get_if<Circle>(&shape)) {
            renderer.drawCircle(c->x, c->y, c->radius, c->color, unitCircle(c->resolution));
        } else if (auto* l = std::get_if<Line>(&shape)) {
            renderer.drawLine(l->x1, l->y1, l->x2, l->y2, l->color);
        } else if (auto* t = std::get_if<Text>(&shape)) {
            renderer.drawBitmapString(t->text, t->x, t->y, t->color);
        } else if (auto* b = std::get_if<Blending>(&shape)) {
            renderer.setAlphaBlending(b->on);
        }
    }
    renderer.endFrame();
}

void referenceBlending(bool on) {
    if (on) {
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

void paintReference(const Scene& scene) {
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(scene.background.r, scene.background.g, scene.background.b, scene.background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    referenceBlending(scene.blending);
    for (const Shape& shape : scene.shapes) {
        if (auto* c = std::get_if<Circle>(&shape)) {
            const ofUnitCircle& unit = unitCircle(c->resolution);
            glColor4f(c->color.r, c->color.g, c->color.b, c->color.a);
            glBegin(GL_POLYGON);
            for (int i = 0; i < unit.resolution; ++i) {
                glVertex2f(c->x + c->radius * unit.xs[static_cast<std::size_t>(i)],
                           c->y + c->radius * unit.ys[static_cast<std::size_t>(i)]);
            }
            glEnd();
        } else if (auto* l = std::get_if<Line>(&shape)) {
            glColor4f(l->color.r, l->color.g, l->color.b, l->color.a);
            glBegin(GL_LINES);
            glVertex2f(l->x1, l->y1);
            glVertex2f(l->x2, l->y2);
            glEnd();
        } else if (auto* t = std::get_if<Text>(&shape)) {
            glColor4f(t->color.r, t->color.g, t->color.b, t->color.a);
            glWindowPos2f(t->x, static_cast<float>(kHeight) - t->y);
            glutBitmapString(GLUT_BITMAP_8_BY_13, reinterpret_cast<const unsigned char*>(t->text));
        } else if (auto* b = std::get_if<Blending>(&shape)) {
            referenceBlending(b->on);
        }
    }
    glFinish();
}

std::vector<unsigned char> readBack() {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// The sketch's frame: per circle a translucent halo, an opaque body, a grey line
// to the previous circle; then the help text.
Scene sketchScene(std::mt19937& random, int circles) {
    std::uniform_real_distribution<float> x(-40, kWidth + 40), y(-40, kHeight + 40);
    std::uniform_real_distribution<float> pulse(0, 60), hair(-0.1f, 0.1f);
    Scene scene{byteColor(0, 0, 0, 255), true, {}};
    float lastX = 0, lastY = 0;
    for (int i = 0; i < circles; ++i) {
        const float cx = x(random), cy = y(random);
        const int red = static_cast<int>(cy / kHeight * 255), green = static_cast<int>(cx / kWidth * 255);
        // Halos as the sketch's pulse makes them, some within a hair of the body.
        const float halo = i % 4 == 0 ? 30 + hair(random) : pulse(random);
        scene.shapes.push_back(Circle{cx, cy, halo, byteColor(red, green, 255, 127), 100});
        scene.shapes.push_back(Circle{cx, cy, 30, byteColor(red, green, 255, 255), 100});
        if (i > 0) scene.shapes.push_back(Line{cx, cy, lastX, lastY, byteColor(200, 200, 200, 255)});
        lastX = cx, lastY = cy;
    }
    scene.shapes.push_back(Text{"Click to add circles, press backspace to delete.", 20, kHeight - 20.f,
                                byteColor(200, 200, 200, 255)});
    return scene;
}

// Anything the renderer interface allows: any colour, alpha, size and resolution,
// shapes off-screen, text mid-frame, blending switched within a frame.
Scene randomScene(std::mt19937& random) {
    std::uniform_int_distribution<int> component(0, 255), wild(-300, 600), count(0, 400), kind(0, 99);
    std::uniform_int_distribution<int> resolution(1, 120);
    std::uniform_real_distribution<float> x(-200, kWidth + 200), y(-200, kHeight + 200), radius(0, 150);
    std::uniform_real_distribution<float> unit(-0.25f, 1.25f), tiny(0, 4), huge(5000, 20000);
    auto color = [&] {
        const int pick = kind(random);
        const int alpha = pick < 40 ? 255 : pick < 70 ? 127 : pick < 90 ? component(random) : wild(random);
        // Components outside 0..255 come from circles placed outside the window.
        const int odd = kind(random);
        if (odd < 10) return byteColor(wild(random), wild(random), component(random), alpha);
        // The interface takes any float; its conversion to bytes must be OpenGL's.
        if (odd < 20) return ofFloatColor{unit(random), unit(random), unit(random), unit(random)};
        return byteColor(component(random), component(random), component(random), alpha);
    };
    Scene scene{byteColor(component(random), component(random), component(random), component(random)),
                kind(random) < 80, {}};
    const int shapes = count(random);
    for (int i = 0; i < shapes; ++i) {
        const int pick = kind(random);
        if (pick < 60) {
            const int corners = kind(random) < 50 ? 100 : resolution(random);
            // Small circles are mostly rim slivers that cover no pixel centre;
            // huge ones reach in from far outside the window.
            const int size = kind(random);
            const float r = size < 25 ? tiny(random) : size < 27 ? huge(random) : radius(random);
            const float cx = size == 25 ? -r + x(random) : x(random);
            const float cy = y(random);
            scene.shapes.push_back(Circle{cx, cy, r, color(), corners});
            // A circle right under another about the same centre, as the sketch
            // draws its halo under its body; radii close enough to touch.
            if (kind(random) < 15) {
                const float body = r * (0.98f + 0.04f * static_cast<float>(kind(random)) / 99.f);
                scene.shapes.push_back(Circle{cx, cy, body, color(), corners});
            }
        } else if (pick < 95) {
            scene.shapes.push_back(Line{x(random), y(random), x(random), y(random), color()});
        } else if (pick < 98) {
            scene.shapes.push_back(Text{"Hello, pixels!", x(random), y(random), color()});
        } else {
            scene.shapes.push_back(Blending{kind(random) < 50});
        }
    }
    return scene;
}

struct Case {
    std::string name;
    Scene scene;
};

std::vector<Case> cases() {
    std::vector<Case> all;
    std::mt19937 random(7);
    for (int n : {0, 1, 2, 10, 100, 1000, 3000}) {
        all.push_back({"sketch, " + std::to_string(n) + " circles", sketchScene(random, n)});
    }
    for (int i = 0; i < 60; ++i) all.push_back({"random scene " + std::to_string(i), randomScene(random)});
    return all;
}

bool check(const std::string& renderer, ofBaseRenderer& under, const Case& c) {
    paintWithRenderer(under, c.scene);
    glFinish();
    const auto got = readBack();
    paintReference(c.scene);
    const auto want = readBack();
    if (got == want) return true;
    std::size_t differing = 0, first = got.size();
    for (std::size_t i = 0; i < got.size(); i += 4) {
        if (std::memcmp(&got[i], &want[i], 4) != 0) {
            ++differing;
            if (first == got.size()) first = i;
        }
    }
    const std::size_t pixel = first / 4;
    std::printf("MISMATCH %s, %s: %zu pixels differ; first at (%zu, %zu): "
                "got %d %d %d %d, want %d %d %d %d\n",
                renderer.c_str(), c.name.c_str(), differing, pixel % kWidth, kHeight - 1 - pixel / kWidth,
                got[first], got[first + 1], got[first + 2], got[first + 3], want[first], want[first + 1],
                want[first + 2], want[first + 3]);
    return false;
}

}  // namespace

int main() {
    try {
        PrivateXvfb xvfb;
        static ofAppGlutWindow window;
        ofSetupOpenGL(&window, kWidth, kHeight, OF_WINDOW);
        bench::waitUntilViewable();
        std::printf("renderer: %s, depth bits: %d\n", bench::glString(GL_RENDERER).c_str(),
                    bench::depthBits());
        using kit::detail::GLRendererOptions;
        using kit::detail::Triangulation;
        struct Variant {
            const char* name;
            GLRendererOptions options;
        };
        // Every path the renderer can take, and every triangulation it offers.
        const Variant variants[] = {
            {"default", {}},
            {"painter's order only", {.depthOrdering = false}},
            {"8 depth levels a frame", {.depthLevels = 8}},
            {"no culling", {.cullEmptyTriangles = false}},
            {"no hiding", {.hideCoveredCircles = false}},
            {"fan", {.triangulation = Triangulation::Fan}},
            {"zigzag", {.triangulation = Triangulation::Zigzag}},
            {"fan, painter's order only", {.triangulation = Triangulation::Fan, .depthOrdering = false}},
        };
        const auto all = cases();
        int failures = 0, checks = 0;
        for (const Variant& variant : variants) {
            kit::detail::GLRenderer renderer(variant.options);
            for (const Case& c : all) {
                ++checks;
                if (!check(variant.name, renderer, c)) ++failures;
            }
        }
        std::printf("%d of %d scenes match the reference\n", checks - failures, checks);
        glutExit();
        return failures == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "check_pixels: %s\n", error.what());
        return 2;
    }
}
