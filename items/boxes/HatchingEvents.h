#pragma once
#include <string>

#include "engine/core/Event.h"

/// The hatching window's events, declared here so items can hear them; the window raises them.
struct HatchingEvents {
    /// Raised once per closing, as the fade starts: the creature key after an egg, the item tag
    /// after an item box.
    static inline engine::Event<std::string> OnHatchingComplete{true};
};
