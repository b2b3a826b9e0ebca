#pragma once
#include "items/CollectibleData.h"

/// A thing lying on the house floor with a saved record: a currency pickup or a piece of food.
class ICollectable {
public:
    virtual ~ICollectable() = default;
    /// A copy of its record as it stands.
    virtual CollectibleData GetData() = 0;
};
