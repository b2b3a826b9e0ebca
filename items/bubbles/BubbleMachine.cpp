/*
 * Runs a creature's visit to the machine and makes the bubbles for it and for taps. ActivateFPM
 * checks and fills the slot and moves the creature in; Run starts the wheel, TimerStep the
 * countdown, and EndStep clears the records, drops the coin and sends the creature out through
 * Leave to End. Update blows bubbles while that countdown is running, whereas a tap triggers a hop
 * whose end event launches a burst. The jump and countdown steps carry the value of run_ they
 * began with and stop acting on the run once it has moved on. Bubbles are reused from bubblePool.
 */
#include "items/bubbles/BubbleMachine.h"

#include <cstdio>

#include "creatures/GrownAnimal.h"
#include "creatures/animation/AnimationTrack.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/common/HouseFloor.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundObject.h"
#include "foundation/timer/TimerManager.h"
#include "items/IHouseForItems.h"
#include "items/bubbles/Bubble.h"
#include "items/machines/FPMManager.h"
#include "items/machines/MachineRestore.h"
#include "platform/Log.h"

namespace {
using Entry = engine::MethodRegistry<GrownAnimal*, ItemBase::Completion>;
// Registers both methods under text names, so renaming a method must leave its string as callers
// know it.
const bool kRegistered = Entry::Register<BubbleMachine>(BubbleMachine::ACTIVATE_FPM, &BubbleMachine::ActivateFPM) &&
                         engine::MethodRegistry<>::Register<BubbleMachine>("AnimationEndEvent", &BubbleMachine::AnimationEndEvent);
/// Degrees a second the wheel turns while a creature runs.
constexpr float kWheelSpeed = 200;

std::string TwoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}
}  // namespace

int BubbleMachine::CalculateTimeForNextItem(const FPMSlot& slot) {
    const GrownAnimal* animal = slot.activeAnimal.get();
    const int speed = animal ? animal->GetParamValue(ANIMAL_PARAMS::SLOW_FAST) : 3;
    // Whole-number maths, multiplied before dividing so the fraction is not lost early: a speed of
    // 3 gives 60 × 14 / 16 = 52 (52.5 cut down), 1 gives 60 and 16 gives 3.
    return 60 * (17 - speed) / 16;
}

void BubbleMachine::Awake() {
    (void)kRegistered;
    ItemBase::Awake();
    if (FPMManager* machines = FPMManager::Instance.get()) machines->RegisterFPM(this);
}

void BubbleMachine::OnDestroy() {
    if (wheelActiveSO) wheelActiveSO->Stop();
}

// ---- Bubbles ----

Bubble* BubbleMachine::MakeBubble() {
    engine::Transform* pool = bubblePoolTransform ? bubblePoolTransform.get() : transform();
    engine::GameObject* object = bubbleTemplate ? engine::Instantiate(*bubbleTemplate, pool) : nullptr;
    if (!object) {
        object = engine::GameObject::Create("Bubble", pool);
        engine::GameObject* art = engine::GameObject::Create("BubblePicture", object->transform());
        auto* picture = art->AddComponent<engine::SpriteRenderer>();
        // Big enough for a small finger: about a unit across at the usual scale.
        picture->SetSprite(engine::Sprite::Create("items/furniture/bubble", nullptr, {0, 0, 180, 180}, {0.5f, 0.5f}));
        picture->SetSortingOrder(0);
        auto* sphere = object->AddComponent<engine::SphereCollider>();
        sphere->SetIsTrigger(true);
    }
    // From here on the template and the hand-built object are treated alike: what the template
    // already carries is kept, and gaps are filled in.
    Bubble* bubble = object->GetComponent<Bubble>();
    if (!bubble) bubble = object->AddComponent<Bubble>();
    if (!bubble->spriteRenderer) bubble->spriteRenderer = object->GetComponentInChildren<engine::SpriteRenderer>(true);
    if (!bubble->sphereCollider) bubble->sphereCollider = object->GetComponent<engine::SphereCollider>();
    // Bubble::Update reads the curve over the first second, so this default push starts at 0.08
    // and dies away to 0.
    if (bubble->ImpulseSpeedCurve.keys().empty()) bubble->ImpulseSpeedCurve = engine::AnimationCurve::EaseInOut(0, 0.08f, 1, 0);
    bubblePool.emplace_back(bubble);
    return bubble;
}

void BubbleMachine::SpawnBubble(RewardSpawnedBy by, bool useImpulse) {
    const engine::Vec3 at = transform()->position() + bubbleOffset;
    for (engine::Ref<Bubble>& pooled : bubblePool) {
        Bubble* bubble = pooled.get();
        // A bubble still drifting or popping is active and is passed over, so the pool grows to
        // the largest number needed at one time.
        if (!bubble || bubble->gameObject()->activeSelf()) continue;
        bubble->gameObject()->SetActive(true);
        // Place first, then start: StartLifetime takes the current position as the centre of the
        // drift. The reward comes last because StartLifetime would overwrite the depth and scale
        // it sets.
        bubble->transform()->SetPosition(at);
        bubble->StartLifetime(bubbleLifetime, engine::Random::Range(0.25f, 2.0f), false);
        AttemptToSpawnReward(bubble, by);
        return;
    }
    Bubble* bubble = MakeBubble();
    bubble->transform()->SetPosition(at);
    bubble->StartLifetime(bubbleLifetime, engine::Random::Range(0.25f, 0.75f), useImpulse);
    AttemptToSpawnReward(bubble, by);
}

void BubbleMachine::AttemptToSpawnReward(Bubble* bubble, RewardSpawnedBy by) {
    bool coin = false;
    if (by == RewardSpawnedBy::Player) {
        const float r = engine::Random::Range(0.0f, 1.0f);
        if (!firstPlayerCoinSpawned) {
            // The first tap bubble skips the cooldown, and the flag is set whether it wins a coin
            // or not. Later ones need both the 5% chance and more than 10 seconds since the last
            // player coin. A default burst spans 0.6 seconds, so it holds at most one coin.
            coin = playerCoinSpawnChance >= r;
            firstPlayerCoinSpawned = true;
        } else {
            coin = playerCoinSpawnChance >= r && timeAfterLastPlayerCoinSpawn > playerCoinTimer;
        }
        if (coin) timeAfterLastPlayerCoinSpawn = 0;
    } else {
        if (!firstPetCoinSpawned) {
            // No luck here, just a shorter wait: 0.25 × 20 = 5 seconds. This is tested only when a
            // bubble is blown, so at one bubble every 1.5 seconds the coin comes with the fourth,
            // after about 6 seconds.
            coin = timeAfterLastPetCoinSpawn > FIRST_PET_COIN_SHARE * petCoinTimer;
            if (coin) firstPetCoinSpawned = true;
        } else {
            // Rolled again for each bubble, so the wait falls between 14 and 26 seconds with the
            // defaults.
            const float v = engine::Random::Range(-petCoinVariance, petCoinVariance);
            coin = timeAfterLastPetCoinSpawn > petCoinTimer * (1 + v);
        }
        if (coin) timeAfterLastPetCoinSpawn = 0;
    }
    if (coin) SpawnRewardInsideBubble(bubble);
}

void BubbleMachine::SpawnRewardInsideBubble(Bubble* bubble) {
    engine::GameObject* object = engine::GameObject::Create("BubbleCoin", bubble->transform());
    auto* coin = object->AddComponent<engine::SpriteRenderer>();
    coin->SetSprite(engine::Sprite::Create(bubbleRewardArt, nullptr, {0, 0, bubbleRewardSize.x, bubbleRewardSize.y}, {0.5f, 0.5f}));
    coin->SetSortingOrder(1);
    // Inside the bubble, at a size that fits it.
    object->transform()->SetLocalScale({1.1f, 1.1f, 1});
    // Reveal switches the coin on together with the bubble's own picture.
    coin->SetEnabled(false);  // shown with the bubble on its first frame
    bubble->SetReward(coin, bubbleReward);
}

// ---- Every frame ----

void BubbleMachine::Update() {
    const float dt = engine::Time::deltaTime();
    if (petTimerCanRun) timeAfterLastPetCoinSpawn += dt;
    timeAfterLastPlayerCoinSpawn += dt;
    // The slot is already taken during the jump in and still taken during the jump out; running()
    // limits bubbles to the countdown between them.
    if (fpmSlot.activeAnimal && running()) {
        petTimerCanRun = true;
        bubbleSpawnTimer += dt;
        if (bubbleSpawnTimer > bubbleSpawnDelay) {
            SpawnBubble(RewardSpawnedBy::Pet, false);
            bubbleSpawnTimer = 0;
        }
    } else {
        // Time without a running creature does not count towards its next coin.
        timeAfterLastPetCoinSpawn = 0;
        petTimerCanRun = false;
    }
    // Follows its own flag instead of running(), so the wheel keeps turning after the countdown
    // until StopFPMAnimation clears it.
    if (wheelTurning_ && wheelTransform) {
        const engine::Vec3 turn = wheelTransform->localEulerAngles();
        wheelTransform->SetLocalEulerAngles({turn.x, turn.y, turn.z - kWheelSpeed * dt});
    }
    UpdateHints();
}

void BubbleMachine::OnBecameInvisible() {
    if (hints_.shown()) hints_.Hide(HintAnchor());
}

void BubbleMachine::UpdateHints() {
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    const bool wanted = house && house->IsAdultBeingDragged();
    std::vector<const Slot*> places;
    // The slot is offered only as the hints are about to appear; once they are shown the list goes
    // in empty.
    if (wanted && !hints_.shown() && !fpmSlot.activeAnimal && fpmSlot.dropIn) places.push_back(&fpmSlot);
    hints_.Update(*this, HintAnchor(), wanted, renderer && renderer->isVisible(), places);
}

// ---- Availability ----

bool BubbleMachine::CheckAvailability(GrownAnimal* animal, const std::string&, bool checkIntent) {
    return animal && animal->IsAdult() && machineActive && furniture::FreeFor(fpmSlot, animal, checkIntent);
}

void BubbleMachine::DeclareIntent(GrownAnimal* animal, const std::string& target) {
    if (CheckAvailability(animal, target, true)) fpmSlot.intendedAnimal = animal;
}

void BubbleMachine::RemoveIntent(GrownAnimal* animal) {
    // Only the creature that holds the intent can clear it, so a late call for another one leaves
    // the reservation alone.
    if (animal && fpmSlot.intendedAnimal.get() == animal) fpmSlot.intendedAnimal = nullptr;
}

// ---- A run ----

engine::Vec3 BubbleMachine::FrontSpot() const {
    const engine::Vec3 at = transform()->position();
    return {at.x, housefloor::LiveFloorYFromZ(at.z - 1.5f), at.z - 1.5f};
}

void BubbleMachine::ActivateFPM(GrownAnimal* animal, Completion onComplete) {
    if (!animal) return;
    // Intent is ignored on this check, while DeclareIntent takes it into account.
    if (!CheckAvailability(animal, ACTIVATE_FPM, false)) {
        animal->GetInterrupted(true, nullptr);
        if (onComplete) onComplete(animal, false);
        return;
    }
    // The slot takes over onComplete here, so from this line on a failure has to go through End,
    // which closes the slot, and not through the parameter.
    fpmSlot.SetUpSlot(animal, animal->transform()->position(), std::move(onComplete));
    animal->interactingItem = this;
    CancelInvoke("StopFPMAnimation");
    // The ticket for this visit. If it is 4 and an interruption raises run_ to 5, a landing or
    // countdown step that still holds 4 sees the mismatch and leaves the newer state alone.
    const int run = ++run_;
    const bool dragged = animal->bodyState() == GrownAnimal::ANIMAL_BODY_STATE::Dragging;
    const engine::Vec3 at = animal->transform()->position();
    // Where Leave sends the creature afterwards. A dragged creature's position is wherever the
    // finger held it, and an all-zero one is treated as unset, so both use the spot in front of
    // the machine.
    fpmSlot.originalAnimalPos = (fpmSlot.jumpIn && !dragged && at != engine::Vec3{0, 0, 0}) ? at : FrontSpot();
    engine::Ref<GrownAnimal> who(animal);
    auto entered = [this, run, who](bool success) {
        if (run != run_ || !fpmSlot.activeAnimal) return;
        platform::Log::Info(itemTag + " - Phase1 Completed with " + fpmSlot.activeAnimal->GetAnimalKey() + " " +
                            (success ? "True" : "False"));
        if (!success) {
            End(false);
            return;
        }
        if (FPMManager* machines = FPMManager::Instance.get()) machines->RecordEntry(this, who.get());
        Run(run);
    };
    // The way in must match how the creature arrived: drops need dropIn, jumps need jumpIn. Only
    // the last branch starts the run without any move.
    if (fpmSlot.dropIn && dragged)
        animal->DropInto(furniture::SlotPoint(*this, fpmSlot), entered, DROP_SPEED);
    else if (fpmSlot.jumpIn && !dragged)
        furniture::Jump(animal, furniture::SlotPoint(*this, fpmSlot), entered, furniture::JUMP_FROM_FLOOR, furniture::LAND_ON_FLOOR);
    else if (dragged)
        End(false);  // dropped on a place that takes no drops
    else
        Run(run);
}

void BubbleMachine::Run(int run) {
    GrownAnimal* animal = fpmSlot.activeAnimal.get();
    if (run != run_ || !animal) return;
    animal->PlayAnimation(RUN_ANIMATION, true, AnimationTrack::TrackBody, nullptr);
    const int speed = animal->GetParamValue(ANIMAL_PARAMS::SLOW_FAST);
    furniture::ShowTrack(skeletonAnimation.get(), 6, "track 6 Fluffin power " + std::to_string(speed));
    furniture::ShowTrack(skeletonAnimation.get(), 5, "track 5 machine active");
    wheelTurning_ = true;
    // A creature that enters before the delayed stop of the last run finds the wheel sound still
    // held, and it is carried on instead of started twice.
    if (!wheelActiveSO) wheelActiveSO = SoundManager::Play(transform(), &wheelActive, true);
    TimerStep(run);
}

void BubbleMachine::TimerStep(int run) {
    TimerManager* timers = TimerManager::Instance.get();
    const int productTime = CalculateTimeForNextItem(fpmSlot);
    if (std::shared_ptr<Timer> timer = timers ? timers->GetTimer(_TIMER_KEY) : nullptr) {
        timer->StartTimer();
        // A run cut by closing the app resumes with the time it had left.
        if (!timer->IsDone()) {
            // The time left is cut to whole seconds: 20.7 left counts down from 20.
            runningRoutine_ = StartRoutine(TimerFor(run, static_cast<int>(timer->GetTimeLeft())));
            return;
        }
        platform::Log::Warning("BubbleMachine timer was already completed *bonk*");
    }
    // Without a timer manager the countdown below still runs; there is just no stored timer to
    // resume from.
    if (timers) {
        bool wasCompleted = false;
        if (auto timer = timers->AddTimer(_TIMER_KEY, engine::TimeSpan::FromSeconds(productTime), TimerAddRule::OverrideTime,
                                          wasCompleted))
            timer->StartTimer();
    }
    runningRoutine_ = StartRoutine(TimerFor(run, productTime));
}

engine::Routine BubbleMachine::TimerFor(int run, int seconds) {
    for (int n = seconds; n >= 1; --n) {
        // 75 seconds left shows as 01 and 15.
        timerTextMin = TwoDigits(n / 60);
        timerTextSec = TwoDigits(n % 60);
        GrownAnimal* animal = fpmSlot.activeAnimal.get();
        // A creature that is gone or now belongs to another item cuts the count short; Leave then
        // closes the run as failed.
        if (!animal || animal->interactingItem.get() != this) break;
        co_await engine::WaitSeconds{1};
        // Whoever moved run_ on has taken over the ending, so nothing more is done here, not even
        // resetting the text.
        if (run != run_) co_return;
    }
    timerTextMin = timerTextSec = "00";
    // Cleared before EndStep for two reasons: Update stops blowing bubbles while the creature
    // jumps out, and End, which Leave can call directly from here, does not try to stop the
    // routine it is running in.
    runningRoutine_ = 0;
    EndStep(run);
}

void BubbleMachine::EndStep(int run) {
    if (run != run_) return;
    // The entry and the timer are removed before the coin drops, so neither is left over during
    // the jump out. End releases the entry as well, because failed and interrupted runs do not
    // pass through here.
    if (GrownAnimal* animal = fpmSlot.activeAnimal.get())
        if (FPMManager* machines = FPMManager::Instance.get()) machines->ReleaseEntry(animal->GetAnimalKey());
    if (TimerManager* timers = TimerManager::Instance.get())
        if (std::shared_ptr<Timer> timer = timers->GetTimer(_TIMER_KEY)) timers->DeleteTimer(timer);
    SpawnReward();
    Leave(run);
}

void BubbleMachine::Leave(int run) {
    GrownAnimal* animal = fpmSlot.activeAnimal.get();
    // A creature held by another item must not be moved from here, so the slot is closed without a
    // jump.
    if (!animal || animal->interactingItem.get() != this) {
        End(false);
        return;
    }
    furniture::Jump(animal, fpmSlot.originalAnimalPos,
                    [this, run](bool success) {
                        if (run == run_) End(success);
                    },
                    furniture::JUMP_FROM_FLOOR, furniture::LAND_ON_FLOOR);
}

void BubbleMachine::SpawnReward() {
    if (!rewardAfterBubbleMachineTimerEnds) return;
    IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    if (!house) return;
    const float dx = engine::Random::Range(-0.5f, 0.5f);
    // With the default bubbleOffset of -0.5 the coin starts 2.5 to 3.5 units in front of the
    // machine along z, and up to half a unit to either side.
    const float dz = -3 + engine::Random::Range(0.0f, 1.0f);
    house->DropPickup(transform()->position() + bubbleOffset + engine::Vec3{dx, 0, dz}, givenCurrency, 1, {-1, 2, 1}, false);
}

void BubbleMachine::End(bool success) {
    // Raised before the slot is closed, so pending steps of this run are already stale and a new
    // run started in response to Complete gets its own number.
    ++run_;
    if (runningRoutine_) StopRoutine(runningRoutine_);
    runningRoutine_ = 0;
    if (GrownAnimal* animal = fpmSlot.activeAnimal.get())
        if (FPMManager* machines = FPMManager::Instance.get()) machines->ReleaseEntry(animal->GetAnimalKey());
    fpmSlot.Complete(success);
    // The stop comes STOP_DELAY later, when the machine may be gone; the reference is checked
    // before use.
    engine::Ref<BubbleMachine> self(this);
    machines::StopFPMAnimation(*this, success, STOP_DELAY, [self] {
        if (BubbleMachine* machine = self.get()) machine->StopFPMAnimation();
    });
}

void BubbleMachine::StopFPMAnimation() {
    // A new creature may have entered during the delay; the wheel then belongs to its run and must
    // keep going.
    if (fpmSlot.activeAnimal) return;
    furniture::ShowTrack(skeletonAnimation.get(), 5, "track 5 machine off");
    furniture::ShowTrack(skeletonAnimation.get(), 6, "track 6 Fluffin power off");
    wheelTurning_ = false;
    // End also leads here for visits that never reached Run. They hold no wheel sound, so no
    // stopping sound is played.
    if (SoundObject* wheel = wheelActiveSO.get()) {
        wheel->Stop();
        wheelActiveSO = nullptr;
        SoundManager::Play(transform(), &wheelStopping);
    }
}

void BubbleMachine::Interrupt(GrownAnimal* animal, bool instant, Callback callback) {
    // Not the creature in this slot: there is nothing to undo, but the caller still gets its
    // answer.
    if (!animal || fpmSlot.activeAnimal.get() != animal) {
        if (callback) callback();
        return;
    }
    if (instant) {
        platform::Log::Info("BubbleMachine - Interrupted when animal is in " + std::to_string(static_cast<int>(animal->bodyState())));
        // Has to be set before End, which closes the slot.
        fpmSlot.interruptIsInstant = true;
        End(false);
        if (callback) callback();
        return;
    }
    const engine::Vec3 at = transform()->position();
    const int run = ++run_;  // the countdown and a pending entry stop here
    if (runningRoutine_) StopRoutine(runningRoutine_);
    runningRoutine_ = 0;
    furniture::Jump(animal, {at.x, at.y, at.z - 1},
                    [this, run, callback](bool success) {
                        // Released either way: the interrupter is waiting for this answer.
                        if (!success) platform::Log::Error("BubbleMachine - Failed EndInteraction Jump: callback returned with failure.");
                        // Compares with the number taken above, not the one the visit began with.
                        // If something else ended the visit during this jump, End is not repeated,
                        // yet the callback still runs.
                        if (run == run_) End(false);
                        if (callback) callback();
                    },
                    furniture::JUMP_FROM_FLOOR, furniture::LAND_ON_FLOOR);
}

// ---- After a restart ----

void BubbleMachine::SetAnimalIntoMachine(const std::string& animalKey) {
    platform::Log::Info("FPMM - putting " + animalKey + " back into " + _machineKey);
    // Goes through the normal ActivateFPM, so TimerStep finds the stored timer and counts only
    // what was left. The wrapper adds a log line and passes the result on to done.
    machines::PutBack(*this, ACTIVATE_FPM, animalKey, FrontSpot(), [this, animalKey](GrownAnimal* animal, Completion done) {
        ActivateFPM(animal, [animalKey, done = std::move(done)](GrownAnimal* who, bool success) {
            platform::Log::Info("FPMM - finished " + animalKey + " interaction after restoration");
            done(who, success);
        });
    });
}

void BubbleMachine::GiveOfflineCompletedReward(const std::string& animalKey) {
    // The same payment and clean-up as EndStep, but no creature is in the slot, so the entry is
    // released by the key passed in.
    SpawnReward();
    if (TimerManager* timers = TimerManager::Instance.get())
        if (std::shared_ptr<Timer> timer = timers->GetTimer(_TIMER_KEY)) timers->DeleteTimer(timer);
    if (FPMManager* machines = FPMManager::Instance.get()) machines->ReleaseEntry(animalKey);
}

// ---- Taps ----

void BubbleMachine::OnClickEnd(engine::Vec3) {
    // The slot counts as taken from ActivateFPM until End closes it, so taps do nothing during the
    // jumps either.
    if (!tapTravel.IsTap(maxDrag) || fpmSlot.activeAnimal) return;
    // No bubbles start here: AnimationEndEvent launches them when the hop lands.
    if (animator) animator->SetTrigger("Click");
    furniture::Squash(bounceTransform.get(), 0.1f, 0.5f);
    SoundManager::Play(transform()->position(), &machineJump, false, nullptr, SoundManager::NO_BPM, true);
}

void BubbleMachine::AnimationEndEvent() {
    SoundManager::Play(transform()->position(), &machineLand1, false, nullptr, SoundManager::NO_BPM, true);
    SoundManager::Play(transform()->position(), &machineLand2, false, nullptr, SoundManager::NO_BPM, true);
    StartRoutine(Burst());
}

engine::Routine BubbleMachine::Burst() {
    for (int i = 0; i < clickBubbleSpawnAmount; ++i) {
        // The first bubble comes at once and the rest follow at 0.15, 0.3, 0.45 and 0.6 seconds.
        // The handle is not kept in runningRoutine_, so a burst does not count as running and End
        // does not stop it.
        if (i > 0) co_await engine::WaitSeconds{clickBubbleSpawnInterval};
        SpawnBubble(RewardSpawnedBy::Player, true);
    }
}
