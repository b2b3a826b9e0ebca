#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "creatures/Animal.h"
#include "creatures/IAnimalAI.h"
#include "creatures/animation/JumpingController.h"
#include "creatures/registry/AnimalParams.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/touch/IDraggable.h"

namespace engine {
class GameObject;
class NavMeshAgent;
class Renderer;
}  // namespace engine
class AnimalMotor;
class CreatureItem;
class SleepController;
class WalkController;

/// The base of the grown stages, kid and adult: who drives the creature (its AI, a finger, a
/// story, the tutorial), what its body is doing, how any activity is interrupted, the floor band
/// it stays in, the drag and drop by a finger, and the activities items, stories and the AI ask
/// of it (walk, sleep, eat, jump, bounce, idle, fly into a slot, hand over a pickup).
class GrownAnimal : public Animal, public IDraggable {
public:
    enum class ANIMAL_BEHAVIOUR_STATE { None = 0, AI = 1, Manual = 2, Tutorial = 3 };
    enum class ANIMAL_BODY_STATE {
        None = 0, Idle = 1, Moving = 2, Eating = 3, Jumping = 4, Falling = 5, Sleeping = 6, Dragging = 7,
        Animating = 8, Communicating = 9
    };
    using MoveCallback = std::function<void(bool)>;
    using SleepCallback = std::function<void(bool success, float time)>;

    static constexpr int PRIORITY = 49;
    static constexpr float DRAG_SIDE_MARGIN = 2.25f;
    static constexpr float MAX_TOUCH_OFFSET = 50;
    static constexpr float SLEEP_DROP_MAX_ENERGY = 90;
    static constexpr const char* IDLE_FRONT = "idle/bodyFrontIdle01";
    static constexpr const char* FACE_EMPTY = "emotions/faceEmpty01";
    static constexpr const char* EAT = "food/bodyFrontEat01";
    static constexpr const char* PICK_UP_RIGHT = "jump/bodyRightPickUp01";
    static constexpr const char* PICK_UP_LEFT = "jump/bodyLeftPickUp01";
    static constexpr const char* SPECIAL_IDLE = "idle/bodyFrontLoveQA";
    static constexpr const char* CURRENCY_TAKEOUT = "interactions/bodyLeftItemTakeout02";
    static constexpr const char* DROP_SOUND = "F2-pet-drop";

    std::unique_ptr<IAnimalAI> animalAI;
    engine::Ref<AnimalMotor> animalMotor;
    AnimalParams animalParams;
    engine::Ref<SleepController> sleepController;
    engine::Ref<JumpingController> jumpingController;
    engine::Ref<WalkController> movementController;
    engine::Ref<engine::NavMeshAgent> navigationAgent;
    /// The house item the creature is busy with; set by the items, cleared when an action ends.
    engine::Ref<CreatureItem> interactingItem;
    SoundItem eatStart01;
    std::vector<SoundItem> eat01;
    SoundItem eatEnd01;
    /// The current body state plays its own body animations (no switch to Animating).
    bool bodyStateIsCustomAnimating = false;
    ANIMAL_BEHAVIOUR_STATE cachedBehaviourState = ANIMAL_BEHAVIOUR_STATE::None;
    engine::Vec3 touchOffset, targetPos, lastAnimalPos, lastTouchPos, screenSpacePos;
    float dragTargetZ = 0;
    bool lastDragWasHeight = false;
    /// A renderer on the creature's own object, when it has one (the rigs draw by skeleton instead).
    engine::Ref<engine::Renderer> meshRenderer;
    /// The box the body is drawn in: the skeleton's drawn bounds, else `meshRenderer`'s; none when
    /// neither draws anything. The speech bubble and the hat are never part of it.
    std::optional<engine::Bounds> BodyBounds() const;
    Direction facingDirection = Direction::Right;
    engine::Vec3 tempUpdatePos, prevPos;
    float idlingTimer = 0;
    /// Raised on every body-state change, before the new state is stored.
    engine::Event<ANIMAL_BODY_STATE, ANIMAL_BODY_STATE> BodyStateChangeEvent;
    /// Raised when the body goes from Falling to None.
    engine::Event<> FallEndEvent;

    ANIMAL_BEHAVIOUR_STATE behaviourState() const { return behaviourState_; }
    void SetBehaviourState(ANIMAL_BEHAVIOUR_STATE state) { ChangeBehaviourState(state); }
    void ChangeBehaviourState(ANIMAL_BEHAVIOUR_STATE state) {
        if (state != behaviourState_) behaviourState_ = state;
    }
    ANIMAL_BODY_STATE bodyState() const { return bodyState_; }
    void ChangeBodyState(ANIMAL_BODY_STATE state);

    // Creation, set-up, frame.
    void Awake() override;
    void Init(const std::string& key) override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Interruption.
    bool IsInterruptible(bool isDrag) override;
    void GetInterrupted(bool instant, Callback callback) override;

    // Drag and drop by a finger (screen positions).
    void OnDragStart(engine::Vec3 touchPos) override;
    void OnDragContinue(engine::Vec3 touchPos, engine::TouchPhase phase) override;
    void OnDragEnd(engine::Vec3 touchPos) override;
    void OnDragCanceled(engine::Vec3 touchPos) override;
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return PRIORITY; }
    /// Moves a dragged creature toward the finger; run after every camera update.
    void OnCameraUpdate();
    /// Falls from where it is with the speed of the last drag step.
    void FallToFloor();

    // Needs.
    int GetNeedValue(ANIMAL_NEEDS need) const { return animalParams.GetNeedValue(need); }
    void SetNeedValue(ANIMAL_NEEDS need, int amount) { animalParams.SetNeedValue(need, amount); }
    void ChangeNeedValue(ANIMAL_NEEDS need, int amount) { animalParams.ChangeNeedValue(need, amount); }
    int GetParamValue(ANIMAL_PARAMS param) const { return animalParams.GetParamValue(param); }
    AnimalParams& GetAnimalParams() { return animalParams; }
    /// One need step: ENERGY −c (not while sleeping), FUN −2c, SOCIAL −2c, HUNGER −c.
    void NeedStep();
    void EnableDisableNavmeshAgent(bool enabled);
    /// May the creature go to the point: an `IAreaAccess` stand-in, else the live house's rule, else yes.
    bool IsAreaAccessible(engine::Vec3 target);

    // Activities; each reports its end through its callback (false: cut short).
    virtual void WalkTo(engine::Vec3 target, MoveCallback callback, bool animate = true, bool staticPosition = true,
                        float movementSpeed = -1);
    virtual void Sleep(float time, SleepCallback callback);
    virtual void EatFood(const std::string& foodKey, Callback callback);
    /// `time` and `height` have no effect: the jump's own distance rule sets them.
    void Jump(engine::Vec3 endpoint, float time, float height, bool instantStart, JumpLandingType landingType,
              MoveCallback completion, Callback landing, const std::string& jumpSoundKey,
              const std::string& landingSoundKey);
    void Bounce(int bounceAmount, float speed, float height, MoveCallback completion, float delay,
                Callback onBounceStart, Callback onBounceEnd);
    void IdleInPlace(bool loop, float idlingDuration, MoveCallback callback, bool canPlaySpecialAnim);
    void DropInto(engine::Vec3 target, MoveCallback callback, float speed);
    /// Hands a currency pickup over from the left hand; the pickup's object, or null.
    engine::GameObject* DropCurrency(const std::string& currencyName, int amount, engine::Vec3 dropForce,
                                     Callback onDropCurrency, bool showHintIfNotPickedUp);

    // Body animations switch the body state to Animating unless custom-animating.
    void PlayAnimation(const std::string& name, bool loop, AnimationTrack track, Callback onComplete,
                       std::function<void(float)> onProgress = nullptr) override;
    std::shared_ptr<ISpineAnimationsController> PlayAnimationUntil(const std::string& name,
                                                                   AnimationTrack track) override;
    void PlayAnimationFor(const std::string& name, int time, AnimationTrack track, Callback onComplete) override;
    void PlayLoopAnimation(const std::string& name, int loopCount, AnimationTrack track, Callback onComplete) override;

    // Story time.
    void GetReadyForStoryTime(EmptyAction* emptyAction, Callback onComplete) override;
    void EndStoryTime() override;

    virtual bool IsAdult() const { return false; }
    virtual bool IsKid() const { return false; }

protected:
    /// Drop steps 1–4: false when the drag had not taken hold. `below`: the first object under the
    /// creature that offers actions (none: null).
    bool BeginDrop(engine::GameObject*& below);
    /// Starts the best acceptable item action on `object`; false when none.
    bool DropOnActions(engine::GameObject* object);
    /// The first acceptable action on an item straight below the creature; false when none.
    bool DropOnFloorRay();
    /// The best droppable option: strictly greater utility wins, sleeps only at ENERGY ≤ 90.
    static AIAction* BestDropAction(const std::vector<DropOption>& options, int energy);
    bool TutorialBlocksItemDrop() const;
    bool TutorialBlocksDoorDrop() const;
    void StartNeedsRoutine();
    bool IsStoryPlaying() const;
    /// The meal's callback, run once: at its end, or when an instant interruption cuts it.
    Callback eatCallback_;
    void FinishEating();

private:
    void WalkEnd(bool success, AIAction* rememberedAction, const MoveCallback& callback);
    /// Interrupts an item and a wind-down together: `callback` runs once both are done.
    void InterruptWithItem(bool instant, Callback callback,
                           const std::function<void(std::function<void()>)>& windDown, bool itemCallsBack = false);
    /// `callback` after an interrupted fall or drag has left the body free (None).
    Callback FreeFromMotor(bool endDrag, Callback callback);
    /// The running idling: its callback, answered once, and the body-track routine playing it.
    struct Idling {
        MoveCallback callback;
        engine::RoutineHandle routine = 0;
    };
    void PlayIdleStep(bool loop, std::shared_ptr<Idling> run, bool allowSpecial);
    /// Stops the running idling, if any, and answers its callback.
    void EndIdling(bool success);
    void TrackDrag();
    void LeaveDraggedList();
    /// Draws the creature at the carried order while it is dragged, and at its own after.
    void LiftWhileCarried(bool lifted);
    std::optional<int> carriedLift_;
    engine::Vec3 BodyCenterBottomHalf() const;
    engine::Routine NeedsRoutine();
    engine::Routine WaitForEntryEnd(std::shared_ptr<engine::TrackEntry> entry, std::function<void()> done);
    static bool s_droppedIntoSlotOnce;
    std::shared_ptr<Idling> idling_;

    ANIMAL_BEHAVIOUR_STATE behaviourState_ = ANIMAL_BEHAVIOUR_STATE::None;
    ANIMAL_BODY_STATE bodyState_ = ANIMAL_BODY_STATE::None;
};
