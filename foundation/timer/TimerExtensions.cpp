/*
 * Forwards a timer to the registry: saving is static and needs no manager instance, while deleting
 * goes through the live one because it also edits that manager's list.
 */
#include "foundation/timer/TimerExtensions.h"

#include "foundation/timer/TimerManager.h"
#include "platform/Log.h"

void TimerExtensions::SaveTimer(const Timer& timer) { TimerManager::SaveTimer(timer); }

void TimerExtensions::DeleteTimer(const std::shared_ptr<Timer>& timer) {
    if (TimerManager* manager = TimerManager::Instance.get()) {
        manager->DeleteTimer(timer);
        return;
    }
    platform::Log::Error("TimerExtensions.DeleteTimer: there is no TimerManager; timer " +
                         (timer ? timer->key : std::string("(none)")) + " kept");
}
