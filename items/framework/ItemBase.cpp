/*
 * Decides at wake-up whether an item is locked and, if so, gets a box put over it. The lock rests
 * on one saved value per item tag: its presence means unlocked, and the stored time is not read
 * here. Awake registers the item first, then either unlocks it together with its room, boxes it,
 * or leaves it locked without a box.
 */
#include "items/framework/ItemBase.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/core/WallClock.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/save/SavedData.h"
#include "items/IHouseForItems.h"
#include "items/boxes/ItemBox.h"
#include "items/registry/HouseItemManagerData.h"
#include "items/registry/ItemManager.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

bool ItemBase::HasUnlockValue() const {
    if (!SavedData::initialized) return platform::PreferenceStore::HasKey(savedataUnlockKey());
    return SavedData::GetString(savedataUnlockKey(), std::nullopt).has_value();
}

// An empty tag is tested first, so untagged items count as unlocked whatever is saved.
bool ItemBase::IsLocked() const { return !itemTag.empty() && !HasUnlockValue(); }

void ItemBase::StoreUnlockTime() const {
    SavedData::SetString(savedataUnlockKey(),
                         std::to_string(engine::WallClock::Current()->UtcNowUnixSecondsWhole()));
}

void ItemBase::InterruptAll(bool instant, const std::string& target, Callback callback) {
    // Story time only locks actions of items that end them; a caller reaching here is a bug,
    // but the caller still gets its answer.
    platform::Log::Error("InterruptAll is not implemented by item \"" + itemTag + "\" (" + gameObject()->name() + ")");
    if (callback) callback();
}

void ItemBase::Awake() {
    if (!renderer) renderer = GetComponent<engine::Renderer>();
    if (!skeletonAnimation) skeletonAnimation = GetComponent<engine::SkeletonAnimation>();
    // Registration comes before the early returns below, so locked and unlocked items alike are
    // registered.
    if (ItemManager* registry = ItemManager::Instance.get()) registry->AddItemReference(this);
    if (HasUnlockValue() || itemTag.empty()) return;

    IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    // The time is stored before the area is recalculated, so the item already counts as unlocked
    // by then.
    if (house && house->UnlocksWithItsRoom(this)) {
        StoreUnlockTime();
        house->RecalculateActiveArea();
        return;
    }
    HouseItemData data;
    ItemBoxData boxData;
    if (house && HouseItemManagerData::ItemExists(itemTag, data) && data.TryGetBoxData(boxData)) {
        if (ItemBox* box = house->SpawnItemBox(boxData.boxType)) {
            itemBox = box;
            box->SetUpBox(this, boxData);
            return;
        }
    }
    // Reached by a locked item that got no box, because it has no catalogue entry, no box data or
    // no box was spawned.
    if (house) house->RecalculateActiveArea();
}
