/*
 * Shared helpers for machines that a creature powers. PutBack places a creature at the machine's
 * front and sends it through the machine's own entry method, with a completion that hands it back
 * to its AI. StopFPMAnimation runs a stop step at once or after a delay.
 */
#include "items/machines/MachineRestore.h"

#include "creatures/GrownAnimal.h"
#include "creatures/IHouseForCreatures.h"
#include "creatures/ai/AnimalAI.h"
#include "creatures/ai/ObjectOfInterest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"

namespace machines {

void PutBack(ItemBase& machine, const std::string& target, const std::string& animalKey, engine::Vec3 front,
             const std::function<void(GrownAnimal*, ItemBase::Completion)>& enter) {
    const IHouseForCreatures* house = engine::Service<IHouseForCreatures>::Get();
    engine::GameObject* object = house ? house->GetAnimalObject(animalKey) : nullptr;
    auto* animal = object ? object->GetComponent<GrownAnimal>() : nullptr;
    // A creature already in this machine must not enter a second time.
    if (!animal || animal->interactingItem.get() == &machine) return;
    if (IAnimalAI* ai = animal->animalAI.get())
        for (ObjectOfInterest* action : machine.gameObject()->GetComponentsInChildren<ObjectOfInterest>(true))
            if (action->item() == &machine && action->TargetString() == target) {
                // The matching action becomes current before entry, as if the creature had chosen
                // it itself.
                ai->SetCurrentAction(action);
                break;
            }
    animal->transform()->SetPosition(front);
    // The completion may run after the creature is gone, so it holds a reference and checks it
    // first.
    engine::Ref<GrownAnimal> who(animal);
    enter(animal, [who](GrownAnimal*, bool success) {
        GrownAnimal* creature = who.get();
        if (!creature) return;
        IAnimalAI* ai = creature->animalAI.get();
        // In Manual state the current action is left as it is.
        if (ai && creature->behaviourState() != GrownAnimal::ANIMAL_BEHAVIOUR_STATE::Manual) ai->SetCurrentAction(nullptr);
        creature->interactingItem = nullptr;
        if (auto* animalAI = dynamic_cast<AnimalAI*>(ai))
            animalAI->FinishActionSequence(success);
        else if (ai)
            ai->ActionEndEvent.Invoke();
    });
}

void StopFPMAnimation(engine::Behaviour& machine, bool now, float delay, std::function<void()> stop) {
    // Any pending stop is dropped first, so a new call replaces the old delay and an immediate
    // stop is not followed by a late one.
    machine.CancelInvoke("StopFPMAnimation");
    if (now) {
        stop();
        return;
    }
    machine.Invoke("StopFPMAnimation", delay, std::move(stop));
}

}  // namespace machines
