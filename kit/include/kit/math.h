// Arithmetic and random numbers, all in single precision.
#pragma once

#include <cmath>

// Euclidean distance, each step rounded to float.
inline float ofDist(float x1, float y1, float x2, float y2) {
    const float dx = x1 - x2;
    const float dy = y1 - y2;
    return std::sqrt(dx * dx + dy * dy);
}

// Uniform over the closed range -1..1, from the C library's rand(), which
// ofRunApp seeds once from the time and the process id.
float ofRandomf();
