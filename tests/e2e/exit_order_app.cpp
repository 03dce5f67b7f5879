// A program on the kit that reports its life on standard output, one line per
// event, so that a test can tell in which order the kit drives and ends an app.
//
//   exit_order_app [--verbose] [--exit-on-key STATUS]
//
// --verbose: the kit logs each time it ends the program. --exit-on-key: any key
// pressed makes the app end the process itself with exit(STATUS).
#include <cstdio>
#include <cstdlib>
#include <optional>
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
    explicit App(std::optional<int> exitOnKey) : exitOnKey_(exitOnKey) {}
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
    void keyPressed(int key) override {
        say(with("keyPressed", key));
        if (exitOnKey_) std::exit(*exitOnKey_);
    }

private:
    std::optional<int> exitOnKey_;
    bool updated_ = false;
    bool drawn_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    std::optional<int> exitOnKey;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--verbose") {
            ofSetLogLevel(OF_LOG_VERBOSE);
        } else if (option == "--exit-on-key" && i + 1 < argc) {
            exitOnKey = std::atoi(argv[++i]);
        } else {
            std::fputs(("unknown option " + option + "\n").c_str(), stderr);
            return 2;
        }
    }
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofRunApp(new App(exitOnKey));
    say("main returned");
    return 0;
}
