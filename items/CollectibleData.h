#pragma once
#include <string>

#include "engine/core/Math.h"

enum class CollectibleType { Currency = 0, Food = 1 };

/// The saved record of a currency pickup or a food lying on the house floor. The pickup or food
/// holds its own record and the house's list holds the same one: records compare by identity.
struct CollectibleData {
    CollectibleType type = CollectibleType::Currency;
    engine::Vec3 position;
    /// Currency key or food key.
    std::string key;
    int amount = 0;
    bool showHintIfNotPickedUp = false;
    std::string id;
    bool expires = false;
    bool dropAnimated = false;
};
