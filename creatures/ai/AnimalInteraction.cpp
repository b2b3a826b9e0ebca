/*
 * Walks one creature to its target adult and then hands both to the InteractionController, which
 * plays a random interaction. Success or failure travels back through a single wrapped callback
 * shared by the walk and the interaction.
 */
#include "creatures/ai/AnimalInteraction.h"

#include <cmath>
#include <memory>

#include "creatures/Adult.h"
#include "creatures/ai/InteractionController.h"
#include "engine/core/ComponentTypes.h"
#include "engine/core/Transform.h"

static const bool registered = engine::ComponentTypes::Register<AnimalInteraction>("AnimalInteraction");

int AnimalInteraction::CalculateUtility(GrownAnimal*) { return 0; }

int AnimalInteraction::CalculateUtility(GrownAnimal* animal1, GrownAnimal* animal2) {
    const float distance = engine::Vec3::Distance(animal1->transform()->position(), animal2->transform()->position());
    // The floor rounds toward minus infinity, so a negative weight costs a full point for each
    // begun unit: base 50, need gain 20, distance 3.5 and weight -1 give 50 + 20 - 4 = 66.
    return baseScore + NeedGain(animal1) + static_cast<int>(std::floor(distance * weight_distance));
}

bool AnimalInteraction::CheckAvailability(GrownAnimal*, bool) { return target && target->IsInterruptible(false); }

engine::Vec3 AnimalInteraction::GetPathingPosition(GrownAnimal* animal) {
    return target ? target->transform()->position() : animal->transform()->position();
}

void AnimalInteraction::DeclareIntent(GrownAnimal*) { throw NotImplementedError(); }

void AnimalInteraction::EndAction(GrownAnimal*, bool) { throw NotImplementedError(); }

void AnimalInteraction::InvokeAction(GrownAnimal* animal, Callback callback) {
    // Whatever happens (a failed walk, an interrupted one, a walk that reports twice), the caller
    // hears the end once.
    auto done = std::make_shared<bool>(false);
    // Copies of this callback share one flag through the pointer. It is set before the call, so a
    // callback that triggers a second report is not entered again.
    Callback once = [done, callback = std::move(callback)](bool success) {
        if (*done) return;
        *done = true;
        if (callback) callback(success);
    };
    if (!animal || !target) {
        once(false);
        return;
    }
    engine::Ref<GrownAnimal> walker(animal);
    engine::Ref<Adult> partner = target;
    animal->WalkTo(
        target->transform()->position(),
        [walker, partner, once](bool success) {
            // Looked up on arrival, since controller, walker and partner may all have changed or
            // gone during the walk.
            InteractionController* controller = InteractionController::Instance.get();
            if (!success || !walker || !partner || !controller) {
                once(false);
                return;
            }
            controller->PlayRandomInteraction(walker.get(), partner.get(), once);
        },
        true, false, -1);
}
