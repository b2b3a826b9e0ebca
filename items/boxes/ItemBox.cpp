#include "items/boxes/ItemBox.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "items/framework/ItemBase.h"
#include "items/registry/ItemManager.h"

void ItemBox::SetUpBox(ItemBase* boxedItem, const ItemBoxData& data) {
    item = boxedItem;
    boxData = data;
    const engine::Vec3 scale = data.scaleOverride;
    const bool override = scale.x != 0 || scale.y != 0 || scale.z != 0;
    transform()->SetLocalScale(override ? engine::Vec3{scale.x, scale.y, scale.z == 0 ? 1.0f : scale.z}
                                        : engine::Vec3{1, 1, 1});
    transform()->SetPosition(boxedItem->transform()->position() + data.positionModifier);
    boxedItem->gameObject()->SetActive(false);
    if (ItemManager* registry = ItemManager::Instance.get()) registry->AddItemBoxReference(this, false);
}

void ItemBox::SetUnlocked() {
    if (item) item->StoreUnlockTime();
    if (ItemManager* registry = ItemManager::Instance.get()) registry->AddItemBoxReference(this, true);
}

void ItemBox::Destroy() { engine::Destroy(gameObject()); }
