/*
 * Puts a hat on one creature and keeps three records in step: hatItem, the number saved under the
 * creature's key, and the wearer name held by the hat. SetHat updates all three, and LoadHat
 * restores the saved hat through it at Start. A hat has one wearer, so putting it on takes it from
 * the creature named before. The drag calls show and hide a hint over the head, with hintShown
 * keeping them paired.
 */
#include "creatures/hats/HatController.h"

#include "creatures/ISlotHints.h"
#include "creatures/hats/HouseHatsController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "foundation/save/SavedData.h"
#include "platform/Log.h"

std::optional<WearableHat> HatController::FindHat(int itemID) {
    IHatStore* store = engine::Service<IHatStore>::Get();
    return store ? store->FindHat(itemID) : std::nullopt;
}

void HatController::Awake() {
    if (!meshRend && hatGO) meshRend = hatGO->GetComponent<engine::Renderer>();
}

void HatController::Start() {
    // Hidden first, because LoadHat returns early when there is no hat to wear and would leave the
    // model showing.
    HideHat();
    LoadHat();
}

void HatController::HideHat() {
    if (hatGO) hatGO->SetActive(false);
}

void HatController::LoadHat() {
    // -1 stands for a bare head and is also the result when nothing was saved.
    const int id = SavedData::GetInt(HatString + animalKey, -1);
    if (id < 0) return;
    std::optional<WearableHat> hat = FindHat(id);
    // The saved number is kept when the hat isn't found, so a later load can still find it.
    if (!hat) return;
    // Two records naming one hat: the creature that put it on first keeps it.
    const std::string owner = hat->wearer ? hat->wearer() : std::string();
    // This creature gives way only if the recorded wearer has the hat on right now. If that wearer
    // isn't listed, or hasn't got the hat in hatItem, SetHat below hands the hat over to this
    // creature.
    if (!owner.empty() && owner != animalKey && HouseHatsController::Instance)
        if (HatController* other = HouseHatsController::Instance->FindController(owner);
            other && other->hatItem && other->hatItem->itemID == id) {
            platform::Log::Warning("Hat " + std::to_string(id) + " is worn by " + owner + "; " + animalKey +
                                   " goes without it");
            SavedData::SetInt(HatString + animalKey, -1);
            return;
        }
    SetHat(std::move(hat));
}

void HatController::TakeOffOtherWearer(const WearableHat& hat, const std::string& newWearer) {
    const std::string owner = hat.wearer ? hat.wearer() : std::string();
    if (owner.empty() || owner == newWearer) return;
    // Done even when the previous wearer has no controller listed, so that it doesn't claim the
    // hat again the next time it loads.
    SavedData::SetInt(HatString + owner, -1);
    HatController* other = HouseHatsController::Instance ? HouseHatsController::Instance->FindController(owner) : nullptr;
    if (other && other->hatItem && other->hatItem->itemID == hat.itemID) {
        other->hatItem.reset();
        other->HideHat();
    }
}

void HatController::SetHat(std::optional<WearableHat> hat) {
    if (hatItem) {
        // Must come before the reset, since the callback lives inside hatItem.
        if (hatItem->setWearer) hatItem->setWearer("");
        hatItem.reset();
    }
    if (!hat) {
        HideHat();
        SavedData::SetInt(HatString + animalKey, -1);
        return;
    }
    // Must run before setWearer below, which overwrites the name that tells who had the hat.
    TakeOffOtherWearer(*hat, animalKey);
    hatItem = std::move(hat);
    if (hatItem->setWearer) hatItem->setWearer(animalKey);
    SavedData::SetInt(HatString + animalKey, hatItem->itemID);
    // Each hat gets its own copy of the material, so setting its texture doesn't change the
    // default one.
    hatMaterial = defaultHatMaterial ? std::make_shared<engine::Material>(*defaultHatMaterial)
                                     : std::make_shared<engine::Material>("Hat");
    hatMaterial->SetMainTexture(hatItem->texture ? hatItem->texture() : nullptr);
    ShowHat();
}

void HatController::ShowHat() {
    if (!hatGO) return;
    if (meshRend) meshRend->SetMaterial(hatMaterial);
    hatGO->SetActive(true);
    const std::shared_ptr<engine::Texture> texture =
        meshRend && meshRend->sharedMaterial() ? meshRend->sharedMaterial()->mainTexture()
                                               : (hatMaterial ? hatMaterial->mainTexture() : nullptr);
    // A texture of 256 by 512 pixels gives a scale of 3.83 by 7.66. Without a texture the earlier
    // scale stays.
    if (texture)
        hatGO->transform()->SetLocalScale({static_cast<float>(texture->width()) / 512.0f * HAT_UNITS_PER_512,
                                           static_cast<float>(texture->height()) / 512.0f * HAT_UNITS_PER_512, 0});
    const engine::Vec3 offset = hatItem ? hatItem->hatOffset : engine::Vec3{};
    // Only x and y of the hat's offset count; z is fixed.
    hatGO->transform()->SetLocalPosition({offset.x, offset.y, -0.001f});
}

engine::Vec3 HatController::GetPosition() const {
    return hintObject ? hintObject->position() : transform()->position();
}

void HatController::OnDragStart() {
    if (hintShown) return;
    engine::Transform* anchor = hintObject ? hintObject.get() : transform();
    if (ISlotHints* hints = engine::Service<ISlotHints>::Get()) hints->ShowHint(anchor, nullptr, nullptr);
    hintShown = true;
}

void HatController::OnDragEnd() {
    if (!hintShown) return;
    // The anchor is worked out again just as in OnDragStart, so hintObject must not change during
    // a drag, or the hint would be hidden for another anchor.
    engine::Transform* anchor = hintObject ? hintObject.get() : transform();
    if (ISlotHints* hints = engine::Service<ISlotHints>::Get()) hints->HideHints(anchor);
    hintShown = false;
}
