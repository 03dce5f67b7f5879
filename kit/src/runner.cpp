#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "renderer_choice.h"
#include "kit/log.h"
#include "kit/testing.h"
#include "random.h"
#include "state.h"

namespace {

ofAppBaseWindow* currentWindow = nullptr;

// Constant-initialised, so the exit handler that ofRunApp registers later runs
// before this is destroyed; its destruction is what deletes the app, once.
std::shared_ptr<ofBaseApp> ownedApp;
ofBaseApp* currentApp = nullptr;

std::chrono::steady_clock::time_point clockStart = std::chrono::steady_clock::now();

void ofExitCallback() {
    // Sound, video and image facilities would be shut down here; the kit has none.
    if (currentApp) currentApp->exit();
}

void changeToExecutableFolder() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return;
    std::filesystem::current_path(exe.parent_path(), error);
    if (error) ofLog(OF_LOG_WARNING, "could not change to " + exe.parent_path().string());
}

void seedRandom() {
    timeval now{};
    gettimeofday(&now, nullptr);
    std::srand(kit::detail::randomSeed(now.tv_sec, now.tv_usec, getpid()));
}

}  // namespace

namespace kit::detail {
ofAppBaseWindow* window() { return currentWindow; }
ofBaseApp* app() { return currentApp; }
}  // namespace kit::detail

void ofSetupOpenGL(ofAppBaseWindow* window, int width, int height, int windowMode) {
    currentWindow = window;
    kit::detail::resetDrawingState();
    window->setupOpenGL(width, height, windowMode);
    // Which renderer suits the machine is known once the context exists.
    kit::detail::installRenderer(kit::detail::makeRenderer());
}

void ofRunApp(ofBaseApp* app) {
    ownedApp.reset(app);
    currentApp = app;
    changeToExecutableFolder();
    std::atexit(ofExitCallback);
    // The window registers its toolkit callbacks as it enters its loop; seeding, the
    // clock, setup and the first update come first, in the order the app relies on.
    app->mouseX = 0;
    app->mouseY = 0;
    seedRandom();
    ofResetElapsedTimeCounter();
    currentWindow->runAppViaInfiniteLoop(app);
}

int ofGetWidth() { return currentWindow ? currentWindow->getWidth() : 0; }
int ofGetHeight() { return currentWindow ? currentWindow->getHeight() : 0; }
int ofGetFrameNum() { return currentWindow ? currentWindow->getFrameNum() : 0; }

void ofSetFrameRate(int framesPerSecond) {
    if (currentWindow) currentWindow->setFrameRate(static_cast<float>(framesPerSecond));
}

void ofSetVerticalSync(bool on) {
    if (currentWindow) currentWindow->setVerticalSync(on);
}

unsigned long long ofGetElapsedTimeMillis() {
    const auto elapsed = std::chrono::steady_clock::now() - clockStart;
    return std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
}

void ofResetElapsedTimeCounter() { clockStart = std::chrono::steady_clock::now(); }

namespace kit::testing {

void useWindow(ofAppBaseWindow* window) { currentWindow = window; }
void useApp(ofBaseApp* app) { currentApp = app; }

}  // namespace kit::testing
