/*
 * Starts Xvfb as a child process and learns its display number through a pipe. The constructor
 * forks, the child becomes the server, and the parent reads the number and points DISPLAY at it.
 * The destructor stops the child and restores the earlier DISPLAY. On failure error_ is set and
 * pid_ stays or becomes -1.
 */
#include "tests/desktop/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace desktoptest {

XvfbServer::XvfbServer(int width, int height) {
    if (const char* d = std::getenv("DISPLAY")) hadDisplay_ = true, previousDisplay_ = d;
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "no pipe";
        return;
    }
    std::string fd = std::to_string(fds[1]);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> args{"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    // The pointers refer to the strings in args, which must stay unchanged until execvp.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        // The server goes with the program that started it, even when that program dies.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        close(fds[0]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    // With the parent's write end closed, a child that dies early shows up as end of file on the
    // read.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        error_ = "Xvfb does not start (install it with scripts/install-deps)";
        return;
    }
    pid_ = pid;
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    // The 10 seconds apply to each wait for a byte, not to the whole number. Reading "7" and a
    // newline gives display ":7".
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n') break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        error_ = "Xvfb did not report its display";
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return;
    }
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
}

XvfbServer::~XvfbServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (hadDisplay_) setenv("DISPLAY", previousDisplay_.c_str(), 1);
    else unsetenv("DISPLAY");
}

}  // namespace desktoptest
