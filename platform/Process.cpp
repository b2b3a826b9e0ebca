/*
 * Starts a program with this process's environment and blocks until it ends, turning the wait
 * status into one int.
 */
#include "platform/Process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace platform {

Result<int> Process::RunAndWait(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty())
        return Error{std::make_error_code(std::errc::invalid_argument), "No program to run"};
    std::vector<char*> args;
    // The pointers borrow from argv, which outlives the call; the null added after them ends the
    // list.
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int started = ::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (started != 0) {
        std::error_code code(started, std::generic_category());
        return Error{code, "Cannot start '" + argv[0] + "': " + code.message()};
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        // A signal handler can interrupt the wait with EINTR; the child is still running, so wait
        // again.
        if (errno != EINTR) {
            std::error_code code(errno, std::generic_category());
            return Error{code, "Cannot wait for '" + argv[0] + "': " + code.message()};
        }
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Signal 9 gives 137, the same as a plain exit with 137.
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return -1;
}

}  // namespace platform
