/*
 * Starts and ends one creature's stay on a place, raising the run count at both ends so that
 * callbacks from an earlier stay can be told apart.
 */
#include "items/framework/Slot.h"

#include "creatures/GrownAnimal.h"

void Slot::SetUpSlot(GrownAnimal* animal, engine::Vec3 originalPos, Completion completionCallback) {
    activeAnimal = animal;
    intendedAnimal = nullptr;
    onComplete = std::move(completionCallback);
    originalAnimalPos = originalPos;
    interruptIsInstant = false;
    ++run;
    if (endSpeechBubble && animal) animal->HideBubble(false, nullptr);
}

void Slot::Complete(bool success) {
    // Taken first: the callback may start a new interaction on this very place.
    Completion callback = std::move(onComplete);
    // A moved-from std::function has no guaranteed content, so it is emptied explicitly.
    onComplete = nullptr;
    ++run;
    GrownAnimal* animal = activeAnimal.get();
    if (callback) callback(animal, success);
    // A different creature seated by the callback keeps the place.
    if (activeAnimal.get() == animal) activeAnimal = nullptr;
}
