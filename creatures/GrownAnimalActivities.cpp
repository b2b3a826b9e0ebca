// The activities of a grown creature and the story-time hand-over.
#include <cmath>

#include "creatures/AnimalMotor.h"
#include "creatures/GrownAnimal.h"
#include "creatures/GrownAnimalServices.h"
#include "creatures/IHouseForCreatures.h"
#include "creatures/ai/HoldObjectController.h"
#include "creatures/animation/SleepController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/core/WallClock.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/audio/AudioMixer.h"
#include "foundation/sound/SoundManager.h"
#include "kit/analytics/AnalyticsWrapper.h"
#include "platform/Log.h"

using BodyState = GrownAnimal::ANIMAL_BODY_STATE;
using Drive = GrownAnimal::ANIMAL_BEHAVIOUR_STATE;

namespace {
// Null means no mixer group: there is no sound manager yet, or it has no main mixer. The lookup is
// repeated on each call, so a mixer that appears later is picked up.
SoundManager::MixerGroup SfxGroup() {
    if (SoundManager::Instance && SoundManager::Instance->mainMixer)
        return SoundManager::Instance->mainMixer->FindGroup("SFX");
    return nullptr;
}

// An empty name means silence, so Jump can pass its sound keys on without checking them.
void PlayNamedSound(engine::Transform* at, const std::string& name) {
    if (name.empty()) return;
    SoundItem item(name, SfxGroup());
    SoundManager::Play(at, &item);
}
}  // namespace

// Shared by all grown creatures: the first slot drop of any one of them uses up the event for the
// rest, until the reset registered in DropInto runs.
bool GrownAnimal::s_droppedIntoSlotOnce = false;

// ---- Walking ----

void GrownAnimal::WalkTo(engine::Vec3 target, MoveCallback callback, bool animate, bool staticPosition,
                         float movementSpeed) {
    ChangeBodyState(BodyState::Moving);
    // An agent that is off the mesh is put on the nearest mesh point within 25 units, then
    // switched off and on so that it starts from the new position. With no such point the walk is
    // still tried from where the creature stands.
    if (navigationAgent && !navigationAgent->isOnNavMesh())
        if (auto mesh = engine::NavMesh::SamplePosition(transform()->position(), 25, engine::NavMesh::AllAreas)) {
            transform()->SetPosition(mesh->position);
            EnableDisableNavmeshAgent(false);
            EnableDisableNavmeshAgent(true);
        }
    engine::Vec3 destination = target;
    engine::RaycastHit hit;
    // The target's own height is replaced by that of the ground: for (3, 1, -2) the ray starts at
    // (3, 50, -2), points down and yields the first Background hit. When nothing is hit, the
    // target is used as given.
    if (engine::Physics::Raycast({target.x, 50, target.z}, {0, -1, 0}, hit, engine::Mathf::Infinity,
                                 engine::Layers::GetMask({"Background"}), engine::QueryTriggerInteraction::Ignore))
        destination = hit.point;
    if (!animalAI || !animalAI->SetDestination(destination, animate, staticPosition, movementSpeed)) {
        // The walk's owner still hears of the failure, once, so it can end its action and drop
        // the place it reserved.
        GetInterrupted(false, [callback] {
            if (callback) callback(false);
        });
        return;
    }
    // A walk without its own animation leaves the caller free to play one: with the flag set, a
    // body clip keeps the state at Moving instead of turning it to Animating.
    bodyStateIsCustomAnimating = !animate;
    // Remembered once the destination is accepted, so that WalkEnd can tell whether the AI has
    // changed its action during the walk.
    AIAction* remembered = animalAI->currentAction();
    animalAI->movementCallback = [this, remembered, callback](bool success) { WalkEnd(success, remembered, callback); };
}

void GrownAnimal::WalkEnd(bool success, AIAction* rememberedAction, const MoveCallback& callback) {
    // The copy is needed because `callback` refers to a capture of the lambda stored in
    // movementCallback. Clearing that member on the next line destroys the lambda and would leave
    // the reference dangling.
    MoveCallback keep = callback;
    // Cleared before the owner is told, so a new walk started from its callback can store its own
    // movementCallback without losing it here.
    if (animalAI) animalAI->movementCallback = nullptr;
    if (navigationAgent && navigationAgent->enabled()) navigationAgent->ResetPath();
    AIAction* now = animalAI ? animalAI->currentAction() : nullptr;
    // Arriving counts as a failure when the AI has moved on to another action: the old owner hears
    // false, and the body state is left as it is.
    if (success && now != rememberedAction) {
        platform::Log::Warning("Caught walk callback with different actions. Old: " +
                               (animalAI ? animalAI->ActionName(rememberedAction) : std::string("null")) +
                               ", New: " + (animalAI ? animalAI->ActionName(now) : std::string("null")));
        if (keep) keep(false);
        return;
    }
    bodyStateIsCustomAnimating = false;
    // After a successful walk the body stays in Moving while the callback runs, so the next
    // activity takes over directly, without passing through None. Only a failed walk, or one
    // without a callback, frees the body below.
    if (success && keep) {
        keep(true);
        return;
    }
    ChangeBodyState(BodyState::None);
    if (keep) keep(success);
}

// ---- Sleeping, eating ----

void GrownAnimal::Sleep(float time, SleepCallback callback) {
    // Kept in double because a float near today's Unix time moves in steps of 128 seconds. Both
    // ends are floored to whole seconds: at 1000.7 with a time of 2.5, the sleep runs from 1000 to
    // 1003.
    const double now = engine::WallClock::Current()->UtcNowUnixSeconds();
    SleepData sleep;
    sleep.start = static_cast<long long>(std::floor(now));
    sleep.end = static_cast<long long>(std::floor(now + static_cast<double>(time)));
    ChangeBodyState(BodyState::Sleeping);
    if (!sleepController) {
        platform::Log::Error(gameObject()->name() + " cannot sleep: it has no sleep controller");
        if (callback) callback(false, 0);
        return;
    }
    sleepController->StartSleepFor(sleep, facingDirection, [this, callback](bool success, float slept) {
        // Runs only for a sleep that was not cut short, and before the callback, so the callback
        // sees its result.
        if (success) CalculateChangeValue();
        if (callback) callback(success, slept);
    });
}

void GrownAnimal::EatFood(const std::string&, Callback callback) {
    ChangeBodyState(BodyState::Eating);
    // Held in a member rather than in the animation's lambda, so that an interruption can also end
    // the meal through FinishEating.
    eatCallback_ = std::move(callback);
    SoundManager::PlayRandom(transform(), eat01);
    PlayAnimation(EAT, false, AnimationTrack::TrackBody, [this] {
        // The body is freed only if it is still Eating, so a state set by something else in the
        // meantime survives. This comes before the callback, which may already start the next
        // activity.
        if (bodyState_ == BodyState::Eating) ChangeBodyState(BodyState::None);
        FinishEating();
    });
}

// The callback is taken out and the member emptied before the call. A second call therefore does
// nothing, and a callback that starts a new meal can store its own without it being wiped.
void GrownAnimal::FinishEating() {
    Callback callback = std::move(eatCallback_);
    eatCallback_ = nullptr;
    if (callback) callback();
}

// ---- Jumping, bouncing ----

void GrownAnimal::Jump(engine::Vec3 endpoint, float, float, bool instantStart, JumpLandingType landingType,
                       MoveCallback completion, Callback landing, const std::string& jumpSoundKey,
                       const std::string& landingSoundKey) {
    ChangeBodyState(BodyState::Jumping);
    if (!jumpingController) {
        platform::Log::Error(gameObject()->name() + " cannot jump: it has no jump controller");
        ChangeBodyState(BodyState::None);
        if (completion) completion(false);
        return;
    }
    PlayNamedSound(transform(), jumpSoundKey);
    jumpingController->JumpToDynamic(
        endpoint, 10, landingType, false,
        [this, completion](bool success) {
            // A jump replaced by a new one ends while the new one still carries the body.
            if (!jumpingController || !jumpingController->isJumping) ChangeBodyState(BodyState::None);
            // Called after the body state is settled, so an activity started from the completion
            // is not overwritten with None.
            if (completion) completion(success);
        },
        [this, landing, landingSoundKey] {
            // The landing sound belongs to the touchdown and starts before the caller's landing
            // callback, whereas the jump sound starts with the call itself.
            PlayNamedSound(transform(), landingSoundKey);
            if (landing) landing();
        },
        instantStart);
}

void GrownAnimal::Bounce(int bounceAmount, float speed, float height, MoveCallback completion, float delay,
                         Callback onBounceStart, Callback onBounceEnd) {
    ChangeBodyState(BodyState::Jumping);
    if (!jumpingController) {
        platform::Log::Error(gameObject()->name() + " cannot bounce: it has no jump controller");
        if (completion) completion(false);
        return;
    }
    jumpingController->Bounce(bounceAmount, speed, height, std::move(completion), delay, std::move(onBounceStart),
                              std::move(onBounceEnd));
}

// ---- Idling ----

void GrownAnimal::IdleInPlace(bool loop, float idlingDuration, MoveCallback callback, bool canPlaySpecialAnim) {
    // A new idling replaces a running one, which is told so.
    EndIdling(false);
    ChangeBodyState(BodyState::Idle);
    // Keeps body clips played through the overrides below from turning Idle into Animating, which
    // the next step would take as the end of the idling.
    bodyStateIsCustomAnimating = true;
    // Tested only when a clip completes, so running out does not cut a clip short. With a duration
    // of 0, the first completion ends the idling.
    idlingTimer = idlingDuration;
    auto run = std::make_shared<Idling>();
    run->callback = std::move(callback);
    // Stored before the first step, because each completion compares its own run with this one to
    // tell whether it is still current.
    idling_ = run;
    PlayIdleStep(loop, std::move(run), canPlaySpecialAnim);
}

void GrownAnimal::PlayIdleStep(bool loop, std::shared_ptr<Idling> run, bool allowSpecial) {
    bool special = false;
    IConsoleState* console = engine::Service<IConsoleState>::Get();
    // The special idle needs an adult, an active console and a draw of 0 from Range(0, 10). In
    // other cases the name ends in 02 or 03, for example "idle/bodyFrontIdle02".
    if (allowSpecial && IsAdult() && console && console->ConsoleActive())
        special = engine::Random::Range(0, 10) == 0;
    const std::string name = special ? std::string(SPECIAL_IDLE)
                                     : std::string("idle/bodyFrontIdle0") + (engine::Random::Range(0, 2) == 0 ? "2" : "3");
    // The special chance is spent once it was drawn.
    const bool allowNext = allowSpecial && !special;
    // The base version is called directly, past the override that could switch the body to
    // Animating. The special clip is not looped, even when looping was asked for, so it completes
    // and hands over to an ordinary step.
    Animal::PlayAnimation(name, special ? false : loop, AnimationTrack::TrackBody, [this, loop, run, allowNext] {
        // Ended already: the body left Idle or a new idling began.
        if (idling_ != run) return;
        if (bodyState_ != BodyState::Idle) {
            EndIdling(false);
            return;
        }
        if (idlingTimer > 0) {
            PlayIdleStep(loop, run, allowNext);
            return;
        }
        // Cleared before the state change and the callback: an EndIdling reached from either finds
        // nothing to end, so the callback cannot also be answered with false.
        idling_.reset();
        ChangeBodyState(BodyState::None);
        if (run->callback) run->callback(true);
    });
    // Each step notes the routine now on the body track, which lets EndIdling recognise its own
    // clip later.
    if (auto playing = animationCoroutines.find(AnimationTrack::TrackBody); playing != animationCoroutines.end())
        run->routine = playing->second;
}

void GrownAnimal::EndIdling(bool success) {
    // Taken out of the member first, so the callback is answered once and may begin a new idling.
    std::shared_ptr<Idling> run = std::move(idling_);
    idling_.reset();
    if (!run) return;
    // The routine is stopped only if it is still the one the idling started. If another animation
    // has taken over the body track, that one plays on.
    if (auto playing = animationCoroutines.find(AnimationTrack::TrackBody);
        playing != animationCoroutines.end() && playing->second == run->routine) {
        StopRoutine(playing->second);
        animationCoroutines.erase(playing);
    }
    if (run->callback) run->callback(success);
}

// ---- Slots and pickups ----

void GrownAnimal::DropInto(engine::Vec3 target, MoveCallback callback, float speed) {
    // Once per run; the next test is a new run.
    static const bool onceTracked = (engine::ServiceRegistry::Track([] { s_droppedIntoSlotOnce = false; }), true);
    (void)onceTracked;
    if (!s_droppedIntoSlotOnce) {
        s_droppedIntoSlotOnce = true;
        AnalyticsWrapper::TrackEventOnce("Dragged Pet Into The Slot", "Dragged Pet Into The Slot");
    }
    if (!animalMotor) {
        platform::Log::Error(gameObject()->name() + " cannot fly into a slot: it has no motor");
        if (callback) callback(false);
        return;
    }
    animalMotor->StartFlightInto(target, std::move(callback), speed);
}

engine::GameObject* GrownAnimal::DropCurrency(const std::string& currencyName, int amount, engine::Vec3 dropForce,
                                              Callback onDropCurrency, bool showHintIfNotPickedUp) {
    ICurrencyPickups* pickups = engine::Service<ICurrencyPickups>::Get();
    engine::GameObject* pickup =
        pickups ? pickups->SpawnCurrencyPickup(currencyName, amount, dropForce, showHintIfNotPickedUp) : nullptr;
    // The callback runs even without a pickup, so a caller waiting for the hand-over can go on;
    // the null result tells it that nothing was spawned.
    if (!pickup) {
        platform::Log::Error(gameObject()->name() + " could not hand over a " + currencyName + " pickup");
        if (onDropCurrency) onDropCurrency();
        return nullptr;
    }
    ChangeBehaviourState(Drive::Manual);
    HoldObjectController::HoldInLeftHand(this, pickup, true);
    // The pickup may be gone before the animation ends, so the lambda keeps a Ref and tests it
    // instead of relying on the raw pointer.
    engine::Ref<engine::GameObject> held = pickup;
    PlayAnimation(CURRENCY_TAKEOUT, false, AnimationTrack::TrackBody, [this, held, onDropCurrency] {
        ChangeBehaviourState(Drive::AI);
        if (held) {
            HoldObjectController::HoldInLeftHand(this, held.get(), false);
            // Fetched again because the service found at the start may no longer be registered
            // when the animation completes.
            if (ICurrencyPickups* drops = engine::Service<ICurrencyPickups>::Get()) drops->StartPickupDrop(held.get());
        }
        if (onDropCurrency) onDropCurrency();
    });
    // The caller receives the pickup while it is still in the hand; its drop starts only when the
    // takeout animation completes.
    return pickup;
}

// ---- Body animations ----

void GrownAnimal::PlayAnimation(const std::string& name, bool loop, AnimationTrack track, Callback onComplete,
                                std::function<void(float)> onProgress) {
    // Only the body track affects the state, so a clip on another track leaves, say, Sleeping
    // alone. An activity that plays its own body clips sets the flag to keep its state.
    if (track == AnimationTrack::TrackBody && !bodyStateIsCustomAnimating) ChangeBodyState(BodyState::Animating);
    Animal::PlayAnimation(name, loop, track, std::move(onComplete), std::move(onProgress));
}

std::shared_ptr<ISpineAnimationsController> GrownAnimal::PlayAnimationUntil(const std::string& name,
                                                                            AnimationTrack track) {
    // Each override repeats this test because it goes straight to its own base version and not
    // through PlayAnimation.
    if (track == AnimationTrack::TrackBody && !bodyStateIsCustomAnimating) ChangeBodyState(BodyState::Animating);
    return Animal::PlayAnimationUntil(name, track);
}

void GrownAnimal::PlayAnimationFor(const std::string& name, int time, AnimationTrack track, Callback onComplete) {
    if (track == AnimationTrack::TrackBody && !bodyStateIsCustomAnimating) ChangeBodyState(BodyState::Animating);
    Animal::PlayAnimationFor(name, time, track, std::move(onComplete));
}

void GrownAnimal::PlayLoopAnimation(const std::string& name, int loopCount, AnimationTrack track,
                                    Callback onComplete) {
    if (track == AnimationTrack::TrackBody && !bodyStateIsCustomAnimating) ChangeBodyState(BodyState::Animating);
    Animal::PlayLoopAnimation(name, loopCount, track, std::move(onComplete));
}

// ---- Story time ----

void GrownAnimal::GetReadyForStoryTime(EmptyAction* emptyAction, Callback onComplete) {
    // Set before the interruption, so callbacks it triggers already find the creature out of the
    // AI's hands.
    ChangeBehaviourState(Drive::Manual);
    if (IMachineLock* machines = engine::Service<IMachineLock>::Get()) machines->LockFromMachine(animalKey);
    HideBubble(true, nullptr);
    // The hand-over waits for the interruption to finish, so the empty action is not set while the
    // old activity is still winding down. `emptyAction` is captured as a plain pointer and must
    // live until then.
    GetInterrupted(true, [this, emptyAction, onComplete] {
        if (animalAI) {
            // Dropped so that a late end of the old walk cannot reach WalkEnd and change the body
            // state during the story.
            animalAI->movementCallback = nullptr;
            animalAI->SetEmptyAction(emptyAction);
        }
        ChangeBodyState(BodyState::None);
        if (onComplete) onComplete();
    });
}

void GrownAnimal::EndStoryTime() {
    ChangeBehaviourState(Drive::AI);
    GetInterrupted(true, nullptr);
    if (animalAI) {
        animalAI->SetCurrentAction(nullptr);
        // Movement is interrupted only while the agent is enabled, the same condition WalkEnd uses
        // before it resets a path.
        if (navigationAgent && navigationAgent->enabled()) animalAI->InterruptMovement(true, nullptr);
    }
    engine::Vec3 p = transform()->position();
    if (!IsAreaAccessible(p)) p = IHouseForCreatures::defaultAnimalSpawnPos;
    // Computed after the place is chosen, so the default spawn point also gets the floor height
    // for its z. The creature's own y is not kept in either case.
    p.y = housefloor::LiveFloorYFromZ(p.z);
    transform()->SetParent(nullptr, true);
    transform()->SetPosition(p);
    // A flag left set would stop later body clips from switching the state to Animating.
    bodyStateIsCustomAnimating = false;
    Animal::EndStoryTime();
}
