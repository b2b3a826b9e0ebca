#include "desktop/ProgramQuit.h"

#include "engine/core/Engine.h"
#include "platform/Log.h"

namespace desktop {

bool ProgramQuit(const WaitForWrites& waitForWrites) {
    if (engine::Engine::HasCurrent()) engine::Engine::Current().SendApplicationQuit();
    const bool finished = !waitForWrites || waitForWrites(std::chrono::seconds(10));
    // No frame follows: what the last writes logged must still reach the log.
    platform::Log::DeliverPending();
    if (finished) return true;
    platform::Log::Error("The last save did not finish within 10 seconds; it may be lost");
    return false;
}

}  // namespace desktop
