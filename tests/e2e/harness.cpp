/*
 * Starts a program on a private X server, drives it with real input through xdotool, and reads
 * back its window's pixels, output and exit status. Session ties the parts together: it finds the
 * program's window through XClient, moves it to the screen's corner and focuses it, after which
 * screen and window coordinates agree. Process owns a child and the read ends of its two pipes,
 * and nearly every query on it first empties those pipes. Effects that arrive asynchronously are
 * awaited with pollUntil rather than assumed.
 */
#include "harness.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace e2e {

// The condition is tried before the clock is looked at, so it runs at least once even with a
// timeout of zero; waitExit(milliseconds(0)) relies on that to ask for the state without waiting.
// The time spent inside the condition is not cut short by the deadline.
bool pollUntil(const std::function<bool()>& done, milliseconds timeout, milliseconds interval) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (done()) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(interval);
    }
}

// ---------------------------------------------------------------------------------
// Process

namespace {

void setNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

// Takes the descriptor by reference because -1 is the mark for a closed pipe: once the end has
// been seen, later calls return at once and waitExit can tell that the output is complete.
void drain(int& fd, std::string& into) {
    if (fd < 0) return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        if (n == 0) {  // the writer is gone: nothing more will come
            close(fd);
            fd = -1;
        }
        return;  // EAGAIN: nothing more for now
    }
}

}  // namespace

Process::Process(const std::vector<std::string>& argv) {
    if (argv.empty()) throw std::invalid_argument("no program");
    int out[2], err[2];
    if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // A test that dies must not leave a window behind on its server.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        // The program keeps only the copies at descriptors 1 and 2, so both pipes reach their end
        // when those are closed.
        close(out[0]), close(out[1]), close(err[0]), close(err[1]);
        // The program gets the signals' ordinary meaning whatever the test runner
        // ignores or blocks (a background job of a shell ignores SIGINT).
        for (const int signal : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(signal, SIG_DFL);
        // The blocked-signal mask, like ignored signals, survives exec, so it has to be emptied
        // here.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const int devNull = open("/dev/null", O_RDONLY);
        if (devNull >= 0) dup2(devNull, STDIN_FILENO);
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        // execvp finds the end of the list by this null pointer. The strings go to the program as
        // they are, with no shell to split or quote them.
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only if execvp failed. _exit skips the exit handlers and stdio buffers copied
        // from the test process, which would otherwise run or be written twice. The failure shows
        // up as "exited with 127".
        _exit(127);
    }
    // While the parent held a write end, read would never report the end of the pipe, even after
    // the program is gone.
    close(out[1]);
    close(err[1]);
    outFd_ = out[0];
    errFd_ = err[0];
    // Only the read ends are made non-blocking; the program's own writes behave as usual.
    setNonBlocking(outFd_);
    setNonBlocking(errFd_);
}

// Killing comes first, and it also reaps the child, so no zombie stays behind.
Process::~Process() {
    kill();
    if (outFd_ >= 0) close(outFd_);
    if (errFd_ >= 0) close(errFd_);
}

// A pipe holds a limited amount, and a program that fills it blocks in its next write. Calling
// this in each poll of running() keeps a talkative program going.
void Process::pump() {
    drain(outFd_, out_);
    drain(errFd_, err_);
}

// The status can be collected only once, and the pid may be reused afterwards, so a stored status
// ends the matter. With WNOHANG a live child makes waitpid return 0 and status_ stays empty; with
// 0 the call blocks until the child ends.
void Process::reap(int options) {
    if (status_ || pid_ <= 0) return;
    int status = 0;
    pid_t r;
    do r = waitpid(pid_, &status, options);
    while (r < 0 && errno == EINTR);
    if (r == pid_) status_ = status;
}

bool Process::running() {
    pump();
    reap(WNOHANG);
    return !status_;
}

std::optional<int> Process::waitExit(milliseconds timeout) {
    pollUntil([&] { return !running(); }, timeout, milliseconds(5));
    if (!status_) return std::nullopt;
    // Whatever the process wrote before it ended is still in the pipes.
    pollUntil(
        [&] {
            // The wait is bounded because a descendant of the program may have inherited the pipes
            // and still hold them open.
            pump();
            return outFd_ < 0 && errFd_ < 0;
        },
        seconds(2), milliseconds(5));
    return status_;
}

void Process::kill() {
    // running() reaps a child that has already ended, so the signal is not sent to a pid that is
    // no longer ours.
    if (pid_ <= 0 || !running()) return;
    ::kill(pid_, SIGKILL);
    reap(0);
}

// The reference is to the growing buffer itself: a later call that pumps, running() included, may
// append to the text the caller is looking at.
const std::string& Process::out() {
    pump();
    return out_;
}

const std::string& Process::err() {
    pump();
    return err_;
}

std::optional<long> Process::residentKb() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        // From "VmRSS:     5120 kB" the text after the sixth character goes to stol, which skips
        // the blanks and stops at " kB", giving 5120. A process that has ended has no such line,
        // so the result is empty.
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    }
    return std::nullopt;
}

// Expects the raw status from waitpid, not an exit code: exit(3) is stored as 768 and comes out as
// "exited with 3".
std::string describeStatus(const std::optional<int>& status) {
    if (!status) return "still running";
    if (WIFEXITED(*status)) return "exited with " + std::to_string(WEXITSTATUS(*status));
    if (WIFSIGNALED(*status)) return "killed by signal " + std::to_string(WTERMSIG(*status));
    return "wait status " + std::to_string(*status);
}

int xdotool(const std::vector<std::string>& args, milliseconds timeout) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    Process tool(argv);
    const auto status = tool.waitExit(timeout);
    // -1 covers both a tool that ran out of time and one killed by a signal. An overdue tool is
    // killed by its destructor on return.
    if (!status || !WIFEXITED(*status)) return -1;
    return WEXITSTATUS(*status);
}

// ---------------------------------------------------------------------------------
// Pixels

std::string toString(const Rgb& c) {
    std::ostringstream s;
    s << '(' << c.r << ", " << c.g << ", " << c.b << ')';
    return s.str();
}

// Green follows x and red follows y. In a 1024 x 768 window, (512, 384) gives 127.5 for both, cut
// to (127, 127, 255).
Rgb bodyColour(int x, int y, int width, int height) {
    // Single precision and truncation, as placement computes it.
    const float green = static_cast<float>(x) / static_cast<float>(width) * 255.f;
    const float red = static_cast<float>(y) / static_cast<float>(height) * 255.f;
    return {static_cast<int>(red), static_cast<int>(green), 255};
}

long Image::count(const std::function<bool(const Rgb&)>& match) const {
    long n = 0;
    for (const auto& p : pixels) n += match(p) ? 1 : 0;
    return n;
}

long Image::count(const Rgb& colour) const {
    return count([&](const Rgb& p) { return p == colour; });
}

long Image::count(const Rgb& colour, const Rect& area) const {
    long n = 0;
    // The area's far edges are excluded, and it is clipped to the image, so a rectangle partly or
    // wholly outside counts just the pixels that exist.
    for (int y = std::max(area.y0, 0); y < std::min(area.y1, height); ++y) {
        for (int x = std::max(area.x0, 0); x < std::min(area.x1, width); ++x) {
            n += at(x, y) == colour ? 1 : 0;
        }
    }
    return n;
}

// Writes a binary PPM, one byte per channel, and returns the path, or an empty string if the
// stream failed.
std::string Image::save(const std::string& path) const {
    std::ofstream file(path, std::ios::binary);
    file << "P6\n" << width << ' ' << height << "\n255\n";
    for (const auto& p : pixels) {
        const char rgb[] = {static_cast<char>(p.r), static_cast<char>(p.g), static_cast<char>(p.b)};
        file.write(rgb, 3);
    }
    return file ? path : "";
}

Rect helpTextCells(int windowHeight) {
    // 48 cells 8 pixels wide from x = 20; each reaches 11 rows above the baseline
    // (height - 20) and 3 below it.
    const int baseline = windowHeight - 20;
    // For a height of 768 the baseline is 748, and the area runs from x 20 to 404 and y 737 to
    // 751, far edges excluded.
    return {20, baseline - 11, 20 + 48 * 8, baseline + 3};
}

// ---------------------------------------------------------------------------------
// X

namespace {

// The default handler ends the test process; a window that vanished between two
// requests is an ordinary event here.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

}  // namespace

XClient::XClient() {
    // A null name means the DISPLAY variable, which must name the private server by now.
    display_ = XOpenDisplay(nullptr);
    if (!display_) throw std::runtime_error("cannot open the private display");
    // The handler is set for the whole process, not for this connection. Failed requests then show
    // only in the return values checked below.
    XSetErrorHandler(ignoreXError);
}

XClient::~XClient() { disconnect(); }

// Clearing the pointer lets the destructor run after an explicit disconnect without closing twice.
void XClient::disconnect() {
    if (display_) XCloseDisplay(display_);
    display_ = nullptr;
}

std::optional<Window> XClient::waitForTopLevel(milliseconds timeout) {
    const Atom protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
    std::optional<Window> found;
    pollUntil(
        [&] {
            // With no window manager to reparent it, the program's window is a direct child of the
            // root. A viewable child carrying WM_PROTOCOLS is taken as the main window.
            Window root = 0, parent = 0, *children = nullptr;
            unsigned n = 0;
            if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &n))
                return false;
            for (unsigned i = 0; i < n && !found; ++i) {
                XWindowAttributes attributes;
                // The window may have gone since the tree was read; the others are still worth a
                // look.
                if (!XGetWindowAttributes(display_, children[i], &attributes)) continue;
                if (attributes.map_state != IsViewable) continue;
                Atom type = 0;
                int format = 0;
                unsigned long items = 0, after = 0;
                unsigned char* data = nullptr;
                // The call succeeds for a missing property too, and then reports the type None.
                if (XGetWindowProperty(display_, children[i], protocols, 0, 16, False, AnyPropertyType,
                                       &type, &format, &items, &after, &data) == Success &&
                    type != None) {
                    found = children[i];
                }
                if (data) XFree(data);
            }
            if (children) XFree(children);
            return found.has_value();
        },
        timeout, milliseconds(20));
    return found;
}

std::optional<XClient::Geometry> XClient::geometry(Window window) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) return std::nullopt;
    int x = 0, y = 0;
    Window child = 0;
    // The attributes give a position relative to the parent; translating the window's origin gives
    // the one on the screen.
    if (!XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child))
        return std::nullopt;
    return Geometry{x, y, attributes.width, attributes.height};
}

std::optional<std::string> XClient::title(Window window) {
    XTextProperty property{};
    if (!XGetWMName(display_, window, &property)) return std::nullopt;
    std::string name(reinterpret_cast<const char*>(property.value), property.nitems);
    if (property.value) XFree(property.value);
    return name;
}

// Any failure yields an empty image, which callers must check for: the window may be gone, or
// reach beyond the screen, where the server refuses to read it.
Image XClient::capture(Window window) {
    Image image;
    const auto g = geometry(window);
    if (!g || g->width <= 0 || g->height <= 0) return image;
    XImage* x = XGetImage(display_, window, 0, 0, static_cast<unsigned>(g->width),
                          static_cast<unsigned>(g->height), AllPlanes, ZPixmap);
    if (!x) return image;
    // The number of zero bits below a mask is the channel's shift: with red mask 0xff0000 it is
    // 16, and pixel 0x7f3fff gives red 127.
    const int redShift = std::countr_zero(x->red_mask);
    const int greenShift = std::countr_zero(x->green_mask);
    const int blueShift = std::countr_zero(x->blue_mask);
    image.width = x->width;
    image.height = x->height;
    image.pixels.resize(static_cast<std::size_t>(x->width) * static_cast<std::size_t>(x->height));
    for (int row = 0; row < x->height; ++row) {
        for (int col = 0; col < x->width; ++col) {
            unsigned long p;
            if (x->bits_per_pixel == 32) {
                // Reading the word directly avoids a function call per pixel. Rows are found by
                // bytes_per_line, since they may be padded.
                p = reinterpret_cast<const std::uint32_t*>(x->data + row * x->bytes_per_line)[col];
            } else {
                p = XGetPixel(x, col, row);
            }
            image.pixels[static_cast<std::size_t>(row * x->width + col)] = {
                static_cast<int>((p & x->red_mask) >> redShift),
                static_cast<int>((p & x->green_mask) >> greenShift),
                static_cast<int>((p & x->blue_mask) >> blueShift)};
        }
    }
    XDestroyImage(x);
    return image;
}

void XClient::focus(Window window) {
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    // xdotool uses a connection of its own, so the server must have handled this request before
    // any key is sent.
    XSync(display_, False);
}

// The setting belongs to the server, so it affects every client. With repeat on, a held key would
// produce further events by itself.
void XClient::setAutoRepeat(bool on) {
    if (on) {
        XAutoRepeatOn(display_);
    } else {
        XAutoRepeatOff(display_);
    }
    XSync(display_, False);
}

// Sends the message a window manager sends for its close button. The program decides what to do
// with it; nothing here waits for the window to go.
void XClient::requestClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

// ---------------------------------------------------------------------------------
// Session

Session::Session(const std::vector<std::string>& argv, const std::string& screen,
                 const std::vector<std::string>& serverOptions)
    : xvfb_(screen, serverOptions), program_(argv) {
    const auto window = x_.waitForTopLevel(seconds(20));
    if (!window) {
        const auto status = program_.waitExit(milliseconds(0));
        // Throwing here still destroys the members already built, which ends the program.
        throw std::runtime_error("no window appeared (program: " + describeStatus(status) + ")" +
                                 ", stderr: " + program_.err());
    }
    window_ = *window;
    // With no window manager the window may start at (-1, -1), where reading it back
    // would be clipped.
    input({"windowmove", std::to_string(window_), "0", "0"});
    // xdotool may return before the move has taken effect, so the position is polled.
    const bool moved = pollUntil(
        [&] {
            const auto g = x_.geometry(window_);
            return g && g->x == 0 && g->y == 0;
        },
        seconds(10));
    if (!moved) throw std::runtime_error("the window did not move to (0, 0)");
    x_.focus(window_);
}

std::optional<Image> Session::waitForFrame(const std::function<bool(const Image&)>& done,
                                           milliseconds timeout) {
    std::optional<Image> result;
    pollUntil(
        [&] {
            Image image = frame();
            // An empty capture counts as not yet, whereas holdsFor takes it as a failure.
            if (image.empty() || !done(image)) return false;
            result = std::move(image);
            return true;
        },
        timeout, milliseconds(10));
    return result;
}

// Looks at samples about 10 ms or more apart, so a change that comes and goes between two of them
// is not noticed.
bool Session::holdsFor(const std::function<bool(const Image&)>& holds, milliseconds duration) {
    const auto end = Clock::now() + duration;
    int frames = 0;
    while (Clock::now() < end) {
        const Image image = frame();
        if (image.empty()) return false;
        if (!holds(image)) return false;
        ++frames;
        std::this_thread::sleep_for(milliseconds(10));
    }
    // Without a single frame examined nothing has been shown to hold, so a duration of zero gives
    // false.
    return frames > 0;
}

void Session::input(const std::vector<std::string>& args, milliseconds timeout) {
    const int code = xdotool(args, timeout);
    if (code != 0) {
        std::string command = "xdotool";
        for (const auto& a : args) command += " " + a;
        throw std::runtime_error(command + " failed with " + std::to_string(code));
    }
}

void Session::click(int x, int y, int button) {
    // These are screen coordinates; they match the window's because the constructor put it at (0,
    // 0).
    input({"mousemove", std::to_string(x), std::to_string(y), "click", std::to_string(button)});
}

void Session::key(const std::string& name) { input({"key", name}); }

void Session::stopServer(int signal) {
    // Xlib ends the process when it finds its connection broken, so ours is closed before the
    // server goes. The X client cannot be used after this.
    x_.disconnect();
    xvfb_.stop(signal);
}

// Returns once the server reports the new size; the program may not have drawn a frame at that
// size yet.
void Session::resize(int width, int height) {
    input({"windowsize", std::to_string(window_), std::to_string(width), std::to_string(height)});
    const bool resized = pollUntil(
        [&] {
            const auto g = x_.geometry(window_);
            return g && g->width == width && g->height == height;
        },
        seconds(10));
    if (!resized) throw std::runtime_error("the window did not take the new size");
}

}  // namespace e2e
