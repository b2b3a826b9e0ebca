/*
 * Runs a piece of food through its states: lying on offer, dragged, falling, and claimed or eaten
 * by a creature. A grown creature claims it through GetEaten, which leads to Eat and EatingDone,
 * or to GiveUp when the meal does not happen; a baby takes it directly in FeedBaby. Dragging sets
 * a target depth that FollowFinger turns into a position, and letting go either feeds a creature
 * or calls Drop, after which Update lowers the piece until Land. The flags, foodSlot and the meal
 * counter are shared by these paths, and they decide which late callbacks still count.
 */
#include "items/food/Food.h"

#include <algorithm>

#include "creatures/Adult.h"
#include "creatures/Baby.h"
#include "creatures/GrownAnimal.h"
#include "creatures/Kid.h"
#include "creatures/animation/ShadowController.h"
#include "creatures/ai/AnimalAI.h"
#include "creatures/ai/ObjectOfInterest.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Layers.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/navigation/NavMesh.h"
#include "engine/render/SpriteRenderer.h"
#include "creatures/GrownAnimalServices.h"
#include "foundation/touch/Carrying.h"
#include "items/IHouseForItems.h"
#include "items/food/FoodItemManagerData.h"
#include "platform/Log.h"

namespace {
using Entry = engine::MethodRegistry<GrownAnimal*, ItemBase::Completion>;
// Set during static initialisation, so the entry name already leads to GetEaten before a
// creature's action asks for it.
const bool kRegistered = Entry::Register<Food>(Food::GET_EATEN, &Food::GetEaten);
}  // namespace

// Both services are optional, and a missing one only skips its own part. The data pointer itself
// is handed over, so the Init overloads fill data and foodSlot before they call this.
void Food::Register(bool fresh) {
    if (IHouseForItems* house = engine::Service<IHouseForItems>::Get()) house->AddFloorFood(gameObject(), data);
    IFloorRecords* records = engine::Service<IFloorRecords>::Get();
    if (!records) return;
    records->AddCollectable(data);
    // A new piece leaves its source (a bottle count, a shelf) in the saved data at once: its own
    // record goes with it, or a save before it lands would hold neither.
    if (fresh) records->SaveCollectableItems();
}

// Does not consult the catalogue, unlike the overload for saved food: the picture and the canEat
// flags stay as the object was built.
void Food::Init(engine::Vec3 position, const std::string& foodKey) {
    *data = CollectibleData{};
    data->type = CollectibleType::Food;
    data->key = foodKey;
    data->position = position;
    data->amount = 1;
    transform()->SetPosition(position);
    dragTargetZ = position.z;
    foodSlot.foodKey = foodKey;
    activated = true;
    Register(true);
    SpawnShadow();
}

void Food::SpawnShadow() {
    // Needs foodKey, which is why both Init overloads set it before calling. A shadow that still
    // exists blocks a second one.
    if (foodSlot.foodKey != MILK_FOOD_KEY || !shadowTemplate || spawnedShadow) return;
    engine::GameObject* shadow = engine::Instantiate(*shadowTemplate);
    if (!shadow) return;
    spawnedShadow = shadow;
    ShadowController* follower = shadow->GetComponent<ShadowController>();
    if (!follower) follower = shadow->AddComponent<ShadowController>();
    follower->Init(transform(), gameObject()->name());
}

void Food::Init(const std::shared_ptr<CollectibleData>& saved) {
    if (!saved) return;
    // The record is adopted, not copied, so the position Drop writes later lands in the same
    // object the caller passed in.
    data = saved;
    const float z = saved->position.z;
    // The height is worked out from the depth; the saved y is not used.
    transform()->SetPosition({saved->position.x, housefloor::GetFloorYFromZ(z), z});
    dragTargetZ = z;
    FoodItemManagerData* catalogue = FoodItemManagerData::Instance();
    if (!catalogue || !catalogue->ValueExists(saved->key))
        platform::Log::Error("Food: the saved food \"" + saved->key + "\" is not in the food catalogue; it shows no picture");
    const FoodItemData look = catalogue ? catalogue->GetValue(saved->key) : FoodItemData{};
    if (auto* picture = GetComponentInChildren<engine::SpriteRenderer>(true)) picture->SetSprite(look.sprite);
    foodSlot.canEatKid = look.edibleByKid;
    foodSlot.canEatAdult = look.edibleByAdult;
    foodSlot.foodKey = saved->key;
    activated = true;
    Register(false);
    SpawnShadow();
}

// Feeds a baby without going through foodSlot: the baby is told to start eating and the food
// object is destroyed at once. A false result leaves the food unchanged, and OnDragEnd then drops
// it.
bool Food::FeedBaby(BabyAnimal* baby) {
    if (!baby || beingEaten || !foodSlot.canEatKid) return false;
    if (baby->state != BabyAnimal::State::Idle && baby->state != BabyAnimal::State::AskingForFood) return false;
    if (auto* grown = dynamic_cast<Baby*>(baby); grown && grown->readyToGrowUp()) return false;
    beingEaten = true;
    // With beingEaten set and no activeAnimal, Update would take this for a meal whose eater has
    // vanished and put the food back on offer; gone_ prevents that.
    gone_ = true;
    baby->StartEating(this);
    engine::Destroy(gameObject());
    return true;
}

// ---- Kids and adults ----------------------------------------------------------------------------

ObjectOfInterest* Food::FoodAction() const { return GetComponentInChildren<ObjectOfInterest>(true); }

// Tells whether the creature could claim the food now. A piece that is claimed, carried or still
// falling is refused for everyone. The reservation in intendedAnimal is compared for kids only; an
// adult is answered by canEatAdult alone.
bool Food::CheckAvailability(GrownAnimal* animal, const std::string&, bool checkIntent) {
    if (!activated || foodSlot.activeAnimal || dragging || falling || !animal) return false;
    if (animal->IsAdult()) return foodSlot.canEatAdult;
    if (!animal->IsKid()) return false;
    if (checkIntent && foodSlot.intendedAnimal && foodSlot.intendedAnimal.get() != animal) return false;
    return foodSlot.canEatKid;
}

void Food::DeclareIntent(GrownAnimal* animal, const std::string& target) {
    if (CheckAvailability(animal, target, true)) foodSlot.intendedAnimal = animal;
}

void Food::RemoveIntent(GrownAnimal* animal) {
    // Only the holder can clear the reservation, so a creature that changes its mind does not
    // cancel another's.
    if (animal && foodSlot.intendedAnimal.get() == animal) foodSlot.intendedAnimal = nullptr;
}

// Claims the food for one creature and stores its callback in foodSlot, where EatingDone or GiveUp
// later answers it through Complete. Food dropped on the creature is eaten on the spot; otherwise
// the creature walks over first, and the result of the walk decides between Eat and GiveUp.
void Food::GetEaten(GrownAnimal* animal, Completion callback) {
    (void)kRegistered;
    if (!animal) return;
    if (foodSlot.activeAnimal && foodSlot.activeAnimal.get() != animal) {
        // Someone else got to it first: this creature's action ends without a meal.
        if (callback) callback(animal, false);
        return;
    }
    foodSlot.SetUpSlot(animal, animal->transform()->position(), std::move(callback));
    activated = false;
    beingEaten = true;
    eatingStarted_ = false;
    animal->interactingItem = this;
    if (animal->animalAI)
        if (ObjectOfInterest* action = FoodAction()) animal->animalAI->SetCurrentAction(action);
    // Identifies this attempt to the callbacks that outlive it. If this is meal 3 and GiveUp
    // raises the counter to 4, a walk that ends afterwards still carries 3 and is ignored.
    const int meal = ++meal_;
    if (draggedToEat) {
        Eat(meal);
        return;
    }
    const engine::Vec3 at = transform()->position();
    // The walk can outlast the food, so the callback holds a Ref and tests it instead of using a
    // raw this.
    engine::Ref<Food> self(this);
    // Smaller z is nearer the camera, so the creature stops half a unit behind the food.
    animal->WalkTo(
        {at.x, at.y, at.z + 0.5f},
        [self, meal](bool arrived) {
            if (!self || meal != self->meal_ || self->eatingStarted_) return;
            if (arrived)
                self->Eat(meal);
            else
                self->GiveUp();
        },
        true, true, -1);
}

// Starts the meal. The floor record and the shadow go now, while the food object itself is only
// hidden, because it must survive until EatingDone has reported to the slot.
void Food::Eat(int meal) {
    GrownAnimal* animal = foodSlot.activeAnimal.get();
    if (meal != meal_ || !animal) return;
    // From here on an interruption or a vanished eater counts as a finished meal, no longer as a
    // reservation to undo.
    eatingStarted_ = true;
    if (IFloorRecords* records = engine::Service<IFloorRecords>::Get()) records->RemoveCollectable(data, true);
    if (engine::GameObject* shadow = spawnedShadow.get()) engine::Destroy(shadow);
    if (auto* picture = GetComponentInChildren<engine::SpriteRenderer>(true)) picture->SetEnabled(false);
    // Without its collider the hidden piece can no longer be hit by the ray casts that look for
    // items.
    if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
    engine::Ref<Food> self(this);
    animal->EatFood(foodSlot.foodKey, [self, meal] {
        if (self) self->EatingDone(meal);
    });
}

void Food::EatingDone(int meal) {
    if (meal != meal_ || !eatingStarted_) return;
    ++meal_;  // ends this meal: a late end of the eating does nothing
    // Read before Complete, which ends the slot's use by this creature.
    GrownAnimal* eater = foodSlot.activeAnimal.get();
    if (auto* adult = dynamic_cast<Adult*>(eater)) adult->DeactivateAttachment(AttachmentData{"food", "food", foodSlot.foodKey});
    // Set before Complete runs the creature's callback, so the food already counts as gone for
    // anything that follows from it.
    gone_ = true;
    foodSlot.Complete(true);
    engine::Destroy(gameObject());
}

// Undoes a claim that did not become a meal. Raising meal_ turns a pending walk callback into an
// outdated one, and the flags are reset before Complete reports the failure, so code run by that
// report finds them cleared.
void Food::GiveUp() {
    ++meal_;
    draggedToEat = false;
    activated = true;
    beingEaten = false;
    eatingStarted_ = false;
    foodSlot.intendedAnimal = nullptr;
    foodSlot.Complete(false);
}

void Food::Interrupt(GrownAnimal* animal, bool, Callback callback) {
    // Answered in every case, even for a creature that does not hold this food, so that a caller
    // waiting for the interruption can go on.
    if (callback) callback();
    if (!animal || foodSlot.activeAnimal.get() != animal) return;
    // Only a meal that has begun counts as eaten.
    if (eatingStarted_)
        EatingDone(meal_);
    else
        GiveUp();
}

void Food::OnDestroy() {
    if (followedByCamera_)
        if (IDragCameraFollow* follow = engine::Service<IDragCameraFollow>::Get()) follow->Unfollow(this);
    // eatingStarted_ stays true after EatingDone, so a creature that has finished its meal is not
    // sent a failure as well.
    if (foodSlot.activeAnimal && !eatingStarted_) GiveUp();
}

bool Food::CanBeFedTo(const GrownAnimal* animal) const {
    // The limit itself still passes: a need value of 90 is accepted, 91 is refused.
    if (!animal || animal->GetNeedValue(ANIMAL_NEEDS::HUNGER) > DROP_MAX_HUNGER) return false;
    const auto body = animal->bodyState();
    if (body != GrownAnimal::ANIMAL_BODY_STATE::Idle && body != GrownAnimal::ANIMAL_BODY_STATE::Moving) return false;
    if (animal->IsAdult()) return foodSlot.canEatAdult;
    const auto* kid = dynamic_cast<const Kid*>(animal);
    return kid && !kid->readyToGrowUp() && foodSlot.canEatKid;
}

// Returns true as soon as the interruption has been requested, not when eating begins. The rest
// happens in the callback; if that stops early, the timer OnDragEnd has started lets Update drop
// the food again.
bool Food::FeedGrown(GrownAnimal* animal) {
    if (!CanBeFedTo(animal) || beingEaten || !FoodAction()) return false;
    dragging = false;
    fallVelocity = {0, 0, 0};
    engine::Ref<Food> self(this);
    engine::Ref<GrownAnimal> eater(animal);
    animal->GetInterrupted(true, [self, eater] {
        if (!self || !eater || !eater->animalAI) return;
        ObjectOfInterest* action = self->FoodAction();
        if (!action) return;
        eater->animalAI->SetCurrentAction(action);
        // Must be set before InvokeAction, because GetEaten reads it to decide whether the
        // creature still has to walk.
        self->draggedToEat = true;
        action->InvokeAction(eater.get(), [eater](bool success) {
            if (!eater) return;
            // The AI's action sequence is closed with the meal's own outcome, whether it succeeded
            // or failed.
            if (auto* ai = dynamic_cast<AnimalAI*>(eater->animalAI.get())) ai->FinishActionSequence(success);
        });
    });
    return true;
}

// ---- Dragging ------------------------------------------------------------------------------------

namespace {

engine::Vec3 ScreenToWorld(engine::Vec3 screen) {
    engine::Camera* camera = engine::Camera::main();
    // Without a main camera the screen point comes back unchanged.
    return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}) : screen;
}

}  // namespace

void Food::Awake() {
    ItemBase::Awake();
    // Measured once, in pixels: a screen 1080 high gives 54.
    TOUCH_OFFSET_Y = static_cast<float>(engine::Screen::height()) * 0.05f;
}

float Food::ClampX(float x) {
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    const std::optional<engine::Bounds> reachable = house ? house->ActiveAreaBounds() : std::nullopt;
    if (!reachable) return x;
    const engine::Bounds area = *reachable;
    const float low = area.min().x + EDGE_INSET_X, high = area.max().x - EDGE_INSET_X;
    // An area from -10 to 10 allows -8.5 to 8.5. In one narrower than twice the inset the limits
    // cross: 0 to 2 gives low 1.5 and high 0.5, which std::clamp must not be given, so low is
    // returned.
    return low > high ? low : std::clamp(x, low, high);
}

// Takes the food off its eater and sets up the state that OnDragContinue and FollowFinger work
// from. The interruption comes first, so that whatever it changes on this food is overwritten by
// the drag values below.
void Food::OnDragStart(engine::Vec3 touchPos) {
    if (GrownAnimal* eater = foodSlot.activeAnimal.get()) eater->GetInterrupted(false, nullptr);
    engine::Vec3 position = transform()->position();
    position.z -= 0.3f;  // in front of what it lay on
    transform()->SetPosition(position);
    engine::Camera* camera = engine::Camera::main();
    const engine::Vec3 foodOnScreen = camera ? camera->WorldToScreenPoint(position) : touchPos;
    // Keeps the grip point and adds the lift: food at screen (500, 300), touched at (480, 290)
    // with a lift of 54, gets the offset (20, 64).
    touchOffset = {foodOnScreen.x - touchPos.x, foodOnScreen.y - touchPos.y + TOUCH_OFFSET_Y, 0};
    screenSpacePos = touchPos;
    lastTouchPos = ScreenToWorld(touchPos);
    targetPos = position;
    dragTargetZ = std::min(position.z, DRAG_BACK_Z);
    lastDragWasHeight = false;
    falling = false;
    dragging = true;
    activated = true;
    dragEndedRecently = false;
    LiftWhileCarried(true);
    // Moved after the camera, so it sits under the finger in the view of this frame.
    if (IDragCameraFollow* follow = engine::Service<IDragCameraFollow>::Get()) {
        follow->Follow(this, [self = engine::Ref<Food>(this)] {
            if (self) self->FollowFinger();
        });
        // Tells Update to leave the following to the camera, and StopFollowing and OnDestroy that
        // there is something to unregister.
        followedByCamera_ = true;
    }
}

// Ends the carried look even when no camera hand-off took place. A second call changes nothing,
// since both steps check their own state first.
void Food::StopFollowing() {
    LiftWhileCarried(false);
    if (!followedByCamera_) return;
    followedByCamera_ = false;
    if (IDragCameraFollow* follow = engine::Service<IDragCameraFollow>::Get()) follow->Unfollow(this);
}

void Food::LiftWhileCarried(bool lifted) {
    auto* picture = GetComponentInChildren<engine::SpriteRenderer>(true);
    // carriedLift_ holds the picture's own order and also marks it as lifted. Ignoring a repeated
    // call keeps the carried order from being stored as the original one.
    if (!picture || lifted == carriedLift_.has_value()) return;
    if (lifted) {
        carriedLift_ = picture->sortingOrder();
        picture->SetSortingOrder(carrying::CARRIED_SORTING_ORDER);
    } else {
        picture->SetSortingOrder(*carriedLift_);
        carriedLift_.reset();
    }
}

// Places the food for the current finger and camera position. Depth is settled first because the
// floor height depends on it; only then can y be kept above the floor.
void Food::FollowFinger() {
    if (!dragging) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Vec3 position = carrying::WorldUnderFinger(*camera, {screenSpacePos.x, screenSpacePos.y, 0},
                                                       {touchOffset.x, touchOffset.y, 0});
    position.z = std::clamp(dragTargetZ, DRAG_FRONT_Z, DRAG_BACK_Z);
    position.y = std::max(position.y, housefloor::GetFloorYFromZ(position.z));
    position.x = ClampX(position.x);
    // Its picture stays inside the reachable area's height, as a carried creature's body does.
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    const std::optional<engine::Bounds> reachable = house ? house->ActiveAreaBounds() : std::nullopt;
    const engine::Bounds area = reachable.value_or(engine::Bounds{});
    auto* picture = GetComponentInChildren<engine::SpriteRenderer>(true);
    if (reachable.has_value() && picture && picture->hasGeometry()) {
        const float reachTop = area.max().y, reachBottom = area.min().y;
        const engine::Bounds drawn = picture->bounds();
        // The bounds belong to the place where the picture is drawn now, so they are shifted by
        // the move still to come. Going from y 2 to 5 with a drawn top of 3 gives a top of 6; with
        // the area ending at 5.5, y becomes 4.5.
        const float lift = position.y - transform()->position().y;
        const float top = drawn.max().y + lift, bottom = drawn.min().y + lift;
        if (top > reachTop)
            position.y -= top - reachTop;
        else if (bottom < reachBottom)
            position.y += reachBottom - bottom;
    }
    transform()->SetPosition(position);
}

// Chooses the depth for the drag and records the finger; FollowFinger does the moving. Floor, lift
// and whatever lies under the finger are tried in that order, and a later one overrides the depth
// of an earlier one.
void Food::OnDragContinue(engine::Vec3 touchPos, engine::TouchPhase phase) {
    screenSpacePos = touchPos;
    const engine::Vec3 finger = ScreenToWorld(touchPos);
    const engine::Vec3 aimScreen{touchPos.x + touchOffset.x, touchPos.y + touchOffset.y, 0};
    // Lifted into the air at its depth.
    auto heightStep = [&] {
        const engine::Vec3 aim = ScreenToWorld(aimScreen);
        targetPos = {aim.x, aim.y, transform()->position().z};
        dragTargetZ = targetPos.z;
    };
    engine::Camera* camera = engine::Camera::main();
    const IHouseCamera* cameras = engine::Service<IHouseCamera>::Get();
    // A scrolling camera changes the world point under a resting finger, so this counts as
    // movement too.
    const bool scrolled = camera && cameras && camera->transform()->position().x != cameras->LastCameraPosition().x;
    if (finger != lastTouchPos || scrolled) {
        // Slid along the floor while the finger does not rise, which only ever brings it forward;
        // a rising finger lifts it.
        bool onFloor = false;
        engine::RaycastHit hit;
        if (camera) {
            const engine::Ray ray = camera->ScreenPointToRay(aimScreen);
            if (engine::Physics::Raycast(ray.origin, ray.direction, hit, FLOOR_RAY_LENGTH, engine::Layers::GetMask({"Background"}))) {
                auto mesh = engine::NavMesh::SamplePosition(hit.point, 0.5f, engine::NavMesh::AllAreas);
                // A floor slide needs walkable floor within 0.5 of the hit, a finger that is not
                // rising, and a floor point no deeper than the present target.
                onFloor = mesh && lastTouchPos.y >= finger.y && targetPos.z >= mesh->position.z;
            }
        }
        // Replaced only after the comparisons above, which need the previous point.
        lastTouchPos = finger;
        if (onFloor) {
            targetPos = hit.point;
            dragTargetZ = hit.point.z;
            lastDragWasHeight = false;
        } else {
            heightStep();
            lastDragWasHeight = true;
        }
    }
    // A resting finger holds the food at its present depth, even if scrolling has just selected a
    // floor slide.
    if (phase == engine::TouchPhase::Stationary) heightStep();
    // In front of the creature or piece of furniture under the finger. Only those: the cameras'
    // confiner shapes lie under every point and would pin the food at their depth.
    const int mask = ~engine::Layers::GetMask({"Background", "Ignore Raycast"});
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll({finger.x, finger.y, -20}, {0, 0, 1},
                                                                     engine::Mathf::Infinity, mask,
                                                                     engine::QueryTriggerInteraction::Collide)) {
        engine::GameObject* object = hit.collider->gameObject();
        // The food is an ItemBase as well; counting its own collider would pull it another 1.5
        // forward on each update.
        if (object == gameObject()) continue;
        if (!object->GetComponentInParent<ItemBase>() && !object->GetComponentInParent<Animal>()) continue;
        // A collider at z 4 puts the target at 2.5. The drag limits are applied later, in
        // FollowFinger and Drop.
        dragTargetZ = targetPos.z = hit.collider->transform()->position().z - 1.5f;
        break;
    }
}

namespace {

/// The creature of kind T whose body lies under the world point `at` (x and y), or null.
template <typename T>
T* CreatureAt(engine::Vec3 at) {
    // Starting at z -20 with a length of 50, the ray covers depths up to 30, and trigger colliders
    // count as hits.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll({at.x, at.y, -20}, {0, 0, 1}, 50,
                                                                     engine::Layers::GetMask({"Animal"}),
                                                                     engine::QueryTriggerInteraction::Collide))
        if (auto* creature = hit.collider->gameObject()->GetComponentInParent<T>()) return creature;
    return nullptr;
}

}  // namespace

// Asks at the centre of the picture first and at the finger only if nothing was found there. The
// template body is in this source file, so code elsewhere goes through BabyUnderFood and
// GrownUnderFood.
template <typename T>
T* Food::CreatureUnderFood(bool orFinger) const {
    engine::Vec3 centre = transform()->position();
    if (auto* picture = GetComponentInChildren<engine::SpriteRenderer>(true)) centre = picture->bounds().center;
    if (T* creature = CreatureAt<T>(centre)) return creature;
    // Carried food is held a little above the finger, so a child who lets go with the finger on
    // the creature has dropped it there too.
    return orFinger ? CreatureAt<T>(ScreenToWorld(screenSpacePos)) : nullptr;
}

BabyAnimal* Food::BabyUnderFood(bool orFinger) const { return CreatureUnderFood<BabyAnimal>(orFinger); }

GrownAnimal* Food::GrownUnderFood(bool orFinger) const { return CreatureUnderFood<GrownAnimal>(orFinger); }

void Food::OnDragEnd(engine::Vec3) {
    // Where the finger let go, before asking who is under it: the follow waits for the camera
    // otherwise, a frame too late for the drop.
    if (dragging) FollowFinger();
    StopFollowing();
    // Armed before the feeding attempts, so that Update can recover a piece whose FeedGrown
    // returned true but led to no meal.
    dragEndedRecently = true;
    dragEndSanityTimer = 0;
    // Has to come after FollowFinger, which returns at once when dragging is false.
    dragging = false;
    // Over a kid or adult, only that creature may eat it; a baby only when no grown one is there.
    if (GrownAnimal* grown = GrownUnderFood(true)) {
        if (FeedGrown(grown)) return;
    } else if (BabyAnimal* baby = BabyUnderFood(true); baby && FeedBaby(baby)) {
        return;
    }
    Drop();
}

// A cancelled drag feeds nobody, even with a creature underneath; the food goes straight to the
// floor.
void Food::OnDragCanceled(engine::Vec3) {
    StopFollowing();
    dragging = false;
    Drop();
}

void Food::Drop() {
    draggedToEat = false;
    dragging = false;
    engine::Vec3 position = transform()->position();
    position.z = std::clamp(dragTargetZ, DRAG_FRONT_Z, DRAG_BACK_Z);
    position.x = ClampX(position.x);
    transform()->SetPosition(position);
    FindLandingSpot();
    // Read again because FindLandingSpot may have moved the piece. The record gets the floor
    // height there, so a save made during the fall stores the landing point and not a place in
    // mid-air.
    position = transform()->position();
    data->position = {position.x, housefloor::GetFloorYFromZ(position.z), position.z};
    // Let go while lifted, it keeps its sideways speed; slid along the floor, it just drops.
    fallVelocity = {0, 0, 0};
    // Update takes over from here and lowers the piece until Land clears the flag.
    falling = true;
}

void Food::FindLandingSpot() {
    // The new position is written as the last step inside, so an exception on the way leaves the
    // piece where Drop has put it.
    engine::GuardedCall([] { return std::string("Caught exception when adjust food falling position"); }, [&] {
        const int mask = ~engine::Layers::GetMask({"Background", "Ignore Raycast"});
        engine::Vec3 position = transform()->position();
        // A scene without a walkable floor (an item's own test) has only the furniture to avoid.
        const bool walkable = engine::NavMesh::SamplePosition(position, 1000, engine::NavMesh::AllAreas).has_value();
        std::optional<engine::NavMeshHit> mesh;
        for (int step = 0; step < LANDING_SEARCH_STEPS; ++step) {
            const float floorY = housefloor::GetFloorYFromZ(position.z);
            // The nearest piece of furniture on the ray from the camera to the floor point.
            std::optional<float> furnitureZ;
            for (const engine::RaycastHit& hit : engine::Physics::RaycastAll({position.x, floorY, -20}, {0, 0, 1}, FLOOR_RAY_LENGTH + 20,
                                                                             mask, engine::QueryTriggerInteraction::Collide)) {
                engine::GameObject* object = hit.collider->gameObject();
                auto* item = object->GetComponentInParent<ItemBase>();
                // Other food is no obstacle, so pieces may land beside or over each other.
                if (object == gameObject() || !item || item->IsFood()) continue;
                const float z = hit.collider->transform()->position().z;
                if (!furnitureZ || z < *furnitureZ) furnitureZ = z;
            }
            mesh = engine::NavMesh::SamplePosition({position.x, floorY, position.z}, LANDING_MESH_DISTANCE, engine::NavMesh::AllAreas);
            // Exactly one unit in front is free. With furniture at 4 and food at 5, 3 < 5 blocks
            // and the food moves to 3; on the next pass 3 < 3 is false.
            const bool blocked = furnitureZ && *furnitureZ - 1 < position.z;
            if ((mesh || !walkable) && !blocked) break;
            // The smaller of the two depths is used, so a step always leads toward the camera:
            // furniture at 5.5 and food at 5 gives 4, and unblocked food off the walkable floor
            // also goes from 5 to 4.
            position.z = std::min(blocked ? *furnitureZ : position.z, position.z) - 1;
            if (position.z <= DRAG_FRONT_Z) {
                position.z = DRAG_FRONT_Z;
                mesh = engine::NavMesh::SamplePosition({position.x, housefloor::GetFloorYFromZ(position.z), position.z},
                                                       LANDING_MESH_DISTANCE, engine::NavMesh::AllAreas);
                break;
            }
        }
        if (mesh) {
            // The sampled point can lie slightly to the side, so x is clamped again. The height
            // stays as it was, and the fall begins from there.
            position.x = ClampX(mesh->position.x);
            position.z = mesh->position.z;
        }
        transform()->SetPosition(position);
    });
}

void Food::Land() {
    falling = false;
    fallVelocity = {0, 0, 0};
    // Drop has already put the landing point into data; here it reaches the saved records.
    if (IFloorRecords* records = engine::Service<IFloorRecords>::Get()) records->SaveCollectableItems();
}

// Handles a vanished eater first, then a drop that led to no meal, then dragging or falling. Food
// at rest gets no further than the falling check.
void Food::Update() {
    const float dt = engine::Time::deltaTime();
    if (beingEaten && !gone_ && !foodSlot.activeAnimal) {
        // The eater no longer exists: a meal it began is over, food it was walking to is on offer again.
        if (eatingStarted_) {
            gone_ = true;
            engine::Destroy(gameObject());
            return;
        }
        GiveUp();
    }
    // The timer advances only while the flag is set, and the flag is cleared on expiry, so the
    // check below happens once per drag end.
    if (dragEndedRecently && (dragEndSanityTimer += dt) >= DRAG_END_SANITY_LIMIT) {
        dragEndedRecently = false;
        // A drop onto a creature that did not lead to eating: back to the floor.
        if (!falling && !beingEaten && !dragging) {
            activated = true;
            // The claim has to be released before Drop, or the creature would keep its hold on
            // food that is falling again.
            if (foodSlot.activeAnimal) GiveUp();
            foodSlot.intendedAnimal = nullptr;
            Drop();
        }
    }
    engine::Vec3 position = transform()->position();
    if (dragging) {
        // Without the house's camera hand-off the food follows here.
        if (!followedByCamera_) FollowFinger();
        return;
    }
    if (!falling) return;
    const float floor = housefloor::GetFloorYFromZ(position.z);
    // Speed is updated before position: with steps of 0.1 s the first lowers the piece by 0.3 and
    // the second by 0.6.
    fallVelocity.y -= FALL_GRAVITY * dt;
    position.y += fallVelocity.y * dt;
    position.x = ClampX(position.x);
    if (position.y <= floor) {
        // A long frame can carry the piece past the floor, so it is set back to the exact height
        // before it lands.
        position.y = floor;
        transform()->SetPosition(position);
        Land();
        return;
    }
    transform()->SetPosition(position);
}
