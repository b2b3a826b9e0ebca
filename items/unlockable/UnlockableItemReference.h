#pragma once
#include <optional>
#include <string>
#include <utility>

#include "items/unlockable/UnlockableItemScriptableObject.h"

/// A story unit's reference to an unlockable object by name; the record is found on first use
/// in the live manager's catalogue and kept.
struct UnlockableItemReference {
    std::string name;

    UnlockableItemReference() = default;
    explicit UnlockableItemReference(std::string itemName) : name(std::move(itemName)) {}

    /// The record, or nullptr while no manager or catalogue has that name (the next read tries again).
    const UnlockableItemScriptableObject* Item();

private:
    std::optional<UnlockableItemScriptableObject> item_;
};
