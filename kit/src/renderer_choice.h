// Which renderer the kit installs once the window's context exists.
#pragma once

#include <memory>
#include <string_view>

#include "kit/renderer.h"

namespace kit::detail {

enum class RendererKind { OpenGL, Software };

// Whether a GL_RENDERER string names a rasteriser that runs on the CPU (Mesa's
// llvmpipe and softpipe, or its classic software rasteriser), where painting in
// memory costs a fraction of what going through OpenGL does.
bool isSoftwareRasteriser(std::string_view glRenderer);

// The software renderer on a software rasteriser, OpenGL otherwise; `forced`
// (the value of KIT_RENDERER, null or empty when unset) may name either: "gl"
// or "software". Any other value is ignored with a warning.
RendererKind chooseRenderer(std::string_view glRenderer, const char* forced);

// The chosen renderer for the current context and its window. Falls back to
// OpenGL, with a notice, where the window cannot take frames painted in memory.
std::shared_ptr<ofBaseRenderer> makeRenderer();

}  // namespace kit::detail
