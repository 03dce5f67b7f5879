/*
 * Picks the renderer in three steps: makeRenderer reads the driver's name and KIT_RENDERER,
 * chooseRenderer lets the variable overrule the name, and isSoftwareRasteriser judges the name.
 * The name comes from glGetString, so a context must be current first.
 */
#include "renderer_choice.h"

#include <GL/gl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "kit/log.h"
#include "opengl/gl_renderer.h"
#include "software/software_renderer.h"

namespace kit::detail {

bool isSoftwareRasteriser(std::string_view glRenderer) {
    std::string name(glRenderer);
    // The names below are lower case; the unsigned char keeps tolower defined for bytes above 127.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (std::string_view software : {"llvmpipe", "softpipe", "software rasterizer"}) {
        if (name.find(software) != std::string::npos) return true;
    }
    return false;
}

RendererKind chooseRenderer(std::string_view glRenderer, const char* forced) {
    if (forced && *forced) {
        const std::string_view choice = forced;
        // Matching is exact: "GL" gets the warning and the driver decides.
        if (choice == "gl") return RendererKind::OpenGL;
        if (choice == "software") return RendererKind::Software;
        ofLog(OF_LOG_WARNING, "KIT_RENDERER is \"" + std::string(choice) +
                                  "\", neither \"gl\" nor \"software\"; choosing by the driver");
    }
    return isSoftwareRasteriser(glRenderer) ? RendererKind::Software : RendererKind::OpenGL;
}

std::shared_ptr<ofBaseRenderer> makeRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // A null name would be undefined in a string_view; an empty one matches no rasteriser, giving
    // OpenGL unless forced.
    if (chooseRenderer(name ? name : "", std::getenv("KIT_RENDERER")) == RendererKind::Software) {
        // Null falls through to OpenGL, even when "software" was forced.
        if (auto software = SoftwareRenderer::forCurrentWindow()) return software;
        ofLog(OF_LOG_NOTICE, "the window cannot show frames painted in memory; drawing through OpenGL");
    }
    return std::make_shared<GLRenderer>();
}

}  // namespace kit::detail
