// The window the real kit opens: its size, title and pixel format as the X server
// and the driver report them, and the first frame the sketch shows in it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "expect_frame.h"
#include "harness.h"
#include "testApp.h"

// Last: Xlib's macros (None, Status, Bool) would break the headers above.
#include <GL/glew.h>
#include <GL/freeglut.h>
#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// freeglut makes the context current on the X window itself, so the current GLX
// drawable is that window's id, on freeglut's own connection.
Display* display() { return glXGetCurrentDisplay(); }
Window xWindow() { return static_cast<Window>(glXGetCurrentDrawable()); }

// A property's text, or nothing when the window does not carry it.
std::optional<std::string> textProperty(const char* name, Atom type) {
    const Atom property = XInternAtom(display(), name, True);
    if (property == None) return std::nullopt;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display(), xWindow(), property, 0, 1024, False, type,
                                          &actualType, &format, &count, &after, &data);
    std::optional<std::string> text;
    if (status == Success && actualType != None) {
        text = std::string(reinterpret_cast<const char*>(data), count);
    }
    if (data) XFree(data);
    return text;
}

TEST(KitWindow, Is1024By768AsTheToolkitTheServerAndTheKitSeeIt) {
    EXPECT_EQ(glutGet(GLUT_WINDOW_WIDTH), 1024);
    EXPECT_EQ(glutGet(GLUT_WINDOW_HEIGHT), 768);
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(display(), xWindow(), &attributes), 0);
    EXPECT_EQ(attributes.width, 1024);
    EXPECT_EQ(attributes.height, 768);
    EXPECT_EQ(attributes.map_state, IsViewable);
    EXPECT_EQ(ofGetWidth(), 1024);
    EXPECT_EQ(ofGetHeight(), 768);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1024);
    EXPECT_EQ(viewport[3], 768);
}

TEST(KitWindow, HasAnEmptyTitle) {
    char* name = nullptr;
    const Status fetched = XFetchName(display(), xWindow(), &name);
    const std::string title = name ? name : "";
    if (name) XFree(name);
    // No WM_NAME at all would be empty too; a present one must hold nothing.
    if (fetched != 0) {
        EXPECT_EQ(title, "");
    }
    const auto wmName = textProperty("WM_NAME", AnyPropertyType);
    if (wmName) {
        EXPECT_EQ(*wmName, "");
    }
    const auto netWmName = textProperty("_NET_WM_NAME", AnyPropertyType);
    if (netWmName) {
        EXPECT_EQ(*netWmName, "");
    }
    const auto iconName = textProperty("WM_ICON_NAME", AnyPropertyType);
    if (iconName) {
        EXPECT_EQ(*iconName, "");
    }
}

TEST(KitWindow, IsDoubleBufferedRgbaWithAlphaAndDepthAndNoMultisampling) {
    EXPECT_EQ(glutGet(GLUT_WINDOW_DOUBLEBUFFER), 1);
    EXPECT_EQ(glutGet(GLUT_WINDOW_RGBA), 1);
    EXPECT_GT(glutGet(GLUT_WINDOW_ALPHA_SIZE), 0);
    EXPECT_GT(glutGet(GLUT_WINDOW_DEPTH_SIZE), 0);
    EXPECT_GE(glutGet(GLUT_WINDOW_RED_SIZE), 8);
    GLboolean doubleBuffer = GL_FALSE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffer);
    EXPECT_EQ(doubleBuffer, GL_TRUE);
    GLint alphaBits = 0, depthBits = 0, sampleBuffers = -1;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    EXPECT_GT(alphaBits, 0);
    EXPECT_GT(depthBits, 0);
    // Multisampling would blur every circle's rim.
    EXPECT_EQ(sampleBuffers, 0);
}

// Xvfb's OpenGL is Mesa's software rasteriser, so the kit paints in memory
// unless the test's environment forces OpenGL.
TEST(KitWindow, ChoosesTheSoftwareRendererOnASoftwareRasteriserUnlessOpenGLIsForced) {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(std::string(name).find("llvmpipe"), std::string::npos) << name;
    const char* forced = std::getenv("KIT_RENDERER");
    const bool openGLForced = forced && std::string(forced) == "gl";
    EXPECT_EQ(render::softwareRendererInstalled(), !openGLForced) << "KIT_RENDERER=" << (forced ? forced : "");
    if (openGLForced) return;
    // Xvfb offers MIT-SHM: a frame shown as a plain image would mean attaching failed.
    render::resetToStartup();
    testApp app;
    app.setup();
    render::paint(app);
    EXPECT_TRUE(render::softwareFramesShared());
}

TEST(KitWindow, FirstFrameAfterSetupIsBlackWithWhiteHelpText) {
    render::resetToStartup();
    testApp app;
    app.setup();
    const render::Frame frame = render::paint(app);
    render::expectOnlyHelpText(frame, render::kWhite);
}

TEST(KitWindow, VerticalSyncAsksForASwapIntervalOfOne) {
    // Mesa's software GLX (drisw) crashes in glXQueryDrawable on this attribute
    // when the screen lacks the extension, so ask only where it is listed.
    const char* extensions = glXQueryExtensionsString(display(), DefaultScreen(display()));
    if (!extensions || !std::strstr(extensions, "GLX_EXT_swap_control")) {
        GTEST_SKIP() << "the screen does not list GLX_EXT_swap_control, so the driver "
                        "reports no GLX_SWAP_INTERVAL_EXT";
    }
    const auto interval = [] {
        unsigned value = 99;
        glXQueryDrawable(display(), glXGetCurrentDrawable(), GLX_SWAP_INTERVAL_EXT, &value);
        return value;
    };
    // Off first, so that a driver default of 1 cannot pass for the kit's request.
    ofSetVerticalSync(false);
    EXPECT_EQ(interval(), 0u);
    ofSetVerticalSync(true);
    EXPECT_EQ(interval(), 1u);

    render::resetToStartup();
    ofSetVerticalSync(false);
    testApp app;
    app.setup();
    EXPECT_EQ(interval(), 1u) << "testApp::setup leaves vertical sync off";
}

}  // namespace
