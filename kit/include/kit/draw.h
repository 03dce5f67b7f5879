// Shapes, in window pixels, in the current colour. Later shapes paint over earlier
// ones; there is no depth test, only blending when it is on.
#pragma once

// A filled regular polygon (the circle resolution) with its corners on the circle.
void ofCircle(float x, float y, float radius);

// A segment at the current line width (1 pixel), not smoothed.
void ofLine(float x1, float y1, float x2, float y2);
