// Text in the built-in 8 × 13 bitmap font.
#pragma once

#include <string>

// The first character's left edge at x, letters standing on the baseline y
// (capitals fill the 9 rows above it, descenders the 2 rows from it down), 8 pixels
// per character, no wrapping. Only the glyphs' set pixels are painted, opaquely, in
// the current colour; nothing at all while its alpha is below 1.
void ofDrawBitmapString(std::string text, float x, float y);
