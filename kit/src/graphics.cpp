/*
 * Keeps one drawing state and one renderer for the whole program. Setters change the state, and
 * each draw call passes the renderer the colour, and for circles the outline, current at that
 * moment. The background is only stored here, for the window to read when it begins a frame.
 * Blending is a mode the renderer holds itself, so every change to it must reach both the state
 * and the renderer.
 */
#include <cmath>
#include <numbers>

#include "kit/draw.h"
#include "kit/graphics.h"
#include "kit/testing.h"
#include "kit/text.h"
#include "state.h"

namespace {

ofUnitCircle makeUnitCircle(int resolution) {
    ofUnitCircle unit;
    unit.resolution = resolution > 0 ? resolution : 0;
    for (int i = 0; i < unit.resolution; ++i) {
        const double angle = 2 * std::numbers::pi * i / unit.resolution;
        unit.xs.push_back(static_cast<float>(std::cos(angle)));
        unit.ys.push_back(static_cast<float>(std::sin(angle)));
    }
    if (unit.resolution > 0) {
        // Repeats the first point exactly, so the outline closes without rounding error:
        // resolution 4 stores 5 points. Zero or less stores none.
        unit.xs.push_back(unit.xs.front());
        unit.ys.push_back(unit.ys.front());
    }
    return unit;
}

kit::detail::DrawingState defaultState() {
    kit::detail::DrawingState defaults;
    defaults.unitCircle = makeUnitCircle(20);
    return defaults;
}

kit::detail::DrawingState state = defaultState();
// Never null, since installRenderer replaces null with an ofNullRenderer; the draw functions rely
// on this and don't check.
std::shared_ptr<ofBaseRenderer> current = std::make_shared<ofNullRenderer>();

// Nothing is clamped: 255 gives exactly 1, 510 gives 2.
ofFloatColor fromComponents(int r, int g, int b, int a) {
    return {static_cast<float>(r) / 255.f, static_cast<float>(g) / 255.f,
            static_cast<float>(b) / 255.f, static_cast<float>(a) / 255.f};
}

}  // namespace

namespace kit::detail {

DrawingState& drawing() { return state; }
ofBaseRenderer& renderer() { return *current; }

void installRenderer(std::shared_ptr<ofBaseRenderer> renderer) {
    current = renderer ? std::move(renderer) : std::make_shared<ofNullRenderer>();
    // The new renderer has not seen earlier blending calls, so it is brought in line with the
    // state.
    current->setAlphaBlending(state.alphaBlending);
}

void resetDrawingState() {
    state = defaultState();
    current->setAlphaBlending(false);
}

}  // namespace kit::detail

void ofBackground(int r, int g, int b, int a) { state.background = fromComponents(r, g, b, a); }

void ofSetColor(int r, int g, int b) { ofSetColor(r, g, b, 255); }
void ofSetColor(int r, int g, int b, int a) { state.color = fromComponents(r, g, b, a); }

void ofEnableAlphaBlending() {
    state.alphaBlending = true;
    current->setAlphaBlending(true);
}

void ofSetCircleResolution(int resolution) {
    if (resolution != state.unitCircle.resolution) state.unitCircle = makeUnitCircle(resolution);
}

void ofCircle(float x, float y, float radius) {
    current->drawCircle(x, y, radius, state.color, state.unitCircle);
}

void ofLine(float x1, float y1, float x2, float y2) {
    current->drawLine(x1, y1, x2, y2, state.color);
}

void ofDrawBitmapString(std::string text, float x, float y) {
    // Text needs full opacity: alpha 255 becomes exactly 1 and passes, 254 becomes about 0.996 and
    // draws nothing.
    if (state.color.a < 1) return;
    current->drawBitmapString(text, x, y, state.color);
}

namespace kit::testing {

void useRenderer(std::shared_ptr<ofBaseRenderer> renderer) {
    kit::detail::installRenderer(std::move(renderer));
}

ofFloatColor currentColor() { return state.color; }
ofFloatColor backgroundColor() { return state.background; }
bool alphaBlending() { return state.alphaBlending; }
const ofUnitCircle& unitCircle() { return state.unitCircle; }
void resetDrawingState() { kit::detail::resetDrawingState(); }

}  // namespace kit::testing
