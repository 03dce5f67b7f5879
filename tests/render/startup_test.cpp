// Start-up when the OpenGL extension loader fails: the kit logs the error and the
// sketch still gets its setup, its updates and its frames, with every shape kind
// drawn. Each case runs the real kit loop in a child process of its own, on a
// private X server.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "kit/testing.h"
#include "private_xvfb.h"
#include "testApp.h"

namespace {

constexpr int kFrames = 30;

// The sketch with circles, lines and its text, which reports how far it got and
// ends the process once it has shown enough frames.
class CountingSketch : public testApp {
public:
    void setup() override {
        ++setups_;
        testApp::setup();
        for (int i = 0; i < 3; ++i) testApp::mouseReleased(200 + 300 * i, 300, 0);
    }
    void update() override {
        ++updates_;
        testApp::update();
        if (ofGetFrameNum() < kFrames) return;
        std::fprintf(stderr, "setups %d updates %d frames %d\n", setups_, updates_, ofGetFrameNum());
        // Straight out: the child must not run the test process's exit handlers.
        std::_Exit(0);
    }

private:
    int setups_ = 0;
    int updates_ = 0;
};

class Startup : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        unsetenv("DISPLAY");
        server = std::make_unique<PrivateXvfb>();
    }
    static void TearDownTestSuite() { server.reset(); }
    static inline std::unique_ptr<PrivateXvfb> server;
};

TEST_F(Startup, AFailedExtensionLoadIsLoggedAndTheSketchRunsOn) {
    EXPECT_EXIT(
        {
            ofAppGlutWindow window;
            kit::testing::failExtensionLoading(window);
            ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
            ofRunApp(new CountingSketch);
            std::fputs("the loop returned\n", stderr);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0),
        "OF: OF_LOG_ERROR: Error: Missing GL version\n\n.*setups 1 updates 3[0-9] frames 30\n$");
}

}  // namespace
