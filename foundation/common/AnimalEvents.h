#pragma once
#include <string>

#include "engine/core/Event.h"

/// What the creature registry tells the folders below the creatures (the kit's analytics). It
/// stands this low so that they can listen and ask without reaching up into the creatures;
/// `AnimalManager` raises the event (under the same name) and answers the roster.
struct AnimalEvents {
    /// Raised with the creature key when a creature is unlocked.
    static inline engine::Event<const std::string&> OnUnlockAnimal{true};
};

/// The live creature registry, for folders below the creatures; absent before the registry has
/// woken (and after it is gone), where no creature counts as unlocked.
class IAnimalRoster {
public:
    virtual ~IAnimalRoster() = default;
    /// How many creatures the player owns.
    virtual int GetUnlockedAnimalCount() const = 0;
};
