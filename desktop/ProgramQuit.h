#pragma once

namespace desktop {

/// Ends a run the way the platform quits an app: the engine's quit reaches every behaviour (the
/// kit saves the saved data there), then this waits for that background write to reach the disk,
/// so nothing set before the window closed is lost. False (logged) when the write did not finish.
bool ProgramQuit();

}  // namespace desktop
