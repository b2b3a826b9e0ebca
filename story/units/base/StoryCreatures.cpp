/*
 * Sorts creatures by age and tests whether they are on screen; a null creature gets false from
 * each check.
 */
#include "story/units/base/StoryCreatures.h"

#include "creatures/GrownAnimal.h"
#include "creatures/registry/AnimalManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

bool StoryCreatures::IsGrown(Animal* animal) {
    if (!animal) return false;
    if (IStoryCreatureMoves* moves = engine::Service<IStoryCreatureMoves>::Get()) return moves->IsGrown(animal);
    // Without the moves service the class decides, so a type derived from GrownAnimal counts too.
    return dynamic_cast<GrownAnimal*>(animal) != nullptr;
}

bool StoryCreatures::IsAdult(Animal* animal) {
    if (!animal) return false;
    if (IStoryCreatureMoves* moves = engine::Service<IStoryCreatureMoves>::Get()) return moves->IsAdult(animal);
    // The stage is looked up by key only once the creature is known to be grown.
    return IsGrown(animal) && AnimalManager::GetAnimalStage(animal->animalKey) == AnimalManager::AnimalStage::Adult;
}

bool StoryCreatures::IsVisible(Animal* animal) {
    if (!animal) return false;
    for (engine::Renderer* renderer : animal->gameObject()->GetComponentsInChildren<engine::Renderer>())
        if (renderer->isVisible()) return true;
    return false;
}
