#pragma once
#include "engine/core/Behaviour.h"
#include "items/unlockable/UnlockableItemReference.h"

/// Marks an object as the unlockable object it was made for.
class UnlockableItemUpdater : public engine::Behaviour {
public:
    UnlockableItemReference reference;

    void Init(const UnlockableItemReference& itemReference) { reference = itemReference; }
};
