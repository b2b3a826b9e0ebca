/*
 * Works out how long the creature on a sleeping place sleeps, and whether the creature being
 * dragged now could take that place.
 */
#include "items/framework/SleepSlot.h"

#include "creatures/GrownAnimal.h"
#include "creatures/registry/AnimalParameters.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "items/IHouseForItems.h"

float SleepSlot::CalculateSleepTime() const {
    const std::string key = activeAnimal ? activeAnimal->animalKey : std::string();
    // The draw is made on each call, so two calls for one sleeper can differ; a base of 100 gives
    // 80 to 120.
    const float factor = engine::Random::Current().Range(0.8f, 1.2f);
    return factor * static_cast<float>(AnimalParameters().GetSleepTime(key));
}

bool SleepSlot::CanDragAnimalsSleep() const {
    if (activeAnimal) return false;
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    if (!house) return false;
    // The bird rule only narrows the choice: a bird must still match the kid or adult flag.
    const bool fits = (canSleepAdult && house->IsAdultBeingDragged()) || (canSleepKid && house->IsKidBeingDragged());
    return fits && (!birdOnly || house->IsBirdBeingDragged());
}
