// The software renderer's drawing core: shapes painted into a frame in memory,
// pixel for pixel as Mesa's llvmpipe paints them through the OpenGL renderer.
//
// Index
//   [SECTION] Canvas and colours
//   [SECTION] Shapes
//   [SECTION] Text
//
// Coordinates are the kit's window units (origin top-left, one unit per pixel),
// as the kit computed them. Each shape goes through the vertex arithmetic
// llvmpipe applies (projection, viewport, snapping to 1/256 pixel), so that it
// covers the pixels the GL path covers, in every window size.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "../colour_bytes.h"

namespace kit::detail {

//------------------------------------------------------------------------------
// [SECTION] Canvas and colours
//------------------------------------------------------------------------------

// 0x00RRGGBB pixels, row 0 at the top, `width` pixels per row. Drawing touches
// rows rowBegin..rowEnd-1 only, so that several threads may paint one frame in
// bands; a frame painted band by band equals the frame painted whole.
struct Canvas {
    std::uint32_t* pixels;
    int width;
    int height;
    int rowBegin;
    int rowEnd;
};


void clearCanvas(Canvas& canvas, Colour8 colour);  // Every pixel of the band to the colour

//------------------------------------------------------------------------------
// [SECTION] Shapes
//------------------------------------------------------------------------------
// With blend on, a shape mixes in as glBlendFunc(GL_SRC_ALPHA,
// GL_ONE_MINUS_SRC_ALPHA) does on an 8-bit frame buffer; with blend off it
// replaces what lies beneath.

// A polygon of n >= 3 corners as OpenGL fills it as a triangle fan from corner 0
// (convex ones span by span; where snapping bends one, triangle by triangle, so
// that a pixel two triangles cover is blended twice, as in OpenGL).
void fillPolygon(Canvas& canvas, const float* xs, const float* ys, int n, Colour8 colour, bool blend);
// A 1-pixel GL_LINES segment from (x1, y1) to (x2, y2).
void drawLine(Canvas& canvas, float x1, float y1, float x2, float y2, Colour8 colour, bool blend);

//------------------------------------------------------------------------------
// [SECTION] Text
//------------------------------------------------------------------------------

// GLUT's 8 × 13 bitmap font as freeglut draws it, glyph by glyph.
struct BitmapFont {
    struct Glyph {
        // Set pixels relative to the raster position's pixel, rows counted upwards.
        std::vector<std::array<std::int8_t, 2>> pixels;
        float advance = 0;  // how far the raster position moves on
    };
    std::array<Glyph, 256> glyphs;  // glyph 0 ends a string and is never drawn
    float lineHeight = 0;           // how far '\n' moves the raster position down
};

// Reads the font out of freeglut by drawing every glyph into the back buffer of
// the current OpenGL context (at least 32 × 32 pixels) and reading it back, with
// OpenGL 1.1 calls only; leaves the GL state as it was, the back buffer's
// contents aside.
BitmapFont captureBitmapFont();

// Text as the GL path draws it: first cell's left edge at x, baseline at y, each
// set pixel painted opaquely in the colour, '\n' starting a new line.
void drawText(Canvas& canvas, const BitmapFont& font, std::string_view text, float x, float y,
              Colour8 colour);

}  // namespace kit::detail
