#include "harness.h"

#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glx.h>


#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "kit/testing.h"
#include "private_xvfb.h"
#include "software/software_renderer.h"
#include "state.h"

namespace render {

namespace {

// The kit keeps a pointer to its window for the whole process and never owns it.
ofAppGlutWindow kitWindow;
std::unique_ptr<PrivateXvfb> server;
bool shown = false;

// Frames come from paint(), never from the toolkit: a redisplay it asks for on
// its own (on mapping, on resizing) must neither draw nor swap.
void noteShown() { shown = true; }

template <typename Done>
bool pumpUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        glutMainLoopEvent();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class KitWindowEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Whatever display the caller has, never draw on it.
        unsetenv("DISPLAY");
        try {
            server = std::make_unique<PrivateXvfb>();
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        ofSetupOpenGL(&kitWindow, 1024, 768, OF_WINDOW);
        // Only runAppViaInfiniteLoop registers the kit's callbacks; the tests need
        // the resize one, and a display callback freeglut insists on.
        glutDisplayFunc(noteShown);
        glutReshapeFunc(ofAppGlutWindow::resize_cb);
        ASSERT_TRUE(pumpUntil([] { return shown; })) << "the window was never shown";
    }

    void TearDown() override {
        // With its context still current, Mesa's software driver keeps the
        // window's back buffer (width × height × 4 bytes) after the window goes.
        glXMakeCurrent(glXGetCurrentDisplay(), None, nullptr);
        if (glutGetWindow() != 0) glutDestroyWindow(glutGetWindow());
        glutMainLoopEvent();
        glutExit();
        server.reset();
    }
};

}  // namespace

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << '(' << c.r << ", " << c.g << ", " << c.b << ')';
}

bool near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

Rgb Frame::at(int x, int y) const {
    const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

ofAppGlutWindow& window() { return kitWindow; }

static kit::detail::SoftwareRenderer* softwareRenderer() {
    return dynamic_cast<kit::detail::SoftwareRenderer*>(&kit::detail::renderer());
}

void resetToStartup() { kit::testing::resetDrawingState(); }

// What a scribble paints: a colour no test draws.
constexpr Rgb kScribble{13, 77, 201};

bool scribbleUnseen() {
    auto* software = softwareRenderer();
    if (!software) return false;
    const auto& canvas = software->canvas();
    if (canvas.pixels) {
        std::fill(canvas.pixels, canvas.pixels + static_cast<std::size_t>(canvas.width) * canvas.height,
                  static_cast<std::uint32_t>((kScribble.r << 16) | (kScribble.g << 8) | kScribble.b));
    }
    return true;
}

void scribble() {
    // The software renderer paints into the same memory frame after frame while
    // the size stays, and leaves a frame like the last as it is.
    if (scribbleUnseen()) {
        softwareRenderer()->repaintNextFrame();
        return;
    }
    scribbleOpenGL();
}

void scribbleOpenGL() {
    glClearColor(kScribble.r / 255.f, kScribble.g / 255.f, kScribble.b / 255.f, 33 / 255.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

Frame paint(ofBaseApp& app) {
    scribble();
    kitWindow.paint(app);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the display pass raised a GL error";
    return readBack();
}

Frame repaint(ofBaseApp& app) {
    kitWindow.paint(app);
    return readBack();
}

Frame readBack() {
    if (auto* software = softwareRenderer()) {
        const auto& canvas = software->canvas();
        Frame frame;
        frame.width = canvas.width;
        frame.height = canvas.height;
        const auto pixels = static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height);
        frame.rgba.resize(pixels * 4);
        for (std::size_t i = 0; i < pixels; ++i) {
            const std::uint32_t p = canvas.pixels[i];
            frame.rgba[4 * i] = static_cast<std::uint8_t>(p >> 16);
            frame.rgba[4 * i + 1] = static_cast<std::uint8_t>(p >> 8);
            frame.rgba[4 * i + 2] = static_cast<std::uint8_t>(p);
            frame.rgba[4 * i + 3] = 255;
        }
        return frame;
    }
    return readBackOpenGL();
}

bool softwareRendererInstalled() { return softwareRenderer() != nullptr; }

bool softwareFramesShared() {
    const auto* software = softwareRenderer();
    return software && software->framesShared();
}

Frame readBackOpenGL() {
    Frame frame;
    frame.width = glutGet(GLUT_WINDOW_WIDTH);
    frame.height = glutGet(GLUT_WINDOW_HEIGHT);
    const auto rowBytes = static_cast<std::size_t>(frame.width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(frame.height));
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // OpenGL counts rows from the bottom of the window.
    frame.rgba.resize(bottomUp.size());
    for (int row = 0; row < frame.height; ++row) {
        const auto from = bottomUp.begin() + static_cast<std::ptrdiff_t>(
                                                 rowBytes * static_cast<std::size_t>(frame.height - 1 - row));
        std::copy(from, from + static_cast<std::ptrdiff_t>(rowBytes),
                  frame.rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(row)));
    }
    return frame;
}

bool resize(int width, int height) {
    glutReshapeWindow(width, height);
    return pumpUntil([&] {
        return kitWindow.getWidth() == width && kitWindow.getHeight() == height &&
               glutGet(GLUT_WINDOW_WIDTH) == width && glutGet(GLUT_WINDOW_HEIGHT) == height;
    });
}

}  // namespace render

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new render::KitWindowEnvironment);
    return RUN_ALL_TESTS();
}
