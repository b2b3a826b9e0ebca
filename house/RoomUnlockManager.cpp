/*
 * Ties the catalogue of rooms to the progress of the stories and passes the outcome to
 * HouseController. Init waits until a StoryTimeManager exists, subscribes to story start and
 * finish, then walks the catalogue for rooms that are already open. From then on a starting story
 * enables its rooms, and the same story's finish makes them active and raises OnRoomUnlock for
 * each. IsRoomUnlocked keeps no state of its own: it works out the answer from the catalogue and
 * FinishedStoryTimes on each call.
 */
#include "house/RoomUnlockManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "house/HouseController.h"
#include "house/RoomUnlockManagerData.h"
#include "story/StoryTimeManager.h"

RoomUnlockManagerData* RoomUnlockManager::Manager() const { return RoomUnlockManagerData::Instance(); }

void RoomUnlockManager::Awake() {
    // The first live instance stays; a second one destroys its own game object and returns before
    // it subscribes to anything.
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    if (StoryTimeManager::Instance)
        Init();
    else
        StoryTimeManager::OnStoryTimeManagerLoad.Add(this, &RoomUnlockManager::OnStoryManagerLoad);
}

void RoomUnlockManager::OnStoryManagerLoad() {
    // Taken off the event first, so a later load cannot run Init again through this handler.
    StoryTimeManager::OnStoryTimeManagerLoad.Remove(this, &RoomUnlockManager::OnStoryManagerLoad);
    Init();
}

void RoomUnlockManager::OnDestroy() {
    // A duplicate turned away in Awake was never Instance, so it leaves here and the surviving
    // manager stays registered.
    if (Instance.get() != this) return;
    Instance.reset();
    StoryTimeManager::OnStoryTimeManagerLoad.Remove(this, &RoomUnlockManager::OnStoryManagerLoad);
    StoryTimeManager::OnStoryTimeStarted.Remove(this, &RoomUnlockManager::CheckForSceneUnlockDuringStorytime);
    StoryTimeManager::OnStoryTimeFinished.Remove(this, &RoomUnlockManager::CheckForSceneUnlockAfterStorytime);
}

void RoomUnlockManager::Init() {
    RoomCount = 0;
    // A repeated Init restarts the count and rescans the catalogue, but the flag keeps the story
    // handlers from being added twice, which would announce each room twice.
    if (!initialised_) {
        StoryTimeManager::OnStoryTimeStarted.Add(this, &RoomUnlockManager::CheckForSceneUnlockDuringStorytime);
        StoryTimeManager::OnStoryTimeFinished.Add(this, &RoomUnlockManager::CheckForSceneUnlockAfterStorytime);
        initialised_ = true;
    }
    RoomUnlockManagerData* catalogue = Manager();
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    HouseController* house = HouseController::Instance.get();
    if (catalogue) {
        for (const auto& entry : catalogue->itemDict()) {
            const std::string& story = entry.Value.activeAfterStorytime;
            const bool finished = stories && std::find(stories->FinishedStoryTimes.begin(),
                                                       stories->FinishedStoryTimes.end(),
                                                       story) != stories->FinishedStoryTimes.end();
            // A room with "START" passes at once; a room with story "intro" passes when "intro" is
            // among the finished ones. Without a StoryTimeManager just the START rooms pass.
            if (story != START_STORY && !finished) continue;
            EnableRoom(entry.Value.roomKey);
            if (house) house->SetRoomActive(entry.Value.roomKey);
        }
    }
    OnRoomUnlockManagerLoaded.Invoke();
}

void RoomUnlockManager::EnableRoom(const std::string& roomKey) {
    if (HouseController* house = HouseController::Instance.get()) house->EnableRoom(roomKey);
    ++RoomCount;
}

bool RoomUnlockManager::IsRoomUnlocked(const std::string& roomKey) const {
    RoomUnlockManagerData* catalogue = Manager();
    const RoomUnlockScriptableObject* room = catalogue ? catalogue->GetRoomUnlockData(roomKey) : nullptr;
    if (!room) return false;
    if (room->activeAfterStorytime == START_STORY) return true;
    // Refused before the search, so an END room stays locked even if the finished list held that
    // name.
    if (room->activeAfterStorytime == END_STORY) return false;
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    return stories && std::find(stories->FinishedStoryTimes.begin(), stories->FinishedStoryTimes.end(),
                                room->activeAfterStorytime) != stories->FinishedStoryTimes.end();
}

void RoomUnlockManager::CheckForSceneUnlockDuringStorytime(std::string storyKey) {
    RoomUnlockManagerData* catalogue = Manager();
    if (!catalogue) return;
    for (const auto& entry : catalogue->itemDict())
        if (entry.Value.activeAfterStorytime == storyKey) EnableRoom(entry.Value.roomKey);
}

void RoomUnlockManager::CheckForSceneUnlockAfterStorytime(std::string storyKey) {
    RoomUnlockManagerData* catalogue = Manager();
    if (!catalogue) return;
    // Copied: a handler may change the catalogue.
    const auto entries = catalogue->itemDict();
    for (const auto& entry : entries) {
        if (entry.Value.activeAfterStorytime != storyKey) continue;
        // The house is updated before the event, so a handler of OnRoomUnlock finds the room
        // already active.
        if (HouseController* house = HouseController::Instance.get()) house->SetRoomActive(entry.Value.roomKey);
        OnRoomUnlock.Invoke(entry.Value.roomKey);
    }
}
