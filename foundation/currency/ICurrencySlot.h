#pragma once
#include <string>

#include "engine/core/Math.h"
#include "foundation/common/ItemType.h"

/// The slot beside the star bar that shows a currency's balance. The inventory cell implements
/// it, so the bar binds its slot without reaching into the screens.
class ICurrencySlot {
public:
    virtual ~ICurrencySlot() = default;
    /// Sets the slot up for a kind of item; a non-zero `customSize` becomes its size.
    virtual void Init(ItemType type, int siblingIndex, engine::Vec2 customSize) = 0;
    /// Binds the slot to a currency key.
    virtual void SetCurrencyName(const std::string& name) = 0;
};
