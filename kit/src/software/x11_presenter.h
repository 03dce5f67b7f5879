// Shows frames painted in memory in the kit's X window: through an image in
// memory shared with the server (MIT-SHM) where the server offers it, by plain
// XPutImage where it does not (a display on another machine).
#pragma once

#include <cstdint>
#include <memory>

namespace kit::detail {

class X11Presenter {
public:
    // For the window of the current GLX context; null unless the window keeps
    // 8-bit red, green and blue in 32-bit pixels as 0x00RRGGBB (TrueColor).
    static std::unique_ptr<X11Presenter> forCurrentWindow();
    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    // Memory for a frame of this size, `width` pixels a row, top row first; the
    // same memory until the size changes. Null if it cannot be had.
    std::uint32_t* frame(int width, int height);
    // The frame's pixels into the window; returns once the server has them, so
    // the memory may be painted again.
    void present();

    // Whether frames go through shared memory: while the server offers it and
    // attaching has not failed.
    bool sharedMemory() const { return shm_; }

private:
    struct Handles;
    explicit X11Presenter(std::unique_ptr<Handles> handles);
    void release(bool detach);

    std::unique_ptr<Handles> x_;
    bool shm_ = false;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace kit::detail
