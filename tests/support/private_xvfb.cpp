/*
 * Runs an Xvfb child process: the constructor forks it, waits on a pipe until the server writes
 * its display number, and points DISPLAY there, while stop signals the child and reaps it.
 */
#include "private_xvfb.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

PrivateXvfb::PrivateXvfb(const std::string& screen, const std::vector<std::string>& options) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // The server must not outlive a test that crashes.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        std::vector<const char*> args{"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
                                      "-nolisten", "tcp", "-noreset"};
        for (const auto& option : options) args.push_back(option.c_str());
        args.push_back(nullptr);
        execvp("Xvfb", const_cast<char* const*>(args.data()));
        _exit(127);
    }
    // The parent must drop its own write end, or the read below would never see end of file when
    // the child dies without writing a number.
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not start (is it installed?)");
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
}

PrivateXvfb::~PrivateXvfb() { stop(SIGTERM); }

void PrivateXvfb::stop(int signal) {
    if (pid_ <= 0) return;
    kill(pid_, signal);
    int status = 0;
    waitpid(pid_, &status, 0);
    // Turns a second stop, such as the destructor's after an explicit one, into a no-op.
    pid_ = -1;
}
