// A private X server for tests that need a display: never the one the developer
// is looking at, and gone when the test process ends.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

class PrivateXvfb {
public:
    // Starts Xvfb on a free display number and points DISPLAY at it; `options`
    // go on its command line (such as "-extension", "MIT-SHM" to leave one out).
    explicit PrivateXvfb(const std::string& screen = "1280x1024x24", const std::vector<std::string>& options = {});
    ~PrivateXvfb();
    PrivateXvfb(const PrivateXvfb&) = delete;
    PrivateXvfb& operator=(const PrivateXvfb&) = delete;

    const std::string& display() const { return display_; }
    // Ends the server now with the signal, as if it went away under its clients.
    void stop(int signal);

private:
    pid_t pid_ = -1;
    std::string display_;
};
