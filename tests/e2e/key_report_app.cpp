// A program on the kit that reports every key it is given on standard output:
//   pressed <code>
//   released <code> held <the codes ofGetKeyPressed reports held after it>
#include <cstdio>
#include <string>

#include "ofKit.h"

namespace {

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

class App : public ofBaseApp {
public:
    void keyPressed(int key) override { say("pressed " + std::to_string(key)); }
    void keyReleased(int key) override {
        std::string held;
        for (int code = 0; code < 2 * OF_KEY_MODIFIER; ++code) {
            if (ofGetKeyPressed(code)) held += " " + std::to_string(code);
        }
        say("released " + std::to_string(key) + " held" + held);
    }
};

}  // namespace

int main() {
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofRunApp(new App);
    return 0;
}
