#include "movingCircle.h"

#include <cmath>
#include <limits>

#include "ofKit.h"

namespace {

// A colour component from where along the window a position lies, truncated toward
// zero. The quotient has no integer value when the window has no extent on that axis
// or the position is absurdly far out, and converting it would be undefined: such
// components saturate instead (and not-a-number gives 0).
int colorComponent(float position, int windowExtent) {
    const float scaled = position / static_cast<float>(windowExtent) * 255;
    if (std::isnan(scaled)) return 0;
    constexpr float limit = 2147483648.f;  // 2^31, the first float beyond int
    if (scaled >= limit) return std::numeric_limits<int>::max();
    if (scaled < -limit) return std::numeric_limits<int>::min();
    return static_cast<int>(scaled);
}

// The frame number plus the birth frame wraps around like 32-bit arithmetic,
// without the undefined behaviour of signed overflow.
int wrappingSum(int a, int b) {
    return static_cast<int>(static_cast<unsigned>(a) + static_cast<unsigned>(b));
}

}  // namespace

void movingCircle::setup(float px, float py) {
    x = px;
    y = py;
    speedX = ofRandomf() * 10;
    speedY = 10 * ofRandomf();
    radius = 30;
    green = colorComponent(x, ofGetWidth());
    red = colorComponent(y, ofGetHeight());
    birthFrame = ofGetFrameNum();
}

void movingCircle::update() {
    x += speedX;
    y += speedY;
    if (x < 0 || x > static_cast<float>(ofGetWidth())) speedX = -speedX;
    if (y < 0 || y > static_cast<float>(ofGetHeight())) speedY = -speedY;
    const float phase = static_cast<float>(wrappingSum(ofGetFrameNum(), birthFrame)) / 10.0f;
    pulseRadius = radius + radius * std::sin(phase);
}

void movingCircle::draw() {
    ofSetColor(red, green, 255, 127);
    ofCircle(x, y, pulseRadius);
    ofSetColor(red, green, 255);
    ofCircle(x, y, radius);
}
