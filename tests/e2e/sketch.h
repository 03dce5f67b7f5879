// The circle sketch as the end-to-end tests see it: a window of pixels in which
// circles are recognised by the exact colour of their opaque bodies.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "harness.h"

namespace e2e {

// A body of radius 30 covers about 2,800 pixels; this many of its exact colour
// means it is on screen even when an edge or another circle hides most of it.
inline constexpr long kBodyPixels = 300;
// The help text's 48 glyphs light 650 pixels of freeglut's 8 by 13 font; far
// fewer means that the text is not, or not all, there.
inline constexpr long kTextPixels = 600;
// Longer than one pulse of the halo (about 63 frames): a body that a later
// circle's halo tints at one moment shows its own colour at another, so a colour
// that stays away this long is gone.
inline constexpr milliseconds kQuiet{1500};

inline bool hasBody(const Image& f, const Rgb& c) { return f.count(c) >= kBodyPixels; }

// Circle bodies are the only paint with full blue; halos over black have half.
inline long bodyPixelsOtherThan(const Image& f, const std::vector<Rgb>& allowed) {
    return f.count([&](const Rgb& p) {
        if (p.b != 255) return false;
        for (const auto& a : allowed) {
            if (p == a) return false;
        }
        return true;
    });
}

// Nothing but the help text in the given colour on black.
inline bool onlyHelpText(const Image& f, const Rgb& textColour) {
    const Rect cells = helpTextCells(f.height);
    long text = 0;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            const Rgb& p = f.at(x, y);
            if (p == kBlack) continue;
            if (p == textColour && cells.contains(x, y)) {
                ++text;
                continue;
            }
            return false;
        }
    }
    return text > 0;
}

class Sketch : public Session {
public:
    explicit Sketch(const std::string& screen = "1280x1024x24", const std::vector<std::string>& serverOptions = {})
        : Session({CIRCLES_PROGRAM}, screen, serverOptions) {
        // Releases are dropped until the first frame has been shown; the white
        // help text says it has.
        const auto first = waitForFrame(
            [](const Image& f) { return f.count(kWhite, helpTextCells(f.height)) >= kTextPixels; },
            seconds(20));
        if (!first) throw std::runtime_error("the first frame never showed the help text");
    }

    // Every colour's body seen at least once before the time is up: moving circles
    // may hide one another for a moment.
    ::testing::AssertionResult allSeen(std::vector<Rgb> colours, milliseconds timeout = seconds(5)) {
        Image last;
        pollUntil(
            [&] {
                last = frame();
                std::erase_if(colours, [&](const Rgb& c) { return hasBody(last, c); });
                return colours.empty();
            },
            timeout, milliseconds(10));
        if (colours.empty()) return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "never saw a body of";
        for (const auto& c : colours) failure << ' ' << toString(c);
        return failure << "; the last frame: " << keep(last);
    }

    // Where a failure message can point to what the test saw.
    static std::string keep(const Image& f) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "frame";
        std::replace(name.begin(), name.end(), '/', '_');
        static int serial = 0;
        return f.save(::testing::TempDir() + name + "." + std::to_string(++serial) + ".ppm");
    }

    // The colour leaves the screen and stays away.
    ::testing::AssertionResult gone(const Rgb& colour, milliseconds timeout = seconds(5)) {
        if (!waitForFrame([&](const Image& f) { return f.count(colour) == 0; }, timeout))
            return ::testing::AssertionFailure() << toString(colour) << " is still on screen";
        if (!holdsFor([&](const Image& f) { return f.count(colour) == 0; }, kQuiet))
            return ::testing::AssertionFailure() << toString(colour) << " came back";
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult endsWithZero(milliseconds timeout = seconds(10)) {
        const auto status = program().waitExit(timeout);
        if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0)
            return ::testing::AssertionFailure() << "the program " << describeStatus(status);
        return ::testing::AssertionSuccess();
    }
};

}  // namespace e2e
