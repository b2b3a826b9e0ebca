#include "house/HouseController.h"

#include "engine/core/Engine.h"

void HouseController::Awake() { Instance = this; }

void HouseController::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

engine::GameObject* HouseController::GetAnimalObject(const std::string& animalKey) const {
    auto found = animalObjects.find(animalKey);
    return found == animalObjects.end() ? nullptr : found->second.get();
}
