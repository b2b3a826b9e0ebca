/*
 * Keeps the tutorial's stage and turns requests for hints into calls on the action-hint service.
 * One live instance registers itself as the tutorial service, listens for finished stories and
 * loads the saved stage when it wakes; it undoes the registrations when destroyed. Every stage
 * change goes through one setter that refuses to go back. Every hint goes through one show helper,
 * which uses the handle to tell whether that kind is already up.
 */
#include "screens/TutorialManager.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "foundation/common/StoryTimeEvents.h"
#include "foundation/save/SavedData.h"
#include "platform/Log.h"
#include "screens/ITutorialHouse.h"

using engine::Vec3;
using Progress = TutorialManager::TutorialStageProgress;

// Stages cross the ITutorial interface as plain integers and are cast back, so the two sets of
// numbers must agree; a mismatch stops the build.
static_assert(static_cast<int>(Progress::HatchFirstEgg) == ITutorial::HATCH_FIRST_EGG &&
                  static_cast<int>(Progress::FeedFirstBaby) == ITutorial::FEED_FIRST_BABY &&
                  static_cast<int>(Progress::FirstStoryCompleted) == ITutorial::FIRST_STORY_COMPLETED,
              "the stages creatures and items name are the tutorial's");

void TutorialManager::Awake() {
    // A second manager destroys its own object and returns before it registers anything, so the
    // first one keeps the service and the listeners.
    if (Instance && !IsLive()) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::Service<ITutorial>::Set(this);
    storyFinishedToken_ = StoryTimeEvents::OnStoryTimeFinished.Add(
        this, [this](const std::string& key) { OnStoryTimeFinished(key); });
    // When a hint is hidden, the item click hint gets a chance to show. The service is looked up
    // at that moment, so it may be registered after this manager wakes.
    hintHideToken_ = IActionHintService::OnHintHide.Add(this, [] {
        if (IItemClickHint* items = engine::Service<IItemClickHint>::Get()) items->TryShowItemClickHint(false);
    });
    int saved = 0;
    try {
        saved = SavedData::GetInt(completedTutorialString, 0);
    } catch (const std::exception&) {
        // A damaged value: start as a new player rather than guess a stage.
        platform::Log::Error(std::string("TutorialManager: the saved \"") + completedTutorialString +
                             "\" is not a whole number; the tutorial starts from the beginning");
    }
    tutorialStage_ = static_cast<Progress>(saved);
}

void TutorialManager::OnDestroy() {
    engine::Service<ITutorial>::Clear(this);
    // A duplicate never added the listeners and is not the Instance, so it must not remove or
    // reset them.
    if (!IsLive()) return;
    StoryTimeEvents::OnStoryTimeFinished.Remove(storyFinishedToken_);
    IActionHintService::OnHintHide.Remove(hintHideToken_);
    Instance.reset();
}

void TutorialManager::SetCompletedTutorialStage(Progress completedStage) {
    // With FeedFirstBaby (4) reached, a late HatchFirstEgg (1) is dropped. The stage is stored and
    // saved before the event is raised, so listeners that read it back see the new one.
    if (static_cast<int>(completedStage) < static_cast<int>(tutorialStage_)) return;
    tutorialStage_ = completedStage;
    SavedData::SetInt(completedTutorialString, static_cast<int>(completedStage));
    OnTutorialProgress.Invoke(completedStage);
}

bool TutorialManager::TutorialStoryTime(const std::string& stKey) const { return stKey == firstStorySTKey.name; }

void TutorialManager::OnStoryTimeFinished(const std::string& key) {
    if (key == firstStorySTKey.name) SetCompletedTutorialStage(Progress::FirstStoryCompleted);
}

void TutorialManager::Show(engine::Ref<engine::Component>& handle, engine::Transform* from, Vec3 fromOffset,
                           engine::Transform* to, Vec3 toOffset, ActionHintMoveType moveType, float initialWait,
                           int priority) {
    // A live handle means this kind of hint is already up, and asking again would overwrite the
    // handle. A null start point or a missing service leaves the handle as it was; the target may
    // be null for hints that stay in one place.
    if (Holds(handle)) return;
    IActionHintService* service = engine::Service<IActionHintService>::Get();
    if (!service || !from) return;
    handle = service->ShowHint(from, fromOffset, to, toOffset, moveType, initialWait, priority);
}

void TutorialManager::Hide(engine::Ref<engine::Component>& handle) {
    if (!Holds(handle)) return;
    if (IActionHintService* service = engine::Service<IActionHintService>::Get()) service->HideHint(handle.get());
}

void TutorialManager::ShowCollectableHint(engine::Transform* collectable) {
    // Checked here as well as in Show, so that a repeated call does not reach ShowNow for a hint
    // that is already up.
    if (Holds(collectablesActionHint)) return;
    Show(collectablesActionHint, collectable, {0, -0.5f, 0}, nullptr, {}, ActionHintMoveType::Stacionary, 0,
         kCollectablePriority);
    // A held handle can only have come from the service within this call, which is why the service
    // is used here without a null test.
    if (Holds(collectablesActionHint))
        engine::Service<IActionHintService>::Get()->ShowNow(collectablesActionHint.get());
}

void TutorialManager::ShowMinigameHint(engine::Transform* door) {
    ITutorialHouse* house = engine::Service<ITutorialHouse>::Get();
    // Without a house or a first animal the start point is null, and Show then does nothing.
    engine::Transform* animal = house ? house->FirstAnimal() : nullptr;
    Show(minigameActionHint, animal, {0, 0.5f, 0}, door, {0, 0.5f, 0}, ActionHintMoveType::OnlyForward, 0,
         kMinigamePriority);
}

void TutorialManager::ShowFirstEggHatchHint(engine::Transform* egg) {
    // Not before the intro currency is collected.
    if (static_cast<int>(tutorialStage_) <= static_cast<int>(Progress::HatchFirstEgg)) return;
    Show(hatchFirstEggActionHint, egg, {0, 0, 0}, nullptr, {}, ActionHintMoveType::Stacionary, kHintWait,
         kEggPriority);
}

void TutorialManager::ShowGrowAnimalHint(engine::Transform* animal) {
    Show(growAnimalActionHint, animal, {0, 0.3f, 0}, nullptr, {}, ActionHintMoveType::Stacionary, kHintWait,
         kGrowPriority);
}

void TutorialManager::ShowFeedBabyHintTutorial(engine::Transform* baby, engine::Transform* babyMilkBottleMachine) {
    // Baby and machine are kept as checked references because either may be destroyed during the
    // wait. This delay comes before the bottles are looked at; the hint request then passes
    // kHintWait of its own.
    engine::Ref<engine::Transform> babyRef(baby), machineRef(babyMilkBottleMachine);
    Invoke("FeedBabyHint", kHintWait, [this, babyRef, machineRef] { FeedBabyHint(babyRef, machineRef); });
}

void TutorialManager::ShowFeedBabyHint(engine::Transform* baby, engine::Transform* babyMilkBottleMachine) {
    engine::Ref<engine::Transform> babyRef(baby), machineRef(babyMilkBottleMachine);
    // The next frame, so that a caller that is still setting up has finished.
    Invoke("FeedBabyHint", 0, [this, babyRef, machineRef] { FeedBabyHint(babyRef, machineRef); });
}

void TutorialManager::FeedBabyHint(const engine::Ref<engine::Transform>& baby,
                                   const engine::Ref<engine::Transform>& machine) {
    ITutorialHouse* house = engine::Service<ITutorialHouse>::Get();
    if (!house || Holds(feedBabyKidActionHint)) return;
    engine::Transform* from = nullptr;
    Vec3 fromOffset;
    // An empty machine moves the start of the hint to a bottle lying on the ground. With none
    // there either, there is nothing to drag and no hint is asked for.
    if (!house->MachineHasBottles()) {
        from = house->BabyFoodOnGround();
        fromOffset = {0, 0.1f, 0};
        if (!from) {
            HideFeedBabyHint();
            return;
        }
    } else {
        // The callers that know only the baby pass a null machine, and the house's own machine
        // stands in for it.
        from = machine ? machine.get() : house->BabyFoodMachine();
        fromOffset = {1.2f, 2.1f, 0};
    }
    Show(feedBabyKidActionHint, from, fromOffset, baby.get(), {0, 0.5f, 0}, ActionHintMoveType::OnlyForward, kHintWait,
         kFeedBabyPriority);
}

void TutorialManager::ShowClickItemHatchHint(engine::Transform* itemBox) {
    Show(hatchItemActionHint, itemBox, {0, 0.1f, 0}, nullptr, {}, ActionHintMoveType::Stacionary, kHintWait,
         kItemBoxPriority);
}

void TutorialManager::HideClickItemHatchHint() {
    Hide(hatchItemActionHint);
    // Empties the handle at once instead of leaving that to the service, so the next show request
    // is not turned away by a hint that is on its way out.
    hatchItemActionHint.reset();
}

void TutorialManager::ShowClickStoryHint(engine::Transform* storyMarker) {
    Show(clickStoryActionHint, storyMarker, {0, 0.1f, 0}, nullptr, {}, ActionHintMoveType::Stacionary, kHintWait,
         kClickStoryPriority);
}

void TutorialManager::ShowStoryHint(engine::Transform* tutorialStoryMarker) {
    // Asks for no initial wait, unlike the ordinary story marker's hint, and its priority number
    // is the largest, so the other kinds win over it.
    Show(storyActionHint, tutorialStoryMarker, {0, 0.5f, 0}, nullptr, {}, ActionHintMoveType::Stacionary, 0,
         kStoryPriority);
}
