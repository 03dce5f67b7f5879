#include "testApp.h"

void testApp::setup() {
    ofBackground(0, 0, 0, 255);
    ofSetVerticalSync(true);
    ofEnableAlphaBlending();
    ofSetCircleResolution(100);
    ofSetFrameRate(60);
}

void testApp::update() {
    for (std::size_t i = 0; i < circles.size(); ++i) circles[i].update();
}

void testApp::draw() {
    for (std::size_t i = 0; i < circles.size(); ++i) {
        movingCircle& a = circles[i];
        a.draw();
        ofSetColor(200, 200, 200);
        if (i > 0) ofLine(a.x, a.y, circles[i - 1].x, circles[i - 1].y);
        // Bodies that overlap both turn back; a circle overlapping an even number of
        // others keeps its course.
        for (std::size_t j = i + 1; j < circles.size(); ++j) {
            movingCircle& b = circles[j];
            const float distance = ofDist(a.x, a.y, b.x, b.y);
            if (a.radius + b.radius > distance) {
                a.speedX = -a.speedX;
                a.speedY = -a.speedY;
                b.speedX = -b.speedX;
                b.speedY = -b.speedY;
            }
        }
    }
    const float baseline = static_cast<float>(ofGetHeight() - 20);
    ofDrawBitmapString("Click to add circles, press backspace to delete.", 20.0f, baseline);
}

void testApp::mouseReleased(int x, int y, int /*button*/) {
    movingCircle circle;
    circle.setup(static_cast<float>(x), static_cast<float>(y));
    circles.push_back(circle);
}

// The key the help text calls backspace arrives as DEL.
void testApp::keyReleased(int key) {
    if (key == 127 && !circles.empty()) circles.pop_back();
}

void testApp::keyPressed(int /*key*/) {}
void testApp::mouseMoved(int /*x*/, int /*y*/) {}
void testApp::mouseDragged(int /*x*/, int /*y*/, int /*button*/) {}
void testApp::mousePressed(int /*x*/, int /*y*/, int /*button*/) {}
void testApp::windowResized(int /*w*/, int /*h*/) {}
void testApp::dragEvent(ofDragInfo /*dragInfo*/) {}
void testApp::gotMessage(ofMessage /*msg*/) {}
