#include "items/boxes/EggBox.h"

#include "creatures/registry/AnimalManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "items/registry/ItemManager.h"

void EggBox::Awake() {
    HatchableBox::Awake();
    if (ItemManager* registry = ItemManager::Instance.get()) registry->AddEggBoxReference(this, false);
}

void EggBox::Start() {
    if (AnimalManager::GetAnimalStage(GetAnimalKey()) == AnimalManager::AnimalStage::Locked) return;
    if (ItemManager* registry = ItemManager::Instance.get()) registry->AddEggBoxReference(this, true);
    engine::Destroy(gameObject());
}

void EggBox::SetUnlocked() {
    if (ItemManager* registry = ItemManager::Instance.get()) registry->AddEggBoxReference(this, true);
}
