// A program on the kit that reports its life on standard output, one line per
// event, so that a test can tell in which order the kit drives and ends an app.
#include <cstdio>
#include <string>

#include "ofKit.h"

namespace {

// Flushed at once: the test reads the lines while the program runs, and a line
// still buffered when the process ends would look like an event that never came.
void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string with(const char* event, int value) { return event + (" " + std::to_string(value)); }

class App : public ofBaseApp {
public:
    ~App() override { say("destructor"); }

    void setup() override { say(with("setup", ofGetFrameNum())); }
    void update() override {
        if (!updated_) say(with("update", ofGetFrameNum()));
        updated_ = true;
    }
    void draw() override {
        if (!drawn_) say(with("draw", ofGetFrameNum()));
        drawn_ = true;
    }
    void exit() override { say("exit"); }
    void keyPressed(int key) override { say(with("keyPressed", key)); }

private:
    bool updated_ = false;
    bool drawn_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    // Verbose, the kit says each time it ends the program.
    if (argc > 1 && std::string(argv[1]) == "--verbose") ofSetLogLevel(OF_LOG_VERBOSE);
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofRunApp(new App);
    say("main returned");
    return 0;
}
