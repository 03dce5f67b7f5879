// Checks on whole frames that more than one render test makes.
#pragma once

#include "harness.h"

namespace render {

// Where the sketch's help text may paint in a window of this height: 48 cells of
// 8 × 14 pixels whose first column is 20 and whose baseline is height − 20.
struct Box {
    int x0, y0, x1, y1;  // half-open
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};
Box helpTextBox(int windowHeight);

// Black everywhere but inside the help text's box; in it only black and the text
// colour, and enough of the latter for the whole line to be there.
void expectOnlyHelpText(const Frame& frame, const Rgb& textColour);

// Inside the help text's box only black and the text colour, and enough of it.
void expectHelpTextIn(const Frame& frame, const Rgb& textColour);

}  // namespace render
