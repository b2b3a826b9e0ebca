/*
 * Unlocks a house door when its story has finished, then turns a tap or a dropped creature into a
 * scene change. Start either unlocks at once or waits for the story event; both ways end in
 * Unlock, after which Update and the visibility callbacks run the drop hint from the house's drag
 * flags. hintsShown_ and forcedHintShow_ decide whether a hint may be shown or withdrawn, while
 * transitioning_ blocks a second launch. Taps and drops meet in Launch, whose result becomes the
 * new transitioning_.
 */
#include "minigames/frame/DoorLoadMinigame.h"

#include "creatures/GrownAnimal.h"
#include "creatures/Tutorial.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "foundation/sound/SoundManager.h"
#include "house/HouseController.h"
#include "house/hints/SlotHint.h"
#include "kit/analytics/AnalyticsWrapper.h"
#include "minigames/frame/MinigameManager.h"
#include "platform/Log.h"
#include "screens/TutorialManager.h"
#include "story/StoryTimeManager.h"

namespace {
constexpr const char* kTutorialHintRoutine = "tutorialHint";
}

engine::Transform* DoorLoadMinigame::GetTransform() { return transform(); }

engine::Transform* DoorLoadMinigame::HintAnchor() {
    return hintTransform ? hintTransform.get() : transform();
}

int DoorLoadMinigame::TutorialStage() {
    if (TutorialManager* tutorial = TutorialManager::Instance.get()) return tutorial->CompletedStage();
    return tutorialstage::Current();
}

bool DoorLoadMinigame::IsEarlyTutorialJumper() const {
    return minigame == Minigame::Jumper && TutorialStage() <= ITutorial::FIRST_STORY_COMPLETED;
}

void DoorLoadMinigame::Start() {
    if (HouseController* house = HouseController::Instance.get()) house->RegisterMinigameDoor(this);
    // Opens this door alone: the frame's state is not changed, and the story event may still be
    // awaited below.
    if (testDoor) minigameUnlocked_ = true;
    MinigameManager* frame = MinigameManager::Instance.get();
    // A story played on an earlier visit has already unlocked the door.
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    // The name START counts as played without asking the story manager. An empty name never does,
    // so Unlock then runs here only if the frame already reports the minigame unlocked.
    const bool storyPlayed = storyRequired.name == "START" ||
                             (stories && !storyRequired.name.empty() && stories->IsStoryTimeFinished(storyRequired.name));
    if (frame && storyPlayed) frame->SetMinigameState(minigame, MinigameState::Unlocked, true);
    if (!storyPlayed && (!frame || frame->GetMinigameState(minigame) != MinigameState::Unlocked)) {
        StoryTimeManager::OnStoryTimeFinished.Add(this, &DoorLoadMinigame::OnStoryTimeFinished);
        listening_ = true;
        return;
    }
    Unlock();
    if (IsEarlyTutorialJumper()) {
        ShowUnlockHint();
        WatchTutorialAnimal();
    }
}

void DoorLoadMinigame::OnDestroy() {
    if (listening_) StoryTimeManager::OnStoryTimeFinished.Remove(this, &DoorLoadMinigame::OnStoryTimeFinished);
    if (GrownAnimal* animal = tutorialAnimal_.get())
        animal->FallEndEvent.Remove(this, &DoorLoadMinigame::OnTutorialAnimalFallEnd);
}

void DoorLoadMinigame::Unlock() {
    minigameUnlocked_ = true;
    // The flag is set first so that a recalculation asking IsMinigameUnlocked gets the new answer.
    if (HouseController* house = HouseController::Instance.get()) house->RecalculateActiveArea();
}

void DoorLoadMinigame::OnStoryTimeFinished(std::string name) {
    if (name != storyRequired.name) return;
    // The handler unregisters itself, so later finishes of the same story do not repeat the unlock
    // and its hints.
    StoryTimeManager::OnStoryTimeFinished.Remove(this, &DoorLoadMinigame::OnStoryTimeFinished);
    listening_ = false;
    if (MinigameManager* frame = MinigameManager::Instance.get())
        frame->SetMinigameState(minigame, MinigameState::Unlocked, true);
    Unlock();
    ShowUnlockHint();
    StartDelayedTutorialHint();
    if (IsEarlyTutorialJumper()) WatchTutorialAnimal();
}

void DoorLoadMinigame::ShowUnlockHint() {
    // Makes Update return early, so the unlock hint is not taken down just because nothing is
    // being dragged; HideHintStep lifts this, for instance when the door leaves the screen.
    forcedHintShow_ = true;
    if (HouseController* house = HouseController::Instance.get())
        if (SlotHint* hint = house->GetItemHint()) hint->ShowHint(HintAnchor(), nullptr, nullptr);
    hintsShown_ = true;
}

void DoorLoadMinigame::WatchTutorialAnimal() {
    HouseController* house = HouseController::Instance.get();
    // A set tutorialAnimal_ means the handler is already added, so a second call does not register
    // it twice.
    if (!house || tutorialAnimal_) return;
    engine::GameObject* object = house->GetAnimalObject(HouseController::FirstAnimalKey);
    GrownAnimal* animal = object ? object->GetComponent<GrownAnimal>() : nullptr;
    if (!animal) return;
    tutorialAnimal_ = animal;
    animal->FallEndEvent.Add(this, &DoorLoadMinigame::OnTutorialAnimalFallEnd);
}

void DoorLoadMinigame::OnTutorialAnimalFallEnd() { StartDelayedTutorialHint(); }

void DoorLoadMinigame::StartDelayedTutorialHint() {
    if (TutorialStage() > ITutorial::FIRST_STORY_COMPLETED) return;
    // A new trigger restarts the wait: if the story finishes and the animal's fall ends two
    // seconds later, the delay counts from the end of the fall.
    StopAllRoutines();
    engine::Ref<DoorLoadMinigame> self(this);
    // The door goes in as a parameter because a coroutine copies its parameters into its own
    // frame, while a capture would end with this temporary lambda. The reference is checked after
    // the wait, as the door may have been destroyed meanwhile.
    StartRoutine(kTutorialHintRoutine, [](engine::Ref<DoorLoadMinigame> door) -> engine::Routine {
        co_await engine::WaitSeconds{TutorialManager::storyHintTimeOut};
        if (door)
            if (TutorialManager* tutorial = TutorialManager::Instance.get()) tutorial->ShowMinigameHint(door->transform());
    }(self));
}

void DoorLoadMinigame::Update() {
    if (!minigameUnlocked_ || forcedHintShow_) return;
    HouseController* house = HouseController::Instance.get();
    const bool dragged = house && house->isFluffinBeingDragged;
    // At exactly this stage Update neither shows nor hides the jumper door's hint, and
    // ShowHintStep shows it without a drag.
    tutorialFlag_ = minigame == Minigame::Jumper && TutorialStage() == ITutorial::FIRST_STORY_COMPLETED;
    const bool visible = renderer && renderer->isVisible();
    if (dragged && !hintsShown_ && visible && !tutorialFlag_) {
        if (TutorialManager* tutorial = TutorialManager::Instance.get()) tutorial->HideMinigameHint();
        ShowHintStep();
    } else if (!dragged && hintsShown_ && !tutorialFlag_) {
        HideHintStep();
    }
}

void DoorLoadMinigame::OnBecameVisible() { ShowHintStep(); }
void DoorLoadMinigame::OnBecameInvisible() { HideHintStep(); }

void DoorLoadMinigame::ShowHintStep() {
    HouseController* house = HouseController::Instance.get();
    const bool dragged = house && house->isFluffinBeingDragged;
    if (!minigameUnlocked_ || !(dragged || tutorialFlag_)) return;
    // A kid cannot travel: the door only remembers it answered the drag.
    if ((house && house->isAdultBeingDragged) || tutorialFlag_)
        if (SlotHint* hint = house ? house->GetItemHint() : nullptr) hint->ShowHint(HintAnchor(), nullptr, nullptr);
    // Set even when no hint was shown, so Update does not call this again on each frame of the
    // same drag; the release resets it through HideHintStep.
    hintsShown_ = true;
}

void DoorLoadMinigame::HideHintStep() {
    if (!minigameUnlocked_ || !hintsShown_) return;
    forcedHintShow_ = false;
    if (HouseController* house = HouseController::Instance.get()) house->HideHints(HintAnchor());
    hintsShown_ = false;
}

bool DoorLoadMinigame::CanDragFluffinOnSlot() const {
    SceneTransitionManager* transition = SceneTransitionManager::Instance.get();
    return !transitioning_ && !(transition && transition->IsTransitionActive());
}

bool DoorLoadMinigame::Launch() {
    AnalyticsWrapper::TrackEventOnce(std::string("Started ") + MinigameName(minigame) + " Minigame",
                                     std::string("Started ") + MinigameName(minigame) + " Minigame");
    SoundManager::Play(&clickSound);
    MinigameManager* frame = MinigameManager::Instance.get();
    if (!frame) {
        platform::Log::Error("DoorLoadMinigame: no minigame frame to start " + std::string(MinigameName(minigame)));
        return false;
    }
    return frame->LoadMinigame(minigame, "", false);
}

void DoorLoadMinigame::OnDragFluffinOnSlot(const std::string& key) {
    if (transitioning_) return;
    if (MinigameManager* frame = MinigameManager::Instance.get()) frame->AddTravellingFluffin(key, true);
    // Set before Launch so the door already refuses creatures and taps while the scene change is
    // requested.
    transitioning_ = true;
    // A refused change (a missing scene, a transition after all) leaves the door usable again.
    transitioning_ = Launch();
}

bool DoorLoadMinigame::TakeAdult(const std::string& animalKey) {
    if (!minigameUnlocked() || !CanDragFluffinOnSlot()) return false;
    OnDragFluffinOnSlot(animalKey);
    // A refused scene change leaves the door usable: the adult then falls rather than shrinking away.
    return transitioning();
}

void DoorLoadMinigame::OnClickStart(engine::Vec3 touchPos) {
    tapTravel.Start(touchPos);
}

void DoorLoadMinigame::OnClickContinue(engine::Vec3 touchPos) {
    tapTravel.Continue(touchPos, maxDrag);
}

void DoorLoadMinigame::OnClickEnd(engine::Vec3) {
    // A long finger path is a scroll, not a tap. A refused launch leaves the flag false, so the
    // next tap can try again.
    if (tapTravel.IsTap(maxDrag) && minigameUnlocked_ && !transitioning_) transitioning_ = Launch();
}
