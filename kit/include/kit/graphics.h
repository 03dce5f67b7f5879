// Drawing state: colour, background, blending, circle resolution.
//
// State persists across calls and frames until changed. The defaults, set by
// ofSetupOpenGL: colour opaque white, background grey 200, circle resolution 20,
// shapes filled, line width 1, blending off.
#pragma once

// Background as 0..255 components; every display pass clears to it.
void ofBackground(int r, int g, int b, int a = 255);

// Drawing colour as 0..255 components, divided by 255 and not clamped here:
// OpenGL clamps what it shows to 0..1.
void ofSetColor(int r, int g, int b);  // opaque
void ofSetColor(int r, int g, int b, int a);

// Blending: source × alpha + destination × (1 − alpha).
void ofEnableAlphaBlending();

// Circles become regular polygons of this many equal sides, first corner at angle 0.
void ofSetCircleResolution(int resolution);
