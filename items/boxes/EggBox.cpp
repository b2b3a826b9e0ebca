/*
 * Registers the box with the item registry on waking and removes it at start if its creature is
 * past the locked stage. Opening and the pop-up pass the egg box on to whichever house service is
 * present.
 */
#include "items/boxes/EggBox.h"

#include "creatures/registry/AnimalManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "items/boxes/IBoxHatchingWindow.h"
#include "items/boxes/IBoxPurchasePopUp.h"
#include "items/registry/ItemManager.h"
#include "platform/Log.h"

void EggBox::Awake() {
    HatchableBox::Awake();
    PlacePicture();
    if (ItemManager* registry = ItemManager::Instance.get()) registry->AddEggBoxReference(this, false);
}

// Awake has already registered the box with false, so it is reported again with true before it is
// destroyed.
void EggBox::Start() {
    if (AnimalManager::GetAnimalStage(GetAnimalKey()) == AnimalManager::AnimalStage::Locked) return;
    if (ItemManager* registry = ItemManager::Instance.get()) registry->AddEggBoxReference(this, true);
    engine::Destroy(gameObject());
}

void EggBox::SetUnlocked() {
    if (ItemManager* registry = ItemManager::Instance.get()) registry->AddEggBoxReference(this, true);
}

void EggBox::OpenHatching() {
    if (IBoxHatchingWindow* window = engine::Service<IBoxHatchingWindow>::Get()) {
        window->OpenBox(this);
        return;
    }
    platform::Log::Error("EggBox: the house has no hatching window; the box stays shut");
    // By now the base class has spent the unit and turned touches off, so returning without this
    // would leave both that way.
    AbandonOpening();
}

void EggBox::OpenPurchasePopUp() {
    IBoxPurchasePopUp* popUp = engine::Service<IBoxPurchasePopUp>::Get();
    if (!popUp) {
        platform::Log::Warning("EggBox: the house has no earn-currency pop-up to open for \"" + GetAnimalKey() + "\"");
        return;
    }
    const engine::Vec3 star = GetStarPosition()->position();
    popUp->OpenForBox({star.x, star.y}, nullptr, this);
}
