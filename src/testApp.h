#pragma once

#include <vector>

#include "movingCircle.h"
#include "ofKit.h"

// The sketch: circles placed by clicks, moved each frame, joined in the order they
// were added.
class testApp : public ofBaseApp {
public:
    void setup() override;
    void update() override;
    void draw() override;

    void windowResized(int w, int h) override;
    void keyPressed(int key) override;
    void keyReleased(int key) override;
    void mouseMoved(int x, int y) override;
    void mouseDragged(int x, int y, int button) override;
    void mousePressed(int x, int y, int button) override;
    using ofBaseApp::mouseReleased;
    void mouseReleased(int x, int y, int button) override;
    void dragEvent(ofDragInfo dragInfo) override;
    void gotMessage(ofMessage msg) override;

    // Oldest first; circles are only appended and only the newest is removed.
    std::vector<movingCircle> circles;
};
