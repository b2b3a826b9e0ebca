#pragma once
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "items/boxes/HatchableBox.h"
#include "items/registry/HouseItemData.h"

class ItemBase;
namespace engine {
struct Sprite;
}

/// The box over a locked house item.
class ItemBox : public HatchableBox {
public:
    engine::Ref<ItemBase> item;
    ItemBoxData boxData;
    /// Star positions and lock pictures by box type (an empty list keeps what the box has).
    std::vector<engine::Vec3> boxTypeStarPositions;
    std::vector<std::shared_ptr<engine::Sprite>> boxTypeLockSprites;

    /// Covers the item: scale, place, hides the item and registers.
    void SetUpBox(ItemBase* boxedItem, const ItemBoxData& data);
    /// Saves the item's unlock time and unregisters (which announces the item).
    void SetUnlocked();
    BoxType GetBoxType() const { return boxData.boxType; }
    void Destroy();
    /// The hatching window takes out the item.
    void OpenHatching() override;
    void OpenPurchasePopUp() override;
};
