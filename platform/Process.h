#pragma once
#include <string>
#include <vector>

#include "platform/Result.h"

namespace platform {

/// Starting other programs, never through a shell: each argument reaches the program as it is.
class Process {
public:
    /// Runs `argv[0]` (looked up in PATH) with the other arguments and waits for it to end.
    /// Returns its exit code (128 + the signal when a signal ended it), or an Error when it could
    /// not be started.
    static Result<int> RunAndWait(const std::vector<std::string>& argv);
};

}  // namespace platform
