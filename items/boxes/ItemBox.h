#pragma once
#include "engine/core/Object.h"
#include "items/boxes/HatchableBox.h"
#include "items/registry/HouseItemData.h"

class ItemBase;

/// The box over a locked house item.
class ItemBox : public HatchableBox {
public:
    engine::Ref<ItemBase> item;
    ItemBoxData boxData;

    /// Covers the item: scale, place, hides the item and registers.
    void SetUpBox(ItemBase* boxedItem, const ItemBoxData& data);
    /// Saves the item's unlock time and unregisters (which announces the item).
    void SetUnlocked();
    BoxType GetBoxType() const { return boxData.boxType; }
    void Destroy();
};
