#include <bitset>

#include "state.h"

namespace {

// Character codes 0..255 and special keys 256..511.
std::bitset<2 * OF_KEY_MODIFIER> heldKeys;

bool trackable(int key) { return key >= 0 && key < static_cast<int>(heldKeys.size()); }

// Mouse events reach the app only once a frame has been shown, so nothing can be
// placed against a window that has not been drawn yet. The handlers run before
// the stored position changes, so they still see the previous event's.
template <class Handlers>
void notifyMouse(int x, int y, Handlers handlers) {
    const auto* window = kit::detail::window();
    auto* app = window && window->hasShownFrame() ? kit::detail::app() : nullptr;
    if (!app) return;
    handlers(*app);
    app->mouseX = x;
    app->mouseY = y;
}

}  // namespace

bool ofGetKeyPressed(int key) { return trackable(key) && heldKeys.test(key); }

void ofNotifySetup() {
    if (auto* app = kit::detail::app()) app->setup();
}

void ofNotifyUpdate() {
    if (auto* app = kit::detail::app()) app->update();
}

void ofNotifyDraw() {
    if (auto* app = kit::detail::app()) app->draw();
}

void ofNotifyKeyPressed(int key) {
    if (trackable(key)) heldKeys.set(key);
    if (auto* app = kit::detail::app()) app->keyPressed(key);
    if (key == OF_KEY_ESC) ofAppGlutWindow::exitApp();
}

void ofNotifyKeyReleased(int key) {
    if (trackable(key)) heldKeys.reset(key);
    if (auto* app = kit::detail::app()) app->keyReleased(key);
}

void ofNotifyMousePressed(int x, int y, int button) {
    notifyMouse(x, y, [&](ofBaseApp& app) { app.mousePressed(x, y, button); });
}

void ofNotifyMouseReleased(int x, int y, int button) {
    notifyMouse(x, y, [&](ofBaseApp& app) {
        app.mouseReleased(x, y, button);
        app.mouseReleased();
    });
}

void ofNotifyMouseDragged(int x, int y, int button) {
    notifyMouse(x, y, [&](ofBaseApp& app) { app.mouseDragged(x, y, button); });
}

void ofNotifyMouseMoved(int x, int y) {
    notifyMouse(x, y, [&](ofBaseApp& app) { app.mouseMoved(x, y); });
}

void ofNotifyWindowResized(int width, int height) {
    if (auto* app = kit::detail::app()) app->windowResized(width, height);
}

void ofNotifyDragEvent(const ofDragInfo& info) {
    if (auto* app = kit::detail::app()) app->dragEvent(info);
}
