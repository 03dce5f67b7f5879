// A real kit window on a private X server, for the programs that need OpenGL.
#pragma once

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "ofKit.h"
#include "private_xvfb.h"

namespace bench {

// A window that is not yet mapped takes no pixels from a swap, which would make
// frames look cheaper than they are; so wait until the server shows it.
inline void waitUntilViewable() {
    Display* display = glXGetCurrentDisplay();
    const Window drawable = glXGetCurrentDrawable();
    glutDisplayFunc([] {});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        XSync(display, False);
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, drawable, &attributes);
        if (attributes.map_state == IsViewable) return;
        if (std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("the window never became viewable");
        }
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

inline std::string glString(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text ? text : "";
}

}  // namespace bench
