#pragma once
#include <chrono>
#include <functional>

namespace desktop {

/// Waits at most the time given for the program's background writes to reach the disk; false
/// when they did not finish.
using WaitForWrites = std::function<bool(std::chrono::milliseconds)>;

/// Ends a run the way the platform quits an app: the engine's quit reaches every behaviour (the
/// kit saves the saved data there), then `waitForWrites` (the program's, as the desktop knows no
/// saved data) waits for that background write to reach the disk, so nothing set before the
/// window closed is lost. False (logged) when the write did not finish.
bool ProgramQuit(const WaitForWrites& waitForWrites);

}  // namespace desktop
