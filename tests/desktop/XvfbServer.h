#pragma once
#include <string>
#include <sys/types.h>

namespace desktoptest {

/// A private X server (Xvfb): started on a free display number, DISPLAY pointed at it, stopped
/// (and DISPLAY restored) when destroyed. Window tests share the program's one (`SharedXvfb`).
class XvfbServer {
public:
    XvfbServer(int width = 1920, int height = 1080);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    /// Whether the server runs; when not, `error` says why.
    bool running() const { return pid_ > 0; }
    const std::string& error() const { return error_; }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
    std::string previousDisplay_;
    bool hadDisplay_ = false;
};

}  // namespace desktoptest
