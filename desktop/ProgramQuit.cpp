#include "desktop/ProgramQuit.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "foundation/save/SavedData.h"
#include "platform/Log.h"

namespace desktop {

bool ProgramQuit() {
    if (engine::Engine::HasCurrent()) engine::Engine::Current().SendApplicationQuit();
    const bool finished = SavedData::WaitForPendingSaves(std::chrono::seconds(10));
    // No frame follows: what the last writes logged must still reach the log.
    platform::Log::DeliverPending();
    if (finished) return true;
    platform::Log::Error("The last save did not finish within 10 seconds; it may be lost");
    return false;
}

}  // namespace desktop
