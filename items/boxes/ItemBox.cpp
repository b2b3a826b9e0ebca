/*
 * Places a box over an item, hides that item and registers the box. SetUpBox must run first, as it
 * supplies the item the other methods refer to. Opening and the pop-up are then started by the
 * base class's tap handling and passed on to the house's services.
 */
#include "items/boxes/ItemBox.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/render/SpriteRenderer.h"
#include "items/framework/ItemBase.h"
#include "platform/Log.h"
#include "items/boxes/IBoxHatchingWindow.h"
#include "items/boxes/IBoxPurchasePopUp.h"
#include "items/registry/ItemManager.h"

// `boxedItem` must not be null: its transform and object are used without a check.
void ItemBox::SetUpBox(ItemBase* boxedItem, const ItemBoxData& data) {
    item = boxedItem;
    boxData = data;
    const auto type = static_cast<std::size_t>(data.boxType);
    // The box type indexes both lists; a type beyond the end of a list keeps the star position or
    // lock sprite already set.
    if (starPosition && type < boxTypeStarPositions.size()) starPosition->SetLocalPosition(boxTypeStarPositions[type]);
    if (lockGraphic && type < boxTypeLockSprites.size())
        if (auto* lock = lockGraphic->GetComponent<engine::SpriteRenderer>()) lock->SetSprite(boxTypeLockSprites[type]);
    PlacePicture();
    const engine::Vec3 scale = data.scaleOverride;
    // A scale of all zeros means no override and gives 1, 1, 1. Otherwise a zero z alone becomes
    // 1, so 2, 2, 0 is applied as 2, 2, 1.
    const bool override = scale.x != 0 || scale.y != 0 || scale.z != 0;
    transform()->SetLocalScale(override ? engine::Vec3{scale.x, scale.y, scale.z == 0 ? 1.0f : scale.z}
                                        : engine::Vec3{1, 1, 1});
    transform()->SetPosition(boxedItem->transform()->position() + data.positionModifier);
    boxedItem->gameObject()->SetActive(false);
    if (ItemManager* registry = ItemManager::Instance.get()) registry->AddItemBoxReference(this, false);
}

void ItemBox::SetUnlocked() {
    // The item may be missing here, but the registry is still told that the box is unlocked.
    if (item) item->StoreUnlockTime();
    if (ItemManager* registry = ItemManager::Instance.get()) registry->AddItemBoxReference(this, true);
}

void ItemBox::Destroy() { engine::Destroy(gameObject()); }

void ItemBox::OpenHatching() {
    if (IBoxHatchingWindow* window = engine::Service<IBoxHatchingWindow>::Get()) {
        window->OpenBox(this);
        return;
    }
    // Without the window the content would stay shut with the unit spent: give the unit back.
    platform::Log::Error("ItemBox: the house has no hatching window; the box stays shut");
    AbandonOpening();
}

void ItemBox::OpenPurchasePopUp() {
    IBoxPurchasePopUp* popUp = engine::Service<IBoxPurchasePopUp>::Get();
    if (!popUp) {
        platform::Log::Warning("ItemBox: the house has no earn-currency pop-up to open for \"" +
                               (item ? item->itemTag : std::string()) + "\"");
        return;
    }
    const engine::Vec3 star = GetStarPosition()->position();
    // Exactly one box pointer is set, which tells the pop-up that an item box and not an egg box
    // was tapped.
    popUp->OpenForBox({star.x, star.y}, this, nullptr);
}
