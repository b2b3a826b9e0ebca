#include "items/framework/SleepSlot.h"

#include "creatures/GrownAnimal.h"
#include "creatures/registry/AnimalParameters.h"
#include "engine/core/Random.h"
#include "house/HouseController.h"

float SleepSlot::CalculateSleepTime() const {
    const std::string key = activeAnimal ? activeAnimal->animalKey : std::string();
    const float factor = engine::Random::Current().Range(0.8f, 1.2f);
    return factor * static_cast<float>(AnimalParameters().GetSleepTime(key));
}

bool SleepSlot::CanDragAnimalsSleep() const {
    if (activeAnimal) return false;
    HouseController* house = HouseController::Instance.get();
    if (!house) return false;
    const bool fits = (canSleepAdult && house->isAdultBeingDragged) || (canSleepKid && house->isKidBeingDragged);
    return fits && (!birdOnly || house->isBirdBeingDragged);
}
