/*
 * Judges a frame by the rectangle the help line may paint in. One check counts text-coloured
 * pixels there and rejects others that are not black; the stricter one runs it first, then wants
 * black everywhere outside. Failures are recorded without ending the test.
 */
#include "expect_frame.h"

#include <gtest/gtest.h>

namespace render {

namespace {

// The help line's glyphs set well over this many pixels; a line cut short or
// drawn in a colour of its own falls below it.
constexpr int kMinTextPixels = 600;

}  // namespace

Box helpTextBox(int windowHeight) {
    const int baseline = windowHeight - 20;
    // At height 768 the baseline is 748, so the box covers columns 20 to 403 and rows 737 to 750.
    return {20, baseline - 11, 20 + 48 * 8, baseline + 3};
}

void expectHelpTextIn(const Frame& frame, const Rgb& textColour) {
    const Box box = helpTextBox(frame.height);
    int text = 0, stray = 0;
    Rgb firstStray;
    int strayX = 0, strayY = 0;
    for (int y = box.y0; y < box.y1; ++y) {
        for (int x = box.x0; x < box.x1; ++x) {
            // Below height 31 the box starts above row 0, and at() does no bounds check of its
            // own.
            if (!frame.contains(x, y)) continue;
            const Rgb c = frame.at(x, y);
            if (c == textColour) {
                ++text;
            } else if (c != kBlack) {
                if (stray++ == 0) firstStray = c, strayX = x, strayY = y;
            }
        }
    }
    EXPECT_GE(text, kMinTextPixels) << "text pixels of colour " << textColour;
    EXPECT_EQ(stray, 0) << "pixels in the text box neither black nor " << textColour
                        << ", the first " << firstStray << " at (" << strayX << ", " << strayY << ")";
}

void expectOnlyHelpText(const Frame& frame, const Rgb& textColour) {
    expectHelpTextIn(frame, textColour);
    const Box box = helpTextBox(frame.height);
    int stray = 0;
    Rgb firstStray;
    int strayX = 0, strayY = 0;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            if (box.contains(x, y)) continue;
            const Rgb c = frame.at(x, y);
            // The short circuit keeps black pixels out of the count; only the first stray's place
            // is kept.
            if (c != kBlack && stray++ == 0) firstStray = c, strayX = x, strayY = y;
        }
    }
    EXPECT_EQ(stray, 0) << "pixels outside the text box that are not black, the first "
                        << firstStray << " at (" << strayX << ", " << strayY << ")";
}

}  // namespace render
