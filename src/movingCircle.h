#pragma once

// One circle: where it is, where it is going, how it looks. A plain value: the
// list of circles copies it freely and drops it without clean-up.
class movingCircle {
public:
    // Places the circle at (x, y) with a random velocity and a colour taken from
    // where in the window it was placed.
    void setup(float x, float y);
    // One step: move, bounce off the window's edges, pulse the halo.
    void update();
    // The translucent halo, then the opaque body over it.
    void draw();

    float x = 0;
    float y = 0;
    float speedX = 0;
    float speedY = 0;
    float radius = 30;
    // Until the first update the halo hides under the body.
    float pulseRadius = 30;
    int red = 0;
    int green = 0;
    int birthFrame = 0;
};
