/*
 * Picks the next action for a creature left alone. SelectNextAction first turns empty needs into
 * one wanted item type, then scores the available items of that type around the creature and
 * returns the best one that reaches MIN_FALLBACK_UTILITY. A null result is a normal answer that
 * sends AnimalAI into idling or roaming. The choice leans on AnimalAI's lastAction and
 * lastNonNullAction to avoid repeating itself.
 */
#include "creatures/ai/BehaviourSelector.h"

#include <string>

#include "creatures/Adult.h"
#include "creatures/GrownAnimal.h"
#include "creatures/Kid.h"
#include "creatures/ai/AnimalAI.h"
#include "creatures/ai/AnimalInteraction.h"
#include "creatures/ai/ObjectOfInterest.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "foundation/common/TraceLogging.h"
#include "creatures/IHouseForCreatures.h"
#include "engine/core/Service.h"

namespace {

constexpr auto LOW = TraceLogging::LogPrio::LOW;

const char* TypeName(OOI_TYPE type) {
    switch (type) {
        case OOI_TYPE::SLEEP: return "SLEEP";
        case OOI_TYPE::FOOD: return "FOOD";
        default: return "GENERIC";
    }
}

// The cast gives null for a null action and for one that is no ObjectOfInterest, so both simply
// match no type.
bool IsOfType(AIAction* action, OOI_TYPE type) {
    auto* item = dynamic_cast<ObjectOfInterest*>(action);
    return item && item->GetObjectType() == type;
}

}  // namespace

std::vector<ObjectOfInterest*> BehaviourSelector::GetSurroundingActions(GrownAnimal* animal) {
    std::vector<ObjectOfInterest*> actions;
    const engine::Vec3 position = animal->transform()->position();
    // The box lies in the x-y plane and ignores depth. Actions are gathered per collider, so an
    // object found through two colliders is listed twice.
    for (engine::Collider2D* collider : engine::Physics2D::OverlapBoxAll(
             {position.x, position.y}, {SURROUNDING_WIDTH, SURROUNDING_HEIGHT}, engine::Layers::AllLayers))
        for (ObjectOfInterest* action : collider->gameObject()->GetComponents<ObjectOfInterest>())
            actions.push_back(action);
    return actions;
}

bool BehaviourSelector::CanFindFood(GrownAnimal* animal) {
    const IHouseForCreatures* house = engine::Service<IHouseForCreatures>::Get();
    if (!house) return false;
    if (animal->IsAdult()) return house->IsRoomActive("Kitchen");
    return house->HasBabyFoodMachine();
}

AIAction* BehaviourSelector::SelectNextAction(GrownAnimal* animal) {
    auto* ai = dynamic_cast<AnimalAI*>(animal->animalAI.get());
    AIAction* last = ai ? ai->lastAction.get() : nullptr;
    AIAction* lastNonNull = ai ? ai->lastNonNullAction.get() : nullptr;
    const std::string key = animal->GetAnimalKey();

    OOI_TYPE wanted = OOI_TYPE::GENERIC;
    // Right after a sleep (or a meal) whose decision fell back, the same need is not insisted on.
    if (animal->GetNeedValue(ANIMAL_NEEDS::ENERGY) == 0 && !(last == nullptr && IsOfType(lastNonNull, OOI_TYPE::SLEEP)))
        wanted = OOI_TYPE::SLEEP;
    // Tested after energy, so hunger wins when both needs are 0 and food can be found. If no food
    // can be found, a wanted sleep stays.
    if (animal->GetNeedValue(ANIMAL_NEEDS::HUNGER) == 0 && !(last == nullptr && IsOfType(lastNonNull, OOI_TYPE::FOOD)) &&
        CanFindFood(animal))
        wanted = OOI_TYPE::FOOD;
    TraceLogging::Log<BehaviourSelector>(LOW, key + " Selected type " + TypeName(wanted) + ".");

    struct Scored {
        ObjectOfInterest* action;
        int score;
    };
    std::vector<Scored> scored;
    for (ObjectOfInterest* action : GetSurroundingActions(animal)) {
        if (action->GetObjectType() != wanted || !CheckActionAvailability(action, animal)) continue;
        // The random bonus varies the choice between items of similar worth: a utility of 12 with
        // a bonus of 3 competes as 15.
        scored.push_back({action, CalculateUtility(action, animal) + engine::Random::Range(0, 5)});
    }

    if (auto* kid = dynamic_cast<Kid*>(animal); kid && kid->readyToGrowUp()) {
        TraceLogging::Log<BehaviourSelector>(LOW, key + " Selected Action null (Kid ready to grow)");
        return nullptr;
    }

    // For generic items the object used last is passed over, along with its other actions. Beds
    // and food are exempt, because the creature may need the same one again.
    const engine::GameObject* repeated = wanted == OOI_TYPE::GENERIC && lastNonNull ? lastNonNull->gameObject() : nullptr;
    ObjectOfInterest* best = nullptr;
    int bestScore = 0;
    for (const Scored& entry : scored) {
        if (repeated && entry.action->gameObject() == repeated) continue;
        // Starting from 0 with a strict comparison means that scores of 0 or less cannot win, and
        // that the first of two equal scores is kept.
        if (entry.score > bestScore) {
            best = entry.action;
            bestScore = entry.score;
        }
    }
    if (best && bestScore >= MIN_FALLBACK_UTILITY) {
        TraceLogging::Log<BehaviourSelector>(LOW, key + " Selected Action");
        return best;
    }
    TraceLogging::Log<BehaviourSelector>(LOW, key + " Selected Action null (fallback). Highest Utility was " +
                                                  std::to_string(bestScore));
    return nullptr;
}

bool BehaviourSelector::CheckActionAvailability(AIAction* action, GrownAnimal* animal) {
    // Passing true includes the intent check, which drop options leave out.
    return action->CheckAvailability(animal, true);
}

int BehaviourSelector::CalculateUtility(AIAction* action, GrownAnimal* animal) { return action->CalculateUtility(animal); }

int BehaviourSelector::CalculateInteractionUtility(AnimalInteraction* action, GrownAnimal* animal1, GrownAnimal* animal2) {
    // The two-creature overload is required here: the one-creature version of an interaction
    // returns 0.
    return action->CalculateUtility(animal1, animal2);
}

std::vector<Adult*> BehaviourSelector::GetNearbyAnimals(Adult* adult) {
    std::vector<Adult*> adults;
    if (!adult) return adults;
    // Searches the Animal layer in a box that is very wide in x and narrow in height and depth.
    for (engine::Collider* collider : engine::Physics::OverlapBox(adult->transform()->position(), {160, 5, 5},
                                                                  engine::Layers::GetMask("Animal")))
        adults.push_back(collider->gameObject()->GetComponent<Adult>());
    return adults;
}
