#include "swap_interval.h"

// GLX itself, not GLEW's pointers to it, which stay null when GLEW fails to load.
#include <GL/glx.h>
#include <GL/glxext.h>

#include <string_view>

namespace kit::detail {

void requestSwapInterval(bool on) {
    // GLEW reports what the client library knows of; what counts is what this
    // screen offers, and a driver without any of them (Xvfb's software one) is asked
    // nothing.
    Display* display = glXGetCurrentDisplay();
    if (!display) return;
    const std::string_view offered = glXQueryExtensionsString(display, DefaultScreen(display));
    const auto listed = [&](std::string_view name) {
        for (std::size_t at = offered.find(name); at != std::string_view::npos;
             at = offered.find(name, at + 1)) {
            const std::size_t end = at + name.size();
            if ((at == 0 || offered[at - 1] == ' ') && (end == offered.size() || offered[end] == ' '))
                return true;
        }
        return false;
    };
    // Mesa hands out an entry point for any name; only a listed one may be called.
    const auto entry = [](const char* name) {
        return glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name));
    };
    const int interval = on ? 1 : 0;
    if (listed("GLX_EXT_swap_control")) {
        if (const auto swapInterval = reinterpret_cast<PFNGLXSWAPINTERVALEXTPROC>(entry("glXSwapIntervalEXT")))
            swapInterval(display, glXGetCurrentDrawable(), interval);
    } else if (listed("GLX_MESA_swap_control")) {
        if (const auto swapInterval = reinterpret_cast<PFNGLXSWAPINTERVALMESAPROC>(entry("glXSwapIntervalMESA")))
            swapInterval(static_cast<unsigned>(interval));
    } else if (listed("GLX_SGI_swap_control") && on) {
        if (const auto swapInterval = reinterpret_cast<PFNGLXSWAPINTERVALSGIPROC>(entry("glXSwapIntervalSGI")))
            swapInterval(interval);
    }
}

}  // namespace kit::detail
