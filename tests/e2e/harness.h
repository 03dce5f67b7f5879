// What an end-to-end test needs around a real program under a private X server:
// the process itself, real input through xdotool, and the window's pixels.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "private_xvfb.h"

namespace e2e {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Calls `done` until it holds or the time is up; true if it held.
bool pollUntil(const std::function<bool()>& done, milliseconds timeout,
               milliseconds interval = milliseconds(20));

// A child process whose output the test keeps, killed if the test leaves it running.
class Process {
public:
    explicit Process(const std::vector<std::string>& argv);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // The raw wait status once the process has ended within the timeout.
    std::optional<int> waitExit(milliseconds timeout);
    void kill();

    // Everything written so far; reading keeps the pipes from filling up.
    const std::string& out();
    const std::string& err();

    // The resident set from /proc, in kilobytes; nullopt once the process is gone.
    std::optional<long> residentKb() const;

private:
    void pump();
    void reap(int options);

    pid_t pid_ = -1;
    int outFd_ = -1;
    int errFd_ = -1;
    std::string out_;
    std::string err_;
    std::optional<int> status_;
};

// "exited with 0", "killed by signal 11", ...
std::string describeStatus(const std::optional<int>& status);

// Runs xdotool with the private DISPLAY and waits for it; its exit code, or -1 if it
// had to be killed.
int xdotool(const std::vector<std::string>& args, milliseconds timeout = seconds(60));

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
std::string toString(const Rgb& c);

inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
inline constexpr Rgb kGrey{200, 200, 200};

// The body colour of a circle placed at (x, y) in a window of the given size: red
// from the row, green from the column, blue full.
Rgb bodyColour(int x, int y, int width = 1024, int height = 768);

struct Rect {
    int x0, y0, x1, y1;  // x1 and y1 are exclusive
    bool contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;  // row by row from the top

    bool empty() const { return pixels.empty(); }
    const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    long count(const std::function<bool(const Rgb&)>& match) const;
    long count(const Rgb& colour) const;
    long count(const Rgb& colour, const Rect& area) const;
    // As a binary PPM, for a look at what a failing test saw; the path, or "" if
    // it could not be written.
    std::string save(const std::string& path) const;
};

// The rows and columns that the help text's cells cover in a window of this height.
Rect helpTextCells(int windowHeight);

// One connection to the private server, for looking at windows and sending what a
// window manager would.
class XClient {
public:
    XClient();  // the display DISPLAY names
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    // The mapped top-level window that speaks WM_PROTOCOLS, once one exists.
    std::optional<Window> waitForTopLevel(milliseconds timeout);

    struct Geometry {
        int x, y, width, height;  // x and y: the inside's top-left on the root
    };
    std::optional<Geometry> geometry(Window window);
    // WM_NAME as stored; nullopt if the window has none.
    std::optional<std::string> title(Window window);

    // The whole window; empty if it cannot be read (gone, or not on the screen).
    Image capture(Window window);

    void focus(Window window);
    void setAutoRepeat(bool on);
    // The close request a window manager sends for the close button.
    void requestClose(Window window);
    // Closes the connection; nothing may be asked of this client after it.
    void disconnect();

private:
    Display* display_ = nullptr;
};

// A program started on a server of its own, its window found, moved where it can
// be read whole and given the keyboard focus.
class Session {
public:
    explicit Session(const std::vector<std::string>& argv, const std::string& screen = "1280x1024x24",
                     const std::vector<std::string>& serverOptions = {});

    Process& program() { return program_; }
    XClient& x() { return x_; }
    Window window() const { return window_; }

    Image frame() { return x_.capture(window_); }
    // Captures until one satisfies `done`; that image, or nullopt when time is up.
    std::optional<Image> waitForFrame(const std::function<bool(const Image&)>& done,
                                      milliseconds timeout);
    // Whether every capture over the whole duration satisfies `holds`.
    bool holdsFor(const std::function<bool(const Image&)>& holds, milliseconds duration);

    // xdotool with these arguments, which must succeed.
    void input(const std::vector<std::string>& args, milliseconds timeout = seconds(60));
    void click(int x, int y, int button = 1);
    void key(const std::string& name);
    // Resizes and waits until the server reports the new size.
    void resize(int width, int height);
    // Ends the X server under the program with the signal; the test's own
    // connection is closed first, so that only the program sees it go.
    void stopServer(int signal);
    const std::string& display() const { return xvfb_.display(); }

private:
    // Destroyed in reverse: the program goes first, then the connection, then the
    // server that both depend on.
    PrivateXvfb xvfb_;
    XClient x_;
    Process program_;
    Window window_ = 0;
};

}  // namespace e2e
