// The house services grown creatures and items call: drag tracking, where a creature may go, and
// the pool of slot hints.
#include <algorithm>
#include <array>
#include <cmath>

#include "creatures/GrownAnimal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "house/HouseController.h"
#include "house/RoomData.h"
#include "house/hints/SlotHint.h"

using Drive = GrownAnimal::ANIMAL_BEHAVIOUR_STATE;

namespace {
// No target this close to an edge of the active area: a creature there would stand half outside it.
constexpr float ACCESS_EDGE_MARGIN = 2.25f;
// Size of the buffer for the overlap query, which can report no more creatures than this. The
// creature being placed may take up one of the slots itself.
constexpr int OVERLAP_MAX_HITS = 5;
constexpr int FLOOR_RAY_MAX_HITS = 3;
// Height the floor ray starts from; it must stay above every creature, since the ray only goes
// down.
constexpr float FLOOR_RAY_HEIGHT = 50;
// A kid stays in the nursery and the living rooms.
bool KidMayUse(const std::string& roomName) {
    // The nursery must match by its full name, while a living room needs only to contain the word:
    // "LivingRoom2" passes, "NurseryRoom2" doesn't. Renaming these room objects changes where kids
    // may go.
    return roomName == "NurseryRoom" || roomName.find("LivingRoom") != std::string::npos;
}
// Searches upwards from the collider, because it may sit on a child of the creature.
GrownAnimal* GrownAnimalOf(const engine::Collider* collider) {
    return collider ? collider->gameObject()->GetComponentInParent<GrownAnimal>() : nullptr;
}
}  // namespace

// May be called repeatedly for the same creature, which is listed only once. The flags are only
// ever raised here, never cleared, and with several creatures held at once both flags of a pair
// can be set.
void HouseController::TrackAnimalDrag(GrownAnimal* animal) {
    if (!animal) return;
    isFluffinBeingDragged = true;
    if (std::find(draggedAnimals.begin(), draggedAnimals.end(), animal) == draggedAnimals.end())
        draggedAnimals.emplace_back(animal);
    if (animal->IsAdult())
        isAdultBeingDragged = true;
    else if (animal->IsKid())
        isKidBeingDragged = true;
    if (animal->animalType == AnimalData::AnimalType::Bird)
        isBirdBeingDragged = true;
    else if (animal->animalType == AnimalData::AnimalType::Animal)
        isAnimalBeingDragged = true;
}

// One tired creature is enough. With nothing being dragged, the answer is no.
bool HouseController::DraggedAnimalsWantToSleep() const {
    return std::any_of(draggedAnimals.begin(), draggedAnimals.end(), [](const engine::Ref<GrownAnimal>& animal) {
        return animal && animal->GetNeedValue(ANIMAL_NEEDS::ENERGY) < GrownAnimal::SLEEP_DROP_MAX_ENERGY;
    });
}

// Decides by the creature's state. The tutorial may go anywhere, a creature moved by hand is
// always accepted, and the rest must pass the area, room and floor checks. It isn't a pure query:
// the manual case interrupts other creatures.
bool HouseController::CheckHouseAreaAccessibility(GrownAnimal* animal, engine::Vec3 target) {
    if (!animal) return false;
    const int animalMask = engine::Layers::GetMask({"Animal"});
    if (animal->behaviourState() == Drive::Tutorial) return true;
    if (animal->behaviourState() == Drive::Manual) {
        auto* box = animal->GetComponent<engine::BoxCollider>();
        if (!box) return true;
        // Idle creatures standing where this one is put make room for it.
        engine::Transform* t = animal->transform();
        // Places the box as if the creature already stood at the target. With the creature at (2,
        // 0, 0), its box centre at (2, 1, 0) and a target of (6, 0, 1), the query is centred on
        // (6, 1, 1).
        const engine::Vec3 center = t->TransformPoint(box->center()) + (target - t->position());
        const engine::Vec3 scale = t->lossyScale();
        // Half sizes must be positive, but a mirrored creature has a negative scale. A size of 2
        // at scale -1.5 gives 1.5.
        const engine::Vec3 half{std::fabs(box->size().x * scale.x) * 0.5f, std::fabs(box->size().y * scale.y) * 0.5f,
                                std::fabs(box->size().z * scale.z) * 0.5f};
        std::array<engine::Collider*, OVERLAP_MAX_HITS> hits{};
        const int count = engine::Physics::OverlapBoxNonAlloc(center, half, hits, animalMask,
                                                               engine::QueryTriggerInteraction::Collide);
        std::vector<engine::Ref<GrownAnimal>> inTheWay;
        for (int i = 0; i < count; ++i) {
            GrownAnimal* other = GrownAnimalOf(hits[static_cast<std::size_t>(i)]);
            // The query can also find the creature being placed, which mustn't interrupt itself.
            if (!other || other == animal) continue;
            // A creature with several colliders can be hit more than once, so it is listed only
            // the first time. Those under AI control but not idle are left to go on.
            if (other->behaviourState() == Drive::AI && other->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Idle &&
                std::find(inTheWay.begin(), inTheWay.end(), other) == inTheWay.end())
                inTheWay.emplace_back(other);
        }
        // Interrupted after the query: an interruption may move or destroy what the query found.
        for (const engine::Ref<GrownAnimal>& other : inTheWay)
            if (other) other->GetInterrupted(false, nullptr);
        return true;
    }
    if (activeAreaConfiner) {
        const engine::Bounds area = ActiveArea();
        // With an area from -10 to 10, targets from -7.75 to 7.75 are allowed. Without a confiner
        // this check is skipped and the rooms alone decide.
        if (target.x < area.min().x + ACCESS_EDGE_MARGIN || target.x > area.max().x - ACCESS_EDGE_MARGIN) return false;
    }
    RoomData* room = nullptr;
    // Only x is compared and the first active room that contains it wins, so the order of the
    // rooms matters where two overlap. A target outside every active room is refused.
    for (RoomData* candidate : rooms)
        if (candidate && candidate->isActive && candidate->ContainsX(target.x)) {
            room = candidate;
            break;
        }
    if (!room) return false;
    if (animal->IsKid() && !KidMayUse(room->gameObject()->name())) return false;
    std::array<engine::RaycastHit, FLOOR_RAY_MAX_HITS> hits{};
    // Looks straight down at the target's x and z for creatures only. A spot under a creature that
    // is being moved by hand is refused; other creatures there don't block it.
    const int count = engine::Physics::RaycastNonAlloc({target.x, FLOOR_RAY_HEIGHT, target.z}, {0, -1, 0}, hits,
                                                       engine::Mathf::Infinity, animalMask,
                                                       engine::QueryTriggerInteraction::Collide);
    for (int i = 0; i < count; ++i) {
        GrownAnimal* other = GrownAnimalOf(hits[static_cast<std::size_t>(i)].collider);
        if (other && other->behaviourState() == Drive::Manual) return false;
    }
    return true;
}

// Reuses the first hint that isn't showing and makes a new one only when all are in use. The hint
// isn't reserved: until the caller shows it, another call can return the same one.
SlotHint* HouseController::GetItemHint() {
    for (const engine::Ref<SlotHint>& hint : slotHints)
        if (hint && !hint->IsHintActive()) return hint.get();
    return SpawnNewHint();
}

// Uses the prefab if there is one and builds a plain hint otherwise. Either way it becomes a child
// of the house and joins the pool, where GetItemHint can find it again.
SlotHint* HouseController::SpawnNewHint() {
    SlotHint* hint = nullptr;
    if (slotHintPrefab)
        if (engine::GameObject* object = engine::Instantiate(*slotHintPrefab, transform())) {
            hint = object->GetComponent<SlotHint>();
            if (!hint) hint = object->AddComponent<SlotHint>();
        }
    if (!hint) hint = SlotHint::Create(transform());
    slotHints.emplace_back(hint);
    return hint;
}

// Hides every hint tied to this item, not just the first. The hints stay in the pool for reuse.
void HouseController::HideHints(engine::Transform* item) {
    for (const engine::Ref<SlotHint>& hint : slotHints)
        if (hint && hint->item.get() == item) hint->HideHint();
}
