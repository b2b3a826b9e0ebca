/*
 * Parents an object to one of a creature's paw or wing holders and lets it go again. The static
 * entry finds the controller on the creature, gives it the creature's key on first use, then
 * attaches or removes; the key decides between paws and wings.
 */
#include "creatures/ai/HoldObjectController.h"

#include "creatures/GrownAnimal.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/core/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "platform/Log.h"

static const bool registered = engine::ComponentTypes::Register<HoldObjectController>("HoldObjectController");

void HoldObjectController::HoldInLeftHand(GrownAnimal* animal, engine::GameObject* object, bool attach) {
    auto* controller = animal ? animal->GetComponent<HoldObjectController>() : nullptr;
    if (!controller) return;
    if (!attach) {
        controller->RemoveAttachedObject();
        return;
    }
    if (controller->animalKey.empty()) controller->Init(animal->GetAnimalKey());
    controller->AttachObjectToHand(object, Hand::Left);
}

void HoldObjectController::AttachObjectToHand(engine::GameObject* object, Hand hand) {
    // Comes before the null check, so attaching null simply lets the current object go.
    RemoveAttachedObject();
    if (!object) return;
    AnimalData data;
    // Without a catalogue `data` keeps its defaults, and its default type picks the holder.
    if (AnimalManagerData* catalogue = AnimalManagerData::Instance()) data = catalogue->GetValue(animalKey);
    const bool bird = data.type == AnimalData::AnimalType::Bird;
    engine::GameObject* holder = bird ? (hand == Hand::Left ? leftWingObject.get() : rightWingObject.get())
                                      : (hand == Hand::Left ? leftPawObject.get() : rightPawObject.get());
    if (!holder) {
        platform::Log::Error("HoldObjectController(" + gameObject()->name() + ") - no holder for that hand");
        return;
    }
    object->transform()->SetParent(holder->transform(), false);
    // Zeroed after the parenting, because the local position is relative to the holder.
    object->transform()->SetLocalPosition({0, 0, 0});
    attachedObject = object;
}

void HoldObjectController::RemoveAttachedObject() {
    if (engine::GameObject* object = attachedObject.get()) object->transform()->SetParent(nullptr, true);
}
