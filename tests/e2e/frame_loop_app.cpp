// A program on the kit that watches its frame loop: every idle pass's wait, every
// update and every draw, with the time each began. After kFrames frames it writes
// one report on standard output and keeps running until it is ended.
//
//   frame_loop_app            ofSetFrameRate(60) in setup, as the sketch does
//   frame_loop_app --no-wait  ofSetFrameRate(0) in setup
//
// The report, one item a line:
//   rand <the first rand() value, drawn in setup>
//   budget <ms>                                      the window's frame budget
//   setups <n>  updates <n>  draws <n>  frames <ofGetFrameNum()>
//   misnumbered-draws <draws that did not see as many frames as draws before them>
//   pass <i> frame <n> waits <hook calls> rest-us <µs> gap-us <µs>
// For each idle pass: the frame number it saw, how often the kit asked to wait
// before its update and for how long, and the time from the end of the previous
// pass's wait to this pass's update. The previous wait ends before the kit notes
// the time of that pass, and this update begins after it notes this one, so the
// gap is never shorter than the kit's own idea of the time between the passes.
// The line "end" closes the report.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ofKit.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 90;

long long micros(Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
}

struct Pass {
    int frame = 0;
    int waits = 0;
    Clock::duration rest{};
    Clock::time_point waitEnded{};
    Clock::time_point updated{};
};

// Filled by the window's wait and the app's update; the report reads it.
struct Record {
    std::vector<Pass> passes;  // idle passes; the start-up update is not one
    Pass pending;              // the pass whose wait has been seen, not yet its update
    int setups = 0, updates = 0, draws = 0, misnumberedDraws = 0;
    int firstRand = 0;
    bool reported = false;
} record;

class WatchedWindow : public ofAppGlutWindow {
protected:
    void waitOutFrameBudget(std::chrono::nanoseconds rest) override {
        record.pending.frame = ofGetFrameNum();
        ++record.pending.waits;
        record.pending.rest = rest;
        ofAppGlutWindow::waitOutFrameBudget(rest);
        record.pending.waitEnded = Clock::now();
    }
};

WatchedWindow window;

void report() {
    std::string out = "rand " + std::to_string(record.firstRand) + "\n";
    out += "budget " + std::to_string(window.frameBudget().count()) + "\n";
    out += "setups " + std::to_string(record.setups) + "\n";
    out += "updates " + std::to_string(record.updates) + "\n";
    out += "draws " + std::to_string(record.draws) + "\n";
    out += "frames " + std::to_string(ofGetFrameNum()) + "\n";
    out += "misnumbered-draws " + std::to_string(record.misnumberedDraws) + "\n";
    for (std::size_t i = 0; i < record.passes.size(); ++i) {
        const Pass& p = record.passes[i];
        const long long gap = i == 0 ? -1 : micros(p.updated - record.passes[i - 1].waitEnded);
        out += "pass " + std::to_string(i) + " frame " + std::to_string(p.frame) + " waits " +
               std::to_string(p.waits) + " rest-us " + std::to_string(micros(p.rest)) +
               " gap-us " + std::to_string(gap) + "\n";
    }
    out += "end\n";
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
}

class App : public ofBaseApp {
public:
    explicit App(int frameRate) : frameRate_(frameRate) {}

    void setup() override {
        ++record.setups;
        record.firstRand = std::rand();
        ofSetFrameRate(frameRate_);
    }

    void update() override {
        const auto now = Clock::now();
        if (record.reported) return;
        // The first update is the kit's start-up one, before its loop.
        if (++record.updates > 1) {
            record.pending.updated = now;
            record.passes.push_back(record.pending);
            record.pending = {};
        }
        if (record.draws >= kFrames) {
            report();
            record.reported = true;
        }
    }

    void draw() override {
        if (record.reported) return;
        // The frame is counted after the swap, so draw k (from 0) sees k frames.
        if (ofGetFrameNum() != record.draws) ++record.misnumberedDraws;
        ++record.draws;
    }

private:
    int frameRate_;
};

}  // namespace

int main(int argc, char** argv) {
    const bool noWait = argc > 1 && std::string(argv[1]) == "--no-wait";
    ofSetupOpenGL(&window, 1024, 768, OF_WINDOW);
    ofRunApp(new App(noWait ? 0 : 60));
    return 0;
}
