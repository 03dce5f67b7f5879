// The kit's frame loop as the real program runs it, at the sketch's own frame
// rate: how many idle passes (updates) and display passes (frames) it makes a
// second. Prints one line and ends through the kit's ordinary exit.
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "private_xvfb.h"
#include "testApp.h"

namespace {

using Clock = std::chrono::steady_clock;

// The first second shows the window and fills the driver's pools; the rate is
// counted over the seconds after it.
constexpr auto kSettle = std::chrono::seconds(1);
constexpr auto kCounted = std::chrono::seconds(5);

class CountingApp : public testApp {
public:
    void update() override {
        testApp::update();
        const auto now = Clock::now();
        if (!started_ && now - created_ >= kSettle) {
            started_ = true;
            start_ = now;
            updates_ = draws_ = 0;
        }
        if (started_ && now - start_ >= kCounted) {
            const double seconds = std::chrono::duration<double>(now - start_).count();
            std::printf("idle passes per second: %.1f, frames per second: %.1f\n", updates_ / seconds,
                        draws_ / seconds);
            std::fflush(stdout);
            std::exit(0);
        }
        ++updates_;
    }
    void draw() override {
        testApp::draw();
        ++draws_;
    }

private:
    Clock::time_point created_ = Clock::now();
    Clock::time_point start_{};
    bool started_ = false;
    long updates_ = 0;
    long draws_ = 0;
};

}  // namespace

int main() {
    // The server ends with this process, however it ends.
    static PrivateXvfb xvfb;
    ofAppGlutWindow window;
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofRunApp(new CountingApp);
    return 0;
}
