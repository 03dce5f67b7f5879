// How the program ends, whoever ends it: the kit (Escape, a close request), the
// app calling exit itself, another client destroying the window, the X server
// going away, a signal, or no display to start on.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "harness.h"

namespace e2e {
namespace {

// What the exit-order program reports up to its first frame, and what the verbose
// kit logs when it ends the program itself.
const std::string kStarted = "setup 0\nupdate 0\ndraw 0\n";
const std::string kKitEnds = "OF: OF_VERBOSE: OF app is being terminated!\n";

::testing::AssertionResult firstFrameShown(Session& s) {
    const bool drawn = pollUntil(
        [&] { return s.program().out().find("draw 0\n") != std::string::npos; }, seconds(20));
    if (drawn) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no first draw; so far: " << s.program().out();
}

// ---------------------------------------------------------------------------------
// Endings that go through exit: the app's exit, then its destructor, once each,
// and the status of whoever called exit first.

enum class Ending { EscapeKey, CloseRequest, WindowDestroyed, AppExits, ServerTerminated, ServerKilled };

struct EndingCase {
    const char* name;
    Ending ending;
    int status;
    std::string out;  // after the first frame's lines
    bool lostDisplay;  // Xlib's line about the broken connection on stderr, else nothing
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }

void end(Session& s, Ending ending) {
    switch (ending) {
        case Ending::EscapeKey: s.key("Escape"); break;
        case Ending::CloseRequest: s.x().requestClose(s.window()); break;
        // A DestroyWindow that the program did not ask for; no close request comes first.
        case Ending::WindowDestroyed: s.input({"windowclose", std::to_string(s.window())}); break;
        case Ending::AppExits: s.key("x"); break;
        case Ending::ServerTerminated: s.stopServer(SIGTERM); break;
        case Ending::ServerKilled: s.stopServer(SIGKILL); break;
    }
}

class Ends : public ::testing::TestWithParam<EndingCase> {};

TEST_P(Ends, WithTheEndersStatusAndTheAppsExitThenDestructorOnce) {
    const EndingCase& c = GetParam();
    std::vector<std::string> argv{EXIT_ORDER_PROGRAM, "--verbose"};
    if (c.ending == Ending::AppExits) argv.insert(argv.end(), {"--exit-on-key", "3"});
    Session s(argv);
    ASSERT_TRUE(firstFrameShown(s));
    const std::string display = s.display();

    end(s, c.ending);
    // A few seconds at most: a program that lost its window or its server must not
    // linger.
    const auto status = s.program().waitExit(seconds(5));
    EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == c.status)
        << "expected exit status " << c.status << ", the program " << describeStatus(status);
    // Only the kit's own endings log the kit's line, and once: a second one would
    // be exit called again from inside exit.
    EXPECT_EQ(s.program().out(), kStarted + c.out);
    if (c.lostDisplay) {
        EXPECT_NE(s.program().err().find("X connection to " + display + " broken"), std::string::npos)
            << s.program().err();
    } else {
        EXPECT_EQ(s.program().err(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    ExitOrder, Ends,
    ::testing::Values(
        EndingCase{"Escape", Ending::EscapeKey, 0, "keyPressed 27\n" + kKitEnds + "exit\ndestructor\n", false},
        EndingCase{"CloseRequest", Ending::CloseRequest, 0, kKitEnds + "exit\ndestructor\n", false},
        EndingCase{"WindowDestroyed", Ending::WindowDestroyed, 0, kKitEnds + "exit\ndestructor\n", false},
        EndingCase{"AppCallsExit3", Ending::AppExits, 3, "keyPressed 120\nexit\ndestructor\n", false},
        EndingCase{"ServerTerminated", Ending::ServerTerminated, 1, "exit\ndestructor\n", true},
        EndingCase{"ServerKilled", Ending::ServerKilled, 1, "exit\ndestructor\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------
// Signals keep their default meaning: the process ends by the signal at once, and
// no exit handler runs.

class Signal : public ::testing::TestWithParam<int> {};

TEST_P(Signal, EndsTheProcessPromptly) {
    Session s({EXIT_ORDER_PROGRAM});
    ASSERT_TRUE(firstFrameShown(s));
    ASSERT_EQ(::kill(s.program().pid(), GetParam()), 0);
    const auto status = s.program().waitExit(seconds(2));
    EXPECT_TRUE(status && WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam())
        << "the program " << describeStatus(status);
    EXPECT_EQ(s.program().out(), kStarted);
}

INSTANTIATE_TEST_SUITE_P(Default, Signal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// ---------------------------------------------------------------------------------
// No display to start on: status 1, and the kit says why before freeglut's own line.

// A display number that no server on this machine holds: no lock file, no socket.
std::string absentDisplay() {
    for (int n = 9999; n > 1000; --n) {
        struct stat info;
        const std::string number = std::to_string(n);
        if (stat(("/tmp/.X" + number + "-lock").c_str(), &info) != 0 &&
            stat(("/tmp/.X11-unix/X" + number).c_str(), &info) != 0)
            return ":" + number;
    }
    throw std::runtime_error("every display number from 1001 to 9999 is taken");
}

struct NoDisplayCase {
    const char* name;
    std::vector<std::string> environment;  // what env(1) changes for the program
    std::string kitLine;                   // the first line on standard error
    std::string freeglutName;              // the name in freeglut's own line after it
};

NoDisplayCase unsetDisplay() {
    return {"DisplayUnset", {"-u", "DISPLAY"},
            "OF: OF_LOG_FATAL_ERROR: no display to open the window on: DISPLAY is not set\n", ""};
}

NoDisplayCase absentNamedDisplay() {
    const std::string name = absentDisplay();
    return {"DisplayAbsent", {"DISPLAY=" + name},
            "OF: OF_LOG_FATAL_ERROR: cannot open the display \"" + name + "\" that DISPLAY names\n",
            name};
}

TEST(NoDisplay, ExitsWithOneAndSaysWhyFirst) {
    for (const NoDisplayCase& c : {unsetDisplay(), absentNamedDisplay()}) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> argv{"env"};
        argv.insert(argv.end(), c.environment.begin(), c.environment.end());
        argv.push_back(CIRCLES_PROGRAM);
        Process program(argv);
        const auto status = program.waitExit(seconds(10));
        EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 1)
            << "the program " << describeStatus(status);
        const std::string& err = program.err();
        EXPECT_EQ(err.rfind(c.kitLine, 0), 0u) << err;
        EXPECT_NE(err.find("failed to open display '" + c.freeglutName + "'", c.kitLine.size()),
                  std::string::npos)
            << err;
        EXPECT_EQ(program.out(), "");
    }
}

}  // namespace
}  // namespace e2e
