#include "minigames/frame/DoorLoadMinigame.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "foundation/sound/SoundManager.h"
#include "house/HouseController.h"
#include "kit/AnalyticsWrapper.h"
#include "minigames/frame/MinigameManager.h"
#include "platform/Log.h"
#include "story/StoryTimeManager.h"

engine::Transform* DoorLoadMinigame::GetTransform() { return transform(); }

void DoorLoadMinigame::Start() {
    if (HouseController* house = HouseController::Instance.get()) house->RegisterMinigameDoor(this);
    if (testDoor) minigameUnlocked_ = true;
    MinigameManager* frame = MinigameManager::Instance.get();
    // A story played on an earlier visit has already unlocked the door.
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    const bool storyPlayed = storyRequired.name == "START" ||
                             (stories && !storyRequired.name.empty() && stories->IsStoryTimeFinished(storyRequired.name));
    if (frame && storyPlayed) frame->SetMinigameState(minigame, MinigameState::Unlocked, true);
    if (!storyPlayed && (!frame || frame->GetMinigameState(minigame) != MinigameState::Unlocked)) {
        StoryTimeManager::OnStoryTimeFinished.Add(this, &DoorLoadMinigame::OnStoryTimeFinished);
        listening_ = true;
        return;
    }
    Unlock();
}

void DoorLoadMinigame::OnDestroy() {
    if (listening_) StoryTimeManager::OnStoryTimeFinished.Remove(this, &DoorLoadMinigame::OnStoryTimeFinished);
}

void DoorLoadMinigame::Unlock() {
    minigameUnlocked_ = true;
    if (HouseController* house = HouseController::Instance.get()) house->RecalculateActiveArea();
}

void DoorLoadMinigame::OnStoryTimeFinished(std::string name) {
    if (name != storyRequired.name) return;
    StoryTimeManager::OnStoryTimeFinished.Remove(this, &DoorLoadMinigame::OnStoryTimeFinished);
    listening_ = false;
    if (MinigameManager* frame = MinigameManager::Instance.get()) frame->SetMinigameState(minigame, MinigameState::Unlocked, true);
    Unlock();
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
    if (tapTravel.IsTap(maxDrag) && minigameUnlocked_ && !transitioning_) transitioning_ = Launch();
}
