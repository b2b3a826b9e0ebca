#pragma once
#include <memory>

#include "foundation/timer/Timer.h"

/// Shorthands that reach the timer registry from a timer.
class TimerExtensions {
public:
    /// TimerManager::SaveTimer.
    static void SaveTimer(const Timer& timer);
    /// TimerManager::Instance->DeleteTimer; logged and skipped when there is no manager.
    static void DeleteTimer(const std::shared_ptr<Timer>& timer);
};
