#include "x11_presenter.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdlib>

namespace kit::detail {

struct X11Presenter::Handles {
    Display* display = nullptr;
    Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
};

namespace {

// XShmAttach fails, asynchronously, where the server cannot reach our memory;
// the error is caught here instead of ending the program.
bool attachFailed = false;
int noteAttachError(Display*, XErrorEvent*) {
    attachFailed = true;
    return 0;
}

bool attach(Display* display, XShmSegmentInfo& segment) {
    attachFailed = false;
    XSync(display, False);
    const auto previous = XSetErrorHandler(noteAttachError);
    XShmAttach(display, &segment);
    XSync(display, False);
    XSetErrorHandler(previous);
    return !attachFailed;
}

}  // namespace

std::unique_ptr<X11Presenter> X11Presenter::forCurrentWindow() {
    auto x = std::make_unique<Handles>();
    x->display = glXGetCurrentDisplay();
    x->window = static_cast<Window>(glXGetCurrentDrawable());
    if (!x->display || !x->window) return nullptr;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x->display, x->window, &attributes)) return nullptr;
    const Visual* v = attributes.visual;
    // The frame is painted as 0x00RRGGBB; other layouts go through OpenGL.
    if (attributes.depth != 24 || v->c_class != TrueColor || v->red_mask != 0xff0000 ||
        v->green_mask != 0xff00 || v->blue_mask != 0xff) {
        return nullptr;
    }
    // Pixels go to the server as the host stores them.
    const int hostOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    if (ImageByteOrder(x->display) != hostOrder) return nullptr;
    x->visual = attributes.visual;
    x->depth = attributes.depth;
    // The screen's own graphics context, which the display frees as it closes: one
    // of ours could only be freed while the display is open, and the toolkit
    // closes it before the kit's renderer goes.
    const int screen = XScreenNumberOfScreen(attributes.screen);
    if (DefaultDepth(x->display, screen) != attributes.depth) return nullptr;
    x->gc = DefaultGC(x->display, screen);
    auto presenter = std::unique_ptr<X11Presenter>(new X11Presenter(std::move(x)));
    presenter->shm_ = XShmQueryExtension(presenter->x_->display);
    return presenter;
}

X11Presenter::X11Presenter(std::unique_ptr<Handles> handles) : x_(std::move(handles)) {}

// The presenter lives as long as the kit's renderer, to the process's static
// clean-up, when the toolkit has already closed the display: nothing here may
// talk to the server. The server frees what the connection held when it closes,
// and the segment, already marked for removal, goes with the process. (A
// renderer replaced while the display is open, as tests replace theirs, leaves
// the server attached to its segment until then.)
X11Presenter::~X11Presenter() { release(false); }

void X11Presenter::release(bool detach) {
    if (!x_->image) return;
    if (x_->segment.shmaddr) {
        if (detach) {
            XShmDetach(x_->display, &x_->segment);
            XSync(x_->display, False);
        }
        shmdt(x_->segment.shmaddr);
        x_->segment = {};
    }
    // XDestroyImage frees the data too: for a shared image it must not.
    if (x_->image->obdata) x_->image->data = nullptr;
    XDestroyImage(x_->image);
    x_->image = nullptr;
    width_ = height_ = 0;
}

std::uint32_t* X11Presenter::frame(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    if (x_->image && width == width_ && height == height_) {
        return reinterpret_cast<std::uint32_t*>(x_->image->data);
    }
    release(true);
    const auto bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    auto* display = x_->display;
    if (shm_) {
        XShmSegmentInfo& segment = x_->segment;
        XImage* image = XShmCreateImage(display, x_->visual, static_cast<unsigned>(x_->depth), ZPixmap,
                                        nullptr, &segment, static_cast<unsigned>(width),
                                        static_cast<unsigned>(height));
        if (image && image->bytes_per_line == width * 4) {
            segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
            segment.shmaddr = segment.shmid >= 0 ? static_cast<char*>(shmat(segment.shmid, nullptr, 0))
                                                 : reinterpret_cast<char*>(-1);
            segment.readOnly = False;
            if (segment.shmaddr != reinterpret_cast<char*>(-1)) {
                // Marked for removal before the server is asked to attach it (Linux
                // lets it still), the segment goes when both sides have detached,
                // however and whenever the program ends.
                shmctl(segment.shmid, IPC_RMID, nullptr);
                image->data = segment.shmaddr;
                if (attach(display, segment)) {
                    image->obdata = reinterpret_cast<char*>(&segment);
                    x_->image = image;
                    width_ = width, height_ = height;
                    return reinterpret_cast<std::uint32_t*>(image->data);
                }
                shmdt(segment.shmaddr);
            } else if (segment.shmid >= 0) {
                shmctl(segment.shmid, IPC_RMID, nullptr);
            }
            segment = {};
            image->data = nullptr;
        }
        if (image) XDestroyImage(image);
        // Not for this server, or not this big: plain images from now on.
        shm_ = false;
    }
    auto* data = static_cast<char*>(std::malloc(bytes));
    if (!data) return nullptr;
    XImage* image = XCreateImage(display, x_->visual, static_cast<unsigned>(x_->depth), ZPixmap, 0, data,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height), 32, width * 4);
    if (!image) {
        std::free(data);
        return nullptr;
    }
    x_->image = image;
    width_ = width, height_ = height;
    return reinterpret_cast<std::uint32_t*>(data);
}

void X11Presenter::present() {
    if (!x_->image) return;
    const auto w = static_cast<unsigned>(width_), h = static_cast<unsigned>(height_);
    if (shm_) {
        XShmPutImage(x_->display, x_->window, x_->gc, x_->image, 0, 0, 0, 0, w, h, False);
    } else {
        XPutImage(x_->display, x_->window, x_->gc, x_->image, 0, 0, 0, 0, w, h);
    }
    // The server reads shared memory after the request: wait until it has.
    XSync(x_->display, False);
}

}  // namespace kit::detail
