/*
 * Keeps two states for a grown creature, what drives it and what its body is doing, and carries it
 * through interruption, dragging and dropping. A drag first interrupts the current activity;
 * OnDragContinue then turns touches into a target depth while OnCameraUpdate does the moving. On
 * release BeginDrop gives back the earlier drive, and the creature goes to an action at its body,
 * to one on the floor below, or falls. cachedBehaviourState links these steps: it holds the drive
 * from before the drag and returns to None when the finger lets go.
 */
#include "creatures/GrownAnimal.h"

#include <algorithm>
#include <memory>

#include "creatures/AnimalMotor.h"
#include "creatures/GrownAnimalServices.h"
#include "creatures/IHouseForCreatures.h"
#include "creatures/Tutorial.h"
#include "creatures/ai/AnimalAI.h"
#include "creatures/ai/CreatureItem.h"
#include "creatures/hats/HatController.h"
#include "creatures/animation/SleepController.h"
#include "creatures/animation/WalkController.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/common/StoryTimeEvents.h"
#include "foundation/common/TraceLogging.h"
#include "foundation/touch/Carrying.h"
#include "engine/audio/AudioMixer.h"
#include "foundation/sound/SoundManager.h"
#include "platform/Log.h"

using BodyState = GrownAnimal::ANIMAL_BODY_STATE;
using Drive = GrownAnimal::ANIMAL_BEHAVIOUR_STATE;

namespace {
IHouseForCreatures* House() { return engine::Service<IHouseForCreatures>::Get(); }
void RegisterCameraUpdate(GrownAnimal* animal) {
    if (IDragCameraFollow* follow = engine::Service<IDragCameraFollow>::Get()) follow->RegisterCameraUpdate(animal);
}
void UnregisterCameraUpdate(GrownAnimal* animal) {
    if (IDragCameraFollow* follow = engine::Service<IDragCameraFollow>::Get()) follow->UnregisterCameraUpdate(animal);
}
}  // namespace

void GrownAnimal::Awake() {
    // Only the object's own renderer: its children (bubble, hat) sit well above the body.
    if (!meshRenderer) meshRenderer = GetComponent<engine::Renderer>();
    if (!navigationAgent) navigationAgent = GetComponent<engine::NavMeshAgent>();
    // An AI that is already set is kept. Otherwise a registered factory decides which AI is made,
    // and the plain AnimalAI is used when there is none.
    if (!animalAI) {
        if (IAnimalAIFactory* factory = engine::Service<IAnimalAIFactory>::Get())
            animalAI = factory->MakeAI(*this, navigationAgent.get());
        else
            animalAI = std::make_unique<AnimalAI>(*this, navigationAgent.get());
    }
    if (!animalMotor) animalMotor = GetComponent<AnimalMotor>();
    animalParams = AnimalParams{};
    if (!sleepController) sleepController = GetComponent<SleepController>();
    if (!jumpingController) jumpingController = GetComponent<JumpingController>();
    if (!movementController) movementController = GetComponent<WalkController>();
    prevPos = transform()->position();
}

void GrownAnimal::Init(const std::string& key) {
    Animal::Init(key);
    if (auto* hat = GetComponentInChildren<HatController>(true)) hat->animalKey = key;
    animalParams.Init();
    if (sleepController) sleepController->Init();
    if (jumpingController) jumpingController->Init();
    if (movementController) movementController->Init();
    const ITutorial* guide = engine::Service<ITutorial>::Get();
    // Only the first animal, and only at this one tutorial stage, starts under the tutorial;
    // without a tutorial service the AI drives from the start.
    const bool tutorial = guide && guide->CompletedStage() == ITutorial::FIRST_STORY_COMPLETED &&
                          key == AnimalManager::FirstAnimalKey;
    ChangeBehaviourState(tutorial ? Drive::Tutorial : Drive::AI);
    ChangeBodyState(BodyState::None);
    StartNeedsRoutine();
}

void GrownAnimal::OnDestroy() {
    // The camera follow and the house were given this object's pointer, so both must let go of it
    // before it is gone.
    UnregisterCameraUpdate(this);
    LeaveDraggedList();
    EndIdling(false);
}

bool GrownAnimal::IsStoryPlaying() const { return storytime::IsPlaying(); }

// ---- States ----

void GrownAnimal::ChangeBodyState(ANIMAL_BODY_STATE state) {
    // A change runs in a fixed order: undo the old state, set up the new one, raise the event,
    // then store the state. Asking for the current state does nothing, not even the event.
    const ANIMAL_BODY_STATE old = bodyState_;
    if (state == old) return;
    switch (old) {
        case BodyState::Idle:
        case BodyState::Eating: bodyStateIsCustomAnimating = false; break;
        case BodyState::Moving:
            bodyStateIsCustomAnimating = false;
            if (movementController) movementController->End(false, nullptr);
            break;
        case BodyState::Falling:
            if (animalMotor && animalMotor->rb) animalMotor->rb->SetVelocity(engine::Vec3::zero());
            break;
        case BodyState::Dragging:
            if (animalMotor && animalMotor->rb) animalMotor->rb->SetVelocity(engine::Vec3::zero());
            LiftWhileCarried(false);
            break;
        default: break;
    }
    switch (state) {
        case BodyState::None:
            // Raised only when a fall ends in None; a fall that goes straight into another state
            // does not raise it.
            if (old == BodyState::Falling) FallEndEvent.Invoke();
            break;
        // Moving is the one state that switches the agent on. States in which something else
        // places the body switch it off, and it stays off until the next walk.
        case BodyState::Moving: EnableDisableNavmeshAgent(true); break;
        case BodyState::Eating: bodyStateIsCustomAnimating = true; break;
        case BodyState::Dragging:
            // The cached drive is tested because OnDragStart has already set the current one to
            // Manual. The action is dropped only if the AI was driving before the drag.
            if (cachedBehaviourState == Drive::AI && animalAI) animalAI->SetCurrentAction(nullptr);
            EnableDisableNavmeshAgent(false);
            LiftWhileCarried(true);
            break;
        case BodyState::Jumping:
        case BodyState::Animating: EnableDisableNavmeshAgent(false); break;
        default: break;
    }
    // Listeners still see the old value in bodyState_ here. A body change made from inside a
    // listener is overwritten by the assignment that follows.
    BodyStateChangeEvent.Invoke(old, state);
    bodyState_ = state;
    // The idling is over as soon as something else has the body.
    if (old == BodyState::Idle) EndIdling(false);
}

void GrownAnimal::LiftWhileCarried(bool lifted) {
    // A carried creature is drawn in front of the bed, furniture and creatures it passes over.
    auto* group = GetComponent<engine::SortingGroup>();
    // Nothing happens when the lift is already as asked. Otherwise a second lift would save the
    // carried order as the one to go back to.
    if (!group || lifted == carriedLift_.has_value()) return;
    if (lifted) {
        carriedLift_ = group->sortingOrder();
        group->SetSortingOrder(carrying::CARRIED_SORTING_ORDER);
    } else {
        group->SetSortingOrder(*carriedLift_);
        carriedLift_.reset();
    }
}

void GrownAnimal::EnableDisableNavmeshAgent(bool enabled) {
    if (navigationAgent) navigationAgent->SetEnabled(enabled);
}

bool GrownAnimal::IsAreaAccessible(engine::Vec3 target) {
    if (IAreaAccess* standIn = engine::Service<IAreaAccess>::Get()) return standIn->IsAreaAccessible(this, target);
    IHouseForCreatures* house = House();
    return !house || house->CheckHouseAreaAccessibility(this, target);
}

// ---- Frame ----

void GrownAnimal::Update() {
    // The AI goes first, so a body state it changes decides whether the motor runs in this same
    // frame.
    if (animalAI) animalAI->ManualUpdate();
    if ((bodyState_ == BodyState::Falling || bodyState_ == BodyState::Dragging) && animalMotor)
        animalMotor->ManualUpdate();
    const engine::Vec3 p = transform()->position();
    // Only a move to smaller x gives Left; an unchanged x gives Right.
    facingDirection = p.x < prevPos.x ? Direction::Left : Direction::Right;
    prevPos = p;
    if (bodyState_ == BodyState::Idle) idlingTimer -= engine::Time::deltaTime();
}

void GrownAnimal::LateUpdate() {
    tempUpdatePos = transform()->position();
    // The floor height follows the unclamped depth: a creature pushed past the band keeps the
    // height of where it was pushed to.
    const float floorY = housefloor::LiveFloorYFromZ(tempUpdatePos.z);
    tempUpdatePos.z = std::clamp(tempUpdatePos.z, housefloor::BOUNDS_FRONT_Z, housefloor::BOUNDS_BACK_Z);
    // Only lifts, never lowers: a creature in the air keeps its height, and one below the floor is
    // put on it. Written as a negation, the test also replaces a height that is not a number.
    if (!(tempUpdatePos.y > floorY)) tempUpdatePos.y = floorY;
    transform()->SetPosition(tempUpdatePos);
}

void GrownAnimal::StartNeedsRoutine() { StartRoutine("needs", NeedsRoutine()); }

engine::Routine GrownAnimal::NeedsRoutine() {
    // Read once, so a changed needUpdateInterval takes effect only when the routine is started
    // again. The wait comes before the step, so the needs do not drop right at Init.
    const float interval = static_cast<float>(needUpdateInterval);
    while (true) {
        co_await engine::WaitSeconds{interval};
        NeedStep();
    }
}

// With changeValue 3, one step takes 3 from energy and hunger and 6 from fun and social. Sleep
// spares the energy only; the other needs go on falling.
void GrownAnimal::NeedStep() {
    const int c = changeValue;
    if (bodyState_ != BodyState::Sleeping) ChangeNeedValue(ANIMAL_NEEDS::ENERGY, -c);
    ChangeNeedValue(ANIMAL_NEEDS::FUN, -2 * c);
    ChangeNeedValue(ANIMAL_NEEDS::SOCIAL, -2 * c);
    ChangeNeedValue(ANIMAL_NEEDS::HUNGER, -c);
}

// ---- Interruption ----

bool GrownAnimal::IsInterruptible(bool isDrag) {
    // The checks go from strongest to weakest: manual control refuses, the tutorial allows, an
    // item in use may veto, and only then does the body state decide.
    if (behaviourState_ == Drive::Manual) return false;
    if (behaviourState_ == Drive::Tutorial) return true;
    if (CreatureItem* item = interactingItem.get(); item && !item->CanInterrupt(this, isDrag)) return false;
    switch (bodyState_) {
        case BodyState::None:
        case BodyState::Idle:
        case BodyState::Moving:
        case BodyState::Animating:
        case BodyState::Communicating: return true;
        case BodyState::Jumping:
        case BodyState::Falling:
        // These end for a drag but not for anything else, so a sleeper can be picked up yet is not
        // called away.
        case BodyState::Sleeping: return isDrag;
        case BodyState::Eating:
        case BodyState::Dragging: return false;
    }
    return false;
}

// Ends an activity that may involve an item. With itemCallsBack the item itself reports its end;
// otherwise the item is only told, and windDown reports. Without an item windDown alone decides
// when the caller hears, so it may be null only where an item is known to exist.
void GrownAnimal::InterruptWithItem(bool instant, Callback callback,
                                    const std::function<void(std::function<void()>)>& windDown, bool itemCallsBack) {
    CreatureItem* item = interactingItem.get();
    if (!item) {
        windDown([callback] {
            if (callback) callback();
        });
        return;
    }
    // Both the item's end and the wind-down must happen, in either order, before the caller hears.
    struct Join {
        // One arrival comes from the AI's action end, the other from the item or the wind-down.
        int pending = 2;
        Callback callback;
    };
    auto join = std::make_shared<Join>();
    join->callback = std::move(callback);
    // A copy, so the log lines do not need the creature when an arrival comes late.
    const std::string key = animalKey;
    auto arrive = [join, key] {
        // Arrivals after the second are ignored, so the caller's callback runs at most once.
        if (join->pending <= 0) return;
        if (--join->pending == 1) {
            TraceLogging::Log(TraceLogging::LogPrio::LOW, "GrownAnimal", key + " Interrupt Callback Flag Set To True.");
            return;
        }
        TraceLogging::Log(TraceLogging::LogPrio::LOW, "GrownAnimal", key + " Interrupt Complete.");
        Callback done = std::move(join->callback);
        join->callback = nullptr;
        if (done) done();
    };
    // Listen for the action's end first: the wind-down may end the action at once.
    if (animalAI) {
        // The handler must remove itself but is built before Add returns its token, so the token
        // lives in shared storage that is filled in afterwards. The fired flag keeps a repeated
        // event from counting as the second arrival.
        auto token = std::make_shared<engine::Event<>::Token>(0);
        auto fired = std::make_shared<bool>(false);
        *token = animalAI->ActionEndEvent.Add(this, [this, token, fired, arrive] {
            if (*fired) return;
            *fired = true;
            if (animalAI) animalAI->ActionEndEvent.Remove(*token);
            arrive();
        });
    }
    if (itemCallsBack) {
        item->Interrupt(this, instant, arrive);
    } else {
        item->Interrupt(this, instant, nullptr);
        windDown(arrive);
    }
    // Without an AI no action end will come, so its arrival is supplied here; otherwise the count
    // would stay at one and the caller would wait forever.
    if (!animalAI) arrive();
}

// The callback means the current activity has ended, which may be during this call or much later.
// Code that needs the body free belongs in the callback, not after the call.
void GrownAnimal::GetInterrupted(bool instant, Callback callback) {
    TraceLogging::Log(TraceLogging::LogPrio::LOW, "GrownAnimal",
                      animalKey + " Getting Interrupted (state: " + std::to_string(static_cast<int>(bodyState_)) + ").");
    switch (bodyState_) {
        case BodyState::None:
        // Nothing has to be wound down here, and the body state is left as it is; a communicating
        // creature stays so until the caller changes it.
        case BodyState::Communicating:
            if (callback) callback();
            return;
        case BodyState::Idle:
            if (!interactingItem) {
                // Plain idling: it stops now, so the caller gets a free body.
                ChangeBodyState(BodyState::None);
                if (callback) callback();
                return;
            }
            // The null wind-down is allowed because the item was tested just above.
            InterruptWithItem(instant, std::move(callback), nullptr, true);
            return;
        case BodyState::Moving:
            if (animalAI)
                animalAI->InterruptMovement(instant, std::move(callback));
            else {
                ChangeBodyState(BodyState::None);
                if (callback) callback();
            }
            return;
        case BodyState::Eating:
        case BodyState::Animating: {
            // Taken now, because the item is told first and may change the body state before the
            // wind-down runs.
            const bool eating = bodyState_ == BodyState::Eating;
            InterruptWithItem(instant, std::move(callback), [this, instant, eating](std::function<void()> end) {
                if (instant) {
                    if (eating) {
                        PlayAnimation(IDLE_FRONT, true, AnimationTrack::TrackBody, nullptr);
                        ChangeBodyState(BodyState::None);
                        // The idle replaced the meal's animation, and with it the meal's own end.
                        FinishEating();
                    } else {
                        // Stopping the pose alone is not enough: the routines in
                        // animationCoroutines are stopped too, so that none of them carries on
                        // with the ended animation.
                        if (spineAnimationsController)
                            spineAnimationsController->ResetTrack(static_cast<int>(AnimationTrack::TrackBody));
                        for (auto& [track, handle] : animationCoroutines)
                            if (handle) StopRoutine(handle);
                        animationCoroutines.clear();
                    }
                    end();
                    return;
                }
                std::shared_ptr<engine::TrackEntry> entry;
                if (engine::SkeletonAnimation* skeleton = skeletonAnimation()) {
                    if (eating) {
                        entry = skeleton->state()->GetCurrent(static_cast<int>(AnimationTrack::TrackBody));
                    } else {
                        // Waits for the first occupied track among 0 to 11. If track 0 is empty
                        // and tracks 1 and 4 are playing, only track 1 is waited for.
                        for (int track = 0; track < 12 && !entry; ++track) entry = skeleton->state()->GetCurrent(track);
                    }
                }
                StartRoutine(WaitForEntryEnd(entry, std::move(end)));
            });
            return;
        }
        case BodyState::Jumping:
            InterruptWithItem(instant, std::move(callback), [this, instant](std::function<void()> end) {
                if (jumpingController)
                    jumpingController->End(instant, std::move(end));
                else
                    end();
            });
            return;
        case BodyState::Sleeping:
            InterruptWithItem(instant, std::move(callback), [this, instant](std::function<void()> end) {
                if (sleepController)
                    sleepController->End(instant, std::move(end));
                else
                    end();
            });
            return;
        case BodyState::Falling:
            if (animalMotor)
                animalMotor->InterruptFall(instant, FreeFromMotor(false, std::move(callback)));
            else
                FreeFromMotor(false, std::move(callback))();
            return;
        case BodyState::Dragging: {
            // Between drag start and drop a finger holds the creature; its release ends the drag.
            const bool held = cachedBehaviourState != Drive::None;
            if (instant) {
                // Taken from the finger at once: the drag no longer follows it nor counts as one.
                UnregisterCameraUpdate(this);
                LeaveDraggedList();
                // An item the creature is flying into learns first that the failed flight is
                // instant, so it ends its part instead of jumping the creature back out.
                if (CreatureItem* item = interactingItem.get()) item->Interrupt(this, true, nullptr);
            }
            // The drag state is cleared only for an instant interruption after the drop. While the
            // finger still holds the creature the body stays Dragging, and the drop code ends it.
            auto freed = FreeFromMotor(instant && !held, std::move(callback));
            if (!animalMotor) {
                freed();
                return;
            }
            animalMotor->InterruptDrag(instant, std::move(freed));
            // Dropped already and not flying into a slot: there is no drag end left to wait for.
            if (!held) animalMotor->DragEnded();
            return;
        }
    }
}

GrownAnimal::Callback GrownAnimal::FreeFromMotor(bool endDrag, Callback callback) {
    // The state is tested when the returned function runs, not when it is made, so a body that has
    // moved on to another state is left alone. The caller's callback runs even if the creature is
    // gone.
    engine::Ref<GrownAnimal> self(this);
    return [self, endDrag, callback = std::move(callback)] {
        // An interrupted fall or drag leaves the body free: a creature left Falling or Dragging
        // would never be chosen for again by its AI.
        if (GrownAnimal* animal = self.get()) {
            const BodyState body = animal->bodyState_;
            if (body == BodyState::Falling || (endDrag && body == BodyState::Dragging))
                animal->ChangeBodyState(BodyState::None);
        }
        if (callback) callback();
    };
}

// The parameters are taken by value because the routine outlives the call that starts it;
// references would dangle during the wait. A null entry means nothing is playing, so done runs
// without waiting.
engine::Routine GrownAnimal::WaitForEntryEnd(std::shared_ptr<engine::TrackEntry> entry, std::function<void()> done) {
    if (entry) co_await engine::WaitForComplete(entry);
    done();
}

// ---- Drag and drop ----

void GrownAnimal::TrackDrag() {
    if (IHouseForCreatures* house = House()) house->TrackAnimalDrag(this);
}

void GrownAnimal::LeaveDraggedList() {
    if (IHouseForCreatures* house = House()) house->ForgetAnimalDrag(this);
}

namespace {
// Without the service item drops count as closed, while door drops below count as open. Both
// answers matter only while the tutorial drives the creature.
bool ItemDragInEnabled() {
    ITutorialDrops* drops = engine::Service<ITutorialDrops>::Get();
    return drops ? drops->ItemDragInEnabled() : false;
}
bool DoorDragInEnabled() {
    ITutorialDrops* drops = engine::Service<ITutorialDrops>::Get();
    return drops ? drops->DoorDragInEnabled() : true;
}
}  // namespace

bool GrownAnimal::TutorialBlocksItemDrop() const { return behaviourState_ == Drive::Tutorial && !ItemDragInEnabled(); }

bool GrownAnimal::TutorialBlocksDoorDrop() const { return behaviourState_ == Drive::Tutorial && !DoorDragInEnabled(); }

void GrownAnimal::OnDragStart(engine::Vec3 touchPos) {
    // Comes before the early return, so a creature caught while still in the Dragging state
    // follows the finger again.
    RegisterCameraUpdate(this);
    if (bodyState_ == BodyState::Dragging) return;
    // Must be stored before the interruption, because entering Dragging reads it to decide about
    // the AI's action, and the drop restores it. Manual then keeps IsInterruptible false while the
    // creature is held.
    cachedBehaviourState = behaviourState_;
    ChangeBehaviourState(Drive::Manual);
    GetInterrupted(true, [this] {
        ChangeBodyState(BodyState::Dragging);
        PlayAnimation(FACE_EMPTY, false, AnimationTrack::TrackFace, nullptr);
    });
    engine::Camera* camera = engine::Camera::main();
    const engine::Vec3 screen = camera ? camera->WorldToScreenPoint(transform()->position()) : engine::Vec3{};
    // The screen vector from the finger to the creature, which keeps the creature from jumping to
    // the finger. One that is too long keeps its direction and is cut to the limit. Its z is
    // replaced by the creature's screen depth, which the conversion back to world space needs.
    touchOffset = screen - touchPos;
    if (touchOffset.Magnitude() > MAX_TOUCH_OFFSET) touchOffset = touchOffset.Normalized() * MAX_TOUCH_OFFSET;
    touchOffset.z = screen.z;
    screenSpacePos = touchPos;
    // Lifted a little toward the camera, in front of what it stood on.
    targetPos = transform()->position() + engine::Vec3{0, 0, -0.05f};
    transform()->SetPosition(transform()->position() + engine::Vec3{0, 0, -0.11f});
    const engine::Vec3 p = transform()->position();
    lastAnimalPos = p;
    dragTargetZ = std::min(p.z, housefloor::DRAG_BACK_Z);
    // Kept as a world point, so OnDragContinue can compare touches in the same space.
    lastTouchPos = camera ? camera->ScreenToWorldPoint(touchPos) : p;
    lastDragWasHeight = false;
    if (animalMotor) {
        // The drag sets the position itself; gravity would pull the body down between those
        // updates.
        if (animalMotor->rb) animalMotor->rb->SetUseGravity(false);
        if (animalMotor->collider) animalMotor->collider->SetIsTrigger(false);
    }
    transform()->SetRotation(engine::Quat::identity());
    // Held up by the finger: the pick-up pose from the setup pose, not the last activity's.
    if (engine::SkeletonAnimation* skeleton = skeletonAnimation()) {
        if (engine::Skeleton* bones = skeleton->skeleton()) bones->SetToSetupPose();
        if (spineAnimationsController)
            spineAnimationsController->SetAnimation(PICK_UP_RIGHT, static_cast<int>(AnimationTrack::TrackBody), true);
    }
    // While the tutorial keeps item drops closed, the house is not told about this drag.
    const bool tutorialHidden = cachedBehaviourState == Drive::Tutorial && !ItemDragInEnabled();
    if (!tutorialHidden) TrackDrag();
    SoundManager::PlayRandom(transform(), pickUpSounds);
    HideBubble(false, nullptr);
}

// Places the carried creature from the stored finger position on each camera update, so it stays
// under a resting finger while the camera scrolls. It keeps out of the way when the motor is busy
// with a move of its own.
void GrownAnimal::OnCameraUpdate() {
    if (bodyState_ != BodyState::Dragging) return;
    IHouseForCreatures* house = House();
    engine::Camera* camera = engine::Camera::main();
    if (animalMotor && animalMotor->state != AnimalMotor::MOTOR_STATE::Idle) return;
    if (!camera) return;
    engine::Vec3 p = carrying::WorldUnderFinger(*camera, screenSpacePos, touchOffset);
    // The depth is settled first, because the floor height used on the next line depends on it.
    p.z = std::clamp(dragTargetZ, housefloor::DRAG_FRONT_Z, housefloor::DRAG_BACK_Z);
    p.y = std::max(p.y, housefloor::LiveFloorYFromZ(p.z));
    // Without a known area there is no limit beyond the depth band and the floor.
    if (const std::optional<engine::Bounds> reachable = house ? house->ActiveAreaBounds() : std::nullopt) {
        const engine::Bounds& area = *reachable;
        if (p.x > area.max().x - DRAG_SIDE_MARGIN)
            p.x = area.max().x - DRAG_SIDE_MARGIN;
        else if (p.x < area.min().x + DRAG_SIDE_MARGIN)
            p.x = area.min().x + DRAG_SIDE_MARGIN;
        if (const auto bounds = BodyBounds()) {
            const engine::Bounds& body = *bounds;
            // The bounds belong to the present position, so they are shifted by the move about to
            // be made. A body top at 4, moving from y 1 to y 3, would reach 6; in an area ending
            // at 5 the target drops to y 2.
            const float offsetY = p.y - transform()->position().y;
            const float top = body.max().y + offsetY, bottom = body.min().y + offsetY;
            if (top > area.max().y)
                p.y -= top - area.max().y;
            else if (bottom < area.min().y)
                p.y += area.min().y - bottom;
        }
    }
    transform()->SetPosition(p);
}

// Moves nothing itself: it records the finger and chooses between sliding along the floor, which
// changes dragTargetZ, and lifting, which keeps the depth. OnCameraUpdate then applies the result.
void GrownAnimal::OnDragContinue(engine::Vec3 touchPos, engine::TouchPhase phase) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vec3 world = camera->ScreenToWorldPoint(touchPos);
    screenSpacePos = touchPos;
    const IHouseCamera* cameras = engine::Service<IHouseCamera>::Get();
    // A scrolled camera puts a resting finger over a new world point, so that counts as movement
    // too.
    const bool scrolled = cameras && camera->transform()->position().x != cameras->LastCameraPosition().x;
    auto heightStep = [&] {
        targetPos = camera->ScreenToWorldPoint(touchPos + touchOffset);
        targetPos.z = transform()->position().z;
        dragTargetZ = transform()->position().z;
    };
    if (world != lastTouchPos || scrolled) {
        engine::RaycastHit hit;
        const engine::Ray ray = camera->ScreenPointToRay(touchPos + touchOffset);
        const int background = engine::Layers::GetMask({"Background"});
        bool handled = false;
        if (engine::Physics::Raycast(ray.origin, ray.direction, hit, engine::Mathf::Infinity, background)) {
            auto mesh = engine::NavMesh::SamplePosition(hit.point, 0.5f, engine::NavMesh::AllAreas);
            // A floor step needs walkable ground within 0.5 of the hit, a finger that is not
            // rising, and ground no farther back than the present target. So pulling down brings
            // the creature toward the camera, and moving up lifts it instead.
            if (mesh && lastTouchPos.y >= world.y && targetPos.z >= mesh->position.z) {
                lastTouchPos = world;
                targetPos = hit.point;
                dragTargetZ = hit.point.z;
                lastDragWasHeight = false;
                handled = true;
            } else if (hit.collider && world.y < hit.collider->bounds().min().y) {
                // Below the lower edge of the backdrop that was hit, the touch is ignored: target,
                // depth and lastTouchPos keep their values.
                handled = true;
            }
        }
        if (!handled) {
            lastTouchPos = world;
            heightStep();
            lastDragWasHeight = true;
        }
    }
    // A resting finger fixes the depth at the creature's present z, even if a floor step has just
    // set another. lastDragWasHeight is left as it was.
    if (phase == engine::TouchPhase::Stationary) heightStep();
    const engine::Vec3 p = transform()->position();
    if (engine::SkeletonAnimation* skeleton = skeletonAnimation()) {
        auto current = skeleton->state()->GetCurrent(static_cast<int>(AnimationTrack::TrackBody));
        const std::string playing = current ? current->animationName() : std::string();
        const char* next = nullptr;
        // The pose turns only after more than 0.1 of sideways movement since the last call: x
        // going from 2.0 to 2.2 selects the right pose, 2.0 to 2.05 changes nothing. Comparing the
        // name keeps a pose that is already playing from starting over.
        if (p.x - lastAnimalPos.x > 0.1f && playing != PICK_UP_RIGHT)
            next = PICK_UP_RIGHT;
        else if (lastAnimalPos.x - p.x > 0.1f && playing != PICK_UP_LEFT)
            next = PICK_UP_LEFT;
        if (next) {
            skeleton->state()->ClearTrack(static_cast<int>(AnimationTrack::TrackBody));
            if (spineAnimationsController)
                spineAnimationsController->SetAnimation(next, static_cast<int>(AnimationTrack::TrackBody), true);
        }
    }
    lastAnimalPos = p;
}

// The drawn skeleton is preferred, then a renderer that has geometry. Nothing is returned when
// neither can be measured, and callers must handle that.
std::optional<engine::Bounds> GrownAnimal::BodyBounds() const {
    if (engine::SkeletonAnimation* skeleton = skeletonAnimation(); skeleton && skeleton->isActiveAndEnabled())
        if (auto drawn = skeleton->DrawnBounds()) return drawn;
    if (meshRenderer && meshRenderer->hasGeometry()) return meshRenderer->bounds();
    return std::nullopt;
}

engine::Vec3 GrownAnimal::BodyCenterBottomHalf() const {
    const auto bounds = BodyBounds();
    if (!bounds) return transform()->position();
    const engine::Bounds& body = *bounds;
    // A centre at y 4 with extents.y 2 gives y 3, a point in the lower body, so the drop is judged
    // by where the creature would stand rather than by its head.
    return {body.center.x, body.center.y - 0.5f * body.extents.y, body.center.z};
}

bool GrownAnimal::BeginDrop(engine::GameObject*& below) {
    UnregisterCameraUpdate(this);
    below = nullptr;
    // The drag may already have been ended by an interruption. Then no drop follows and the drives
    // stay untouched; only the camera follow has been released.
    if (bodyState_ != BodyState::Dragging) return false;
    LeaveDraggedList();
    const engine::Vec3 point = BodyCenterBottomHalf();
    const int mask = ~engine::Layers::GetMask({"Animal", "Ignore Raycast"});
    // Room backdrops lie under every point too: the object below is the first one with actions.
    for (engine::Collider2D* hit : engine::Physics2D::OverlapPointAll({point.x, point.y}, mask)) {
        // An object counts as soon as it has drop options; whether one of them is available is
        // tested later, in BestDropAction. Without an AI the first object found is taken.
        if (!hit || (animalAI && animalAI->DropOptions(hit->gameObject(), false).empty())) continue;
        below = hit->gameObject();
        break;
    }
    // Restored before the drop checks, since both tutorial blocks read the current drive and would
    // never apply under Manual. Setting the cache to None then tells GetInterrupted that no finger
    // holds the creature.
    ChangeBehaviourState(cachedBehaviourState);
    cachedBehaviourState = Drive::None;
    return true;
}

// Picks the usable option of highest utility; on a tie the earlier one stays, so 3, 7, 7 gives the
// second. An option without an availability test counts as unavailable, and one without a utility
// counts as 0. Sleep is passed over for a creature with too much energy.
AIAction* GrownAnimal::BestDropAction(const std::vector<DropOption>& options, int energy) {
    const DropOption* best = nullptr;
    int bestUtility = 0;
    for (const DropOption& option : options) {
        if (!option.action || !option.canDropIn || !(option.available && option.available())) continue;
        if (option.isSleep && energy > SLEEP_DROP_MAX_ENERGY) continue;
        const int utility = option.utility ? option.utility() : 0;
        // The test for no best yet lets an option win even when its utility is zero or negative.
        if (!best || utility > bestUtility) {
            best = &option;
            bestUtility = utility;
        }
    }
    return best ? best->action : nullptr;
}

bool GrownAnimal::DropOnActions(engine::GameObject* object) {
    if (!object || !animalAI) return false;
    AIAction* best = BestDropAction(animalAI->DropOptions(object, false), GetNeedValue(ANIMAL_NEEDS::ENERGY));
    if (!best) return false;
    if (animalMotor && animalMotor->collider) animalMotor->collider->SetIsTrigger(true);
    // The action is chosen before the motor hears that the drag has ended.
    animalAI->SelectAction(best);
    if (animalMotor) animalMotor->DragEnded();
    return true;
}

bool GrownAnimal::DropOnFloorRay() {
    if (!animalAI) return false;
    const int mask = engine::Layers::GetMask({"ObjectOfInterest"});
    // Looks 20 units straight down and includes trigger colliders. Unlike DropOnActions it
    // compares no utilities: the first usable option of the first hit that has one is taken.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(transform()->position(), {0, -1, 0}, 20, mask,
                                                                     engine::QueryTriggerInteraction::Collide)) {
        if (!hit.collider) continue;
        for (const DropOption& option : animalAI->DropOptions(hit.collider->gameObject(), true)) {
            if (!option.action || !option.canDropIn || !(option.available && option.available())) continue;
            if (animalMotor && animalMotor->collider) animalMotor->collider->SetIsTrigger(true);
            animalAI->SelectAction(option.action);
            if (animalMotor) animalMotor->DragEnded();
            return true;
        }
    }
    return false;
}

void GrownAnimal::OnDragEnd(engine::Vec3) {
    engine::GameObject* below = nullptr;
    if (!BeginDrop(below)) return;
    // Each way of dropping has its own tutorial block, so with items closed and doors open the
    // drop goes straight on to the floor ray. Falling is what remains when both are blocked or
    // find nothing.
    if (!TutorialBlocksItemDrop() && DropOnActions(below)) return;
    if (!TutorialBlocksDoorDrop() && DropOnFloorRay()) return;
    FallToFloor();
}

void GrownAnimal::OnDragCanceled(engine::Vec3) {
    UnregisterCameraUpdate(this);
    LeaveDraggedList();
    ChangeBehaviourState(cachedBehaviourState);
    cachedBehaviourState = Drive::None;
    // A cancelled touch looks for no target, so the creature falls even when it is held over
    // something it could use.
    FallToFloor();
}

void GrownAnimal::FallToFloor() {
    // Must come before the velocity is set, because leaving Dragging resets it to zero and would
    // wipe out the throw.
    ChangeBodyState(BodyState::Falling);
    const float dt = engine::Time::deltaTime();
    // The throw is the movement since the last OnDragContinue divided by the frame time: 0.2 units
    // in 0.02 seconds gives 10 units per second. A frame time of zero would divide by zero, so
    // there is no throw then.
    const engine::Vec3 velocity = dt > 0 ? (transform()->position() - lastAnimalPos) / dt : engine::Vec3::zero();
    if (animalMotor && animalMotor->rb) animalMotor->rb->SetVelocity(velocity);
    auto landed = [this] {
        // The finished action is cleared before the idle starts. A missing mixer only leaves the
        // sound without a group; it is still played.
        if (animalAI) animalAI->SetCurrentAction(nullptr);
        SoundManager::MixerGroup group = nullptr;
        if (SoundManager::Instance && SoundManager::Instance->mainMixer)
            group = SoundManager::Instance->mainMixer->FindGroup("SFX");
        SoundItem drop(DROP_SOUND, group);
        SoundManager::Play(transform()->position(), &drop);
        IdleInPlace(false, 5, nullptr, true);
    };
    // The flag is true when the last step of the drag ran along the floor rather than up or down.
    // Without a motor nobody would report the landing, so it happens at once.
    if (animalMotor)
        animalMotor->StartFall(!lastDragWasHeight, landed);
    else
        landed();
}
