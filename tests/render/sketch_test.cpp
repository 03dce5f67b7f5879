// The sketch's own drawing, testApp::draw and movingCircle::draw, painted by the
// real kit into a real window and read back: what each circle, ring, line and the
// help text look like, pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "expect_frame.h"
#include "harness.h"
#include "testApp.h"

namespace {

using render::Frame;
using render::kBlack;
using render::kWhite;
using render::Rgb;

constexpr Rgb kGrey{200, 200, 200};

int channel(int component) { return std::clamp(component, 0, 255); }

// What an opaque body of the circle's colour leaves: its colour, clamped.
Rgb body(int red, int green) { return {channel(red), channel(green), 255}; }

// What a halo of the circle's colour (alpha 127) leaves over what lay beneath,
// to the nearest unit; the driver may round the other way, so compare within 1.
Rgb halo(int red, int green, const Rgb& under) {
    const auto mix = [](int top, int bottom) {
        return static_cast<int>(std::lround((top * 127 + bottom * 128) / 255.0));
    };
    const Rgb top = body(red, green);
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b)};
}

// A circle as the sketch keeps it; the body radius is the sketch's 30.
struct Placed {
    float x, y, pulse;
    int red, green;
};

// One expectation about a frame.
struct Probe {
    enum Kind {
        kBox,          // every pixel of the box is `colour`, within `tolerance`
        kOnly,         // every pixel of the box is exactly `colour` or `other`
        kLineAcross,   // in the column x0, rows y0..y1: exactly one pixel is `colour`
                       // (the line), every other one is `other` (what it crosses)
    };
    Kind kind;
    int x0, y0, x1, y1;
    Rgb colour;
    Rgb other;
    int tolerance;
    std::string what;
};

Probe pixel(int x, int y, Rgb colour, int tolerance, std::string what) {
    return {Probe::kBox, x, y, x + 1, y + 1, colour, {}, tolerance, std::move(what)};
}
Probe span(int x0, int x1, int y, Rgb colour, int tolerance, std::string what) {
    return {Probe::kBox, x0, y, x1, y + 1, colour, {}, tolerance, std::move(what)};
}
Probe column(int x, int y0, int y1, Rgb colour, int tolerance, std::string what) {
    return {Probe::kBox, x, y0, x + 1, y1, colour, {}, tolerance, std::move(what)};
}
Probe only(int x0, int y0, int x1, int y1, Rgb a, Rgb b, std::string what) {
    return {Probe::kOnly, x0, y0, x1, y1, a, b, 0, std::move(what)};
}
Probe lineAcross(int x, int y0, int y1, Rgb line, Rgb under, int tolerance, std::string what) {
    return {Probe::kLineAcross, x, y0, x + 1, y1, line, under, tolerance, std::move(what)};
}

// Through a lone circle at a whole-pixel centre, along its centre row and its
// centre column: for a 100-gon with corners on both axes, the body covers exactly
// 30 pixels on each side of the centre and the ring, where the pulse exceeds the
// body, exactly pulse − 30 more beyond it, and the pixel past that is background.
std::vector<Probe> acrossCentre(int cx, int cy, int pulse, Rgb bodyColour, Rgb ringColour) {
    const int outer = std::max(pulse, 30);
    std::vector<Probe> probes = {
        span(cx - 30, cx + 30, cy, bodyColour, 0, "body along the centre row"),
        column(cx, cy - 30, cy + 30, bodyColour, 0, "body along the centre column"),
        pixel(cx - outer - 1, cy, kBlack, 0, "background left of the circle"),
        pixel(cx + outer, cy, kBlack, 0, "background right of the circle"),
        pixel(cx, cy - outer - 1, kBlack, 0, "background above the circle"),
        pixel(cx, cy + outer, kBlack, 0, "background below the circle"),
    };
    if (pulse > 30) {
        probes.push_back(span(cx - pulse, cx - 30, cy, ringColour, 1, "ring left of the body"));
        probes.push_back(span(cx + 30, cx + pulse, cy, ringColour, 1, "ring right of the body"));
        probes.push_back(column(cx, cy - pulse, cy - 30, ringColour, 1, "ring above the body"));
        probes.push_back(column(cx, cy + 30, cy + pulse, ringColour, 1, "ring below the body"));
    }
    return probes;
}

template <typename... Lists>
std::vector<Probe> join(Lists... lists) {
    std::vector<Probe> all;
    (all.insert(all.end(), lists.begin(), lists.end()), ...);
    return all;
}

struct Scene {
    std::string name;
    std::vector<Placed> circles;
    std::vector<Probe> probes;
};
void PrintTo(const Scene& scene, std::ostream* out) { *out << scene.name; }

// Circles are kept clear of the help text, whose colour every scene checks too.
const std::vector<Scene>& scenes() {
    static const std::vector<Scene> table = {
        {"empty_list_shows_only_the_text", {}, {}},
        {"pulse_0_shows_the_body_alone",
         {{300, 300, 0, 100, 50}},
         join(acrossCentre(300, 300, 0, body(100, 50), {}),
              std::vector<Probe>{only(240, 240, 361, 361, body(100, 50), kBlack,
                                      "a degenerate halo paints nothing")})},
        {"pulse_inside_the_body_is_hidden",
         {{300, 300, 17.3f, 100, 50}},
         join(acrossCentre(300, 300, 0, body(100, 50), {}),
              std::vector<Probe>{only(260, 260, 341, 341, body(100, 50), kBlack,
                                      "nothing of the halo shows")})},
        {"pulse_equal_to_radius_leaves_no_fringe",
         {{300, 300, 30, 100, 50}},
         join(acrossCentre(300, 300, 30, body(100, 50), {}),
              std::vector<Probe>{only(260, 260, 341, 341, body(100, 50), kBlack,
                                      "exact body colour up to the rim, no fringe")})},
        {"pulse_60_ring_30_wide_circle_120_across",
         {{500, 300, 60, 200, 40}},
         acrossCentre(500, 300, 60, body(200, 40), halo(200, 40, kBlack))},
        {"out_of_range_colours_are_clamped",
         {{500, 300, 60, -12, 273}},
         join(acrossCentre(500, 300, 60, {0, 255, 255}, {0, 127, 127}),
              // Taken modulo 256, 273 would show as 17 and −12 as 244.
              std::vector<Probe>{pixel(500, 300, {0, 255, 255}, 0, "clamped body"),
                                 pixel(445, 300, {0, 127, 127}, 1, "clamped ring")})},
        {"pure_blue", {{500, 300, 60, 0, 0}}, acrossCentre(500, 300, 60, {0, 0, 255}, {0, 0, 127})},
        {"ring_is_colour_times_127_over_255",
         {{500, 300, 60, 77, 181}},
         acrossCentre(500, 300, 60, body(77, 181), {38, 90, 127})},
        {"centre_inside_near_the_left_edge",
         {{10, 300, 60, 100, 0}},
         {span(0, 40, 300, body(100, 0), 0, "body from the edge"),
          span(40, 70, 300, halo(100, 0, kBlack), 1, "ring right of the body"),
          pixel(70, 300, kBlack, 0, "background past the ring")}},
        {"centre_outside_the_left_edge",
         {{-20, 500, 60, 0, 100}},
         {span(0, 10, 500, body(0, 100), 0, "the body's part inside"),
          span(10, 40, 500, halo(0, 100, kBlack), 1, "the ring's part inside"),
          pixel(40, 500, kBlack, 0, "background past the ring")}},
        {"centre_outside_the_top_right_corner",
         {{1030, -10, 60, 50, 250}},
         {pixel(1023, 0, body(50, 250), 0, "corner of the body inside"),
          pixel(1023, 40, halo(50, 250, kBlack), 1, "ring below the body"),
          pixel(990, 0, halo(50, 250, kBlack), 1, "ring left of the body"),
          pixel(1023, 60, kBlack, 0, "background past the ring")}},
        {"later_body_hides_earlier_paint",
         // A's ring and body and the black beyond them all lie under B's body.
         {{300, 300, 60, 255, 0}, {340, 320, 30, 0, 0}},
         {pixel(318, 318, {0, 0, 255}, 0, "B's body over A's body"),
          pixel(335, 335, {0, 0, 255}, 0, "B's body over A's ring"),
          pixel(362, 331, {0, 0, 255}, 0, "B's body over black"),
          pixel(250, 280, halo(255, 0, kBlack), 1, "A's ring where B is not"),
          pixel(280, 300, body(255, 0), 0, "A's body where B is not")}},
        {"later_halo_tints_earlier_body",
         // Centres 80 apart: the bodies do not meet, B's ring reaches into A's body.
         {{300, 300, 30, 255, 0}, {380, 310, 60, 0, 255}},
         {pixel(326, 308, halo(0, 255, body(255, 0)), 1, "B's ring over A's body"),
          pixel(400, 260, halo(0, 255, kBlack), 1, "B's ring over black"),
          pixel(280, 300, body(255, 0), 0, "A's body beyond B's ring")}},
        {"line_order_between_circles",
         // Painted: c0, c1, line 1-0, c2, line 2-1, c3, line 3-2. Line 2-1 runs
         // from (650, 520) to (150, 300) across c0's body; c3 sits 15 pixels off
         // it with a ring out to 60, so the line passes under c3's body and ring.
         {{400, 400, 30, 0, 255},
          {150, 300, 30, 255, 0},
          {650, 520, 30, 128, 64},
          {566, 466.5f, 60, 40, 200}},
         {lineAcross(390, 392, 401, kGrey, body(0, 255), 0, "line 1-0 over its end circle c0"),
          lineAcross(415, 410, 423, kGrey, body(0, 255), 0, "line 2-1 over the earlier circle c0"),
          column(560, 475, 487, body(40, 200), 0, "line 2-1 hidden under c3's body"),
          lineAcross(521, 458, 469, halo(40, 200, kGrey), halo(40, 200, kBlack), 1,
                     "line 2-1 tinted by c3's ring"),
          lineAcross(576, 468, 479, kGrey, body(40, 200), 0, "line 3-2 over its end circle c3")}},
    };
    return table;
}

void check(const Frame& frame, const Probe& probe) {
    SCOPED_TRACE(probe.what);
    int lines = 0;
    for (int y = probe.y0; y < probe.y1; ++y) {
        for (int x = probe.x0; x < probe.x1; ++x) {
            ASSERT_TRUE(frame.contains(x, y)) << "probe outside the frame at " << x << ", " << y;
            const Rgb seen = frame.at(x, y);
            switch (probe.kind) {
                case Probe::kBox:
                    ASSERT_TRUE(render::near(seen, probe.colour, probe.tolerance))
                        << "at (" << x << ", " << y << ") saw " << seen << ", expected "
                        << probe.colour;
                    break;
                case Probe::kOnly:
                    ASSERT_TRUE(seen == probe.colour || seen == probe.other)
                        << "at (" << x << ", " << y << ") saw " << seen << ", expected only "
                        << probe.colour << " or " << probe.other;
                    break;
                case Probe::kLineAcross:
                    if (render::near(seen, probe.colour, probe.tolerance)) {
                        ++lines;
                    } else {
                        ASSERT_TRUE(render::near(seen, probe.other, probe.tolerance))
                            << "at (" << x << ", " << y << ") saw " << seen << ", expected the line "
                            << probe.colour << " or what it crosses " << probe.other;
                    }
                    break;
            }
        }
    }
    if (probe.kind == Probe::kLineAcross) {
        EXPECT_EQ(lines, 1) << "line pixels in column " << probe.x0 << ", rows " << probe.y0
                            << ".." << probe.y1 - 1;
    }
}

std::vector<movingCircle> place(const std::vector<Placed>& circles) {
    std::vector<movingCircle> placed;
    for (const Placed& p : circles) {
        movingCircle c;
        c.x = p.x;
        c.y = p.y;
        c.radius = 30;
        c.pulseRadius = p.pulse;
        c.red = p.red;
        c.green = p.green;
        placed.push_back(c);
    }
    return placed;
}

// A sketch as ofRunApp leaves it after setup, in the real window.
class Sketch : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(render::resize(1024, 768));
        render::resetToStartup();
        app.setup();
    }
    testApp app;
};

class Scenes : public Sketch, public ::testing::WithParamInterface<Scene> {};

TEST_P(Scenes, LookAsDrawn) {
    const Scene& scene = GetParam();
    app.circles = place(scene.circles);
    const Frame frame = render::paint(app);
    for (const Probe& probe : scene.probes) check(frame, probe);
    if (scene.circles.empty()) {
        render::expectOnlyHelpText(frame, kWhite);
    } else {
        render::expectHelpTextIn(frame, kGrey);
    }
}

INSTANTIATE_TEST_SUITE_P(Sketch, Scenes, ::testing::ValuesIn(scenes()),
                         [](const auto& info) { return info.param.name; });

// The text takes whatever colour the drawing before it left, across frames.
TEST_F(Sketch, HelpTextIsWhiteUntilACircleIsDrawnThenGreyForGood) {
    render::expectOnlyHelpText(render::paint(app), kWhite);
    render::expectOnlyHelpText(render::paint(app), kWhite);
    app.circles = place({{500, 300, 60, 10, 20}});
    render::expectHelpTextIn(render::paint(app), kGrey);
    app.circles.clear();
    render::expectOnlyHelpText(render::paint(app), kGrey);
    render::expectOnlyHelpText(render::paint(app), kGrey);
}

// Rows and columns holding a pixel that is not black, within a box.
struct Extent {
    int top = -1, bottom = -1, left = -1, right = -1;
    bool empty() const { return top < 0; }
};
std::ostream& operator<<(std::ostream& out, const Extent& e) {
    if (e.empty()) return out << "nothing lit";
    return out << "rows " << e.top << ".." << e.bottom << ", columns " << e.left << ".." << e.right;
}

Extent litIn(const Frame& frame, int x0, int x1, int y0 = 0, int y1 = 1 << 20) {
    Extent e;
    for (int y = std::max(y0, 0); y < std::min(y1, frame.height); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, frame.width); ++x) {
            if (frame.at(x, y) == kBlack) continue;
            if (e.empty()) e = {y, y, x, x};
            e.top = std::min(e.top, y), e.bottom = std::max(e.bottom, y);
            e.left = std::min(e.left, x), e.right = std::max(e.right, x);
        }
    }
    return e;
}

// Cells of "Click to add circles, press backspace to delete.", 8 pixels from x 20.
constexpr int kCellOfC = 0;       // the capital 'C'
constexpr int kCellOfP = 22;      // the 'p' of "press"
constexpr int kCellOfPeriod = 47; // the last character
int cellLeft(int cell) { return 20 + 8 * cell; }

TEST_F(Sketch, HelpTextStandsOnItsBaselineTwentyPixelsAboveTheBottom) {
    const Frame frame = render::paint(app);
    const Extent all = litIn(frame, 0, frame.width);
    const Extent capital = litIn(frame, cellLeft(kCellOfC), cellLeft(kCellOfC) + 8);
    const Extent descender = litIn(frame, cellLeft(kCellOfP), cellLeft(kCellOfP) + 8);
    const Extent last = litIn(frame, cellLeft(kCellOfPeriod), cellLeft(kCellOfPeriod) + 8);
    ASSERT_FALSE(all.empty());
    // 48 cells of 8 × 14 from x 20, reaching 11 rows above the baseline 748 and 3 below.
    EXPECT_GE(all.top, 737) << all;
    EXPECT_LE(all.bottom, 750) << all;
    EXPECT_GE(all.left, 20) << all;
    EXPECT_LE(all.right, 403) << all;
    // A capital fills the 9 rows right above the baseline.
    EXPECT_EQ(capital.top, 739) << "'C': " << capital;
    EXPECT_EQ(capital.bottom, 747) << "'C': " << capital;
    // A descender reaches the 2 rows from the baseline down.
    EXPECT_EQ(descender.bottom, 749) << "'p': " << descender;
    for (const int row : {748, 749}) {
        EXPECT_FALSE(litIn(frame, cellLeft(kCellOfP), cellLeft(kCellOfP) + 8, row, row + 1).empty())
            << "the descender of 'p' misses row " << row << "; 'p': " << descender;
    }
    // The whole line is there: its last character is in the last cell.
    EXPECT_FALSE(last.empty()) << "nothing in the cell of the final '.'";
}

// The kit paints bitmap text only in a fully opaque colour.
TEST_F(Sketch, TextInATranslucentColourPaintsNothing) {
    for (const int alpha : {0, 127, 254, 255}) {
        SCOPED_TRACE("alpha " + std::to_string(alpha));
        render::DrawingApp text([alpha] {
            ofSetColor(255, 255, 255, alpha);
            ofDrawBitmapString("Click to add circles, press backspace to delete.", 20, 748);
        });
        const Frame frame = render::paint(text);
        if (alpha == 255) {
            render::expectOnlyHelpText(frame, kWhite);
        } else {
            EXPECT_TRUE(litIn(frame, 0, frame.width).empty()) << litIn(frame, 0, frame.width);
        }
    }
}

// Drawing outside a display pass, as an update or an input handler might, shows
// nowhere: the next pass starts from a cleared frame.
TEST_F(Sketch, ShapesDrawnOutsideADisplayPassShowNowhere) {
    ofSetColor(255, 0, 0);
    ofDrawBitmapString("drawn in update", 100, 100);
    ofCircle(500, 400, 100);
    ofLine(0, 0, 1000, 700);
    render::DrawingApp nothing([] {});
    const Frame frame = render::paint(nothing);
    EXPECT_TRUE(litIn(frame, 0, frame.width).empty()) << litIn(frame, 0, frame.width);
}

// The baseline is height − 20 whatever the height, even where that puts the text
// partly or wholly above the window's top edge.
TEST_F(Sketch, HelpTextFollowsTheWindowHeight) {
    for (const int height : {300, 100, 25, 21, 20, 19, 10, 1}) {
        SCOPED_TRACE("window height " + std::to_string(height));
        ASSERT_TRUE(render::resize(1024, height));
        ASSERT_EQ(ofGetHeight(), height);
        const Frame frame = render::paint(app);
        ASSERT_EQ(frame.height, height);
        const int baseline = height - 20;
        const Extent capital = litIn(frame, cellLeft(kCellOfC), cellLeft(kCellOfC) + 8);
        const Extent descender = litIn(frame, cellLeft(kCellOfP), cellLeft(kCellOfP) + 8);
        if (baseline - 1 >= 0) {
            EXPECT_EQ(capital.top, std::max(baseline - 9, 0)) << "'C': " << capital;
            EXPECT_EQ(capital.bottom, baseline - 1) << "'C': " << capital;
        } else {
            EXPECT_TRUE(capital.empty()) << "'C': " << capital;
        }
        if (baseline + 1 >= 0) {
            EXPECT_EQ(descender.bottom, baseline + 1) << "'p': " << descender;
        } else {
            EXPECT_TRUE(descender.empty()) << "'p': " << descender;
        }
        const Extent all = litIn(frame, 0, frame.width);
        if (!all.empty()) {
            EXPECT_LE(all.bottom, baseline + 2) << all;
            EXPECT_GE(all.left, 20) << all;
            EXPECT_LE(all.right, 403) << all;
        }
    }
    ASSERT_TRUE(render::resize(1024, 768));
}

}  // namespace
