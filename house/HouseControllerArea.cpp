// The parts of the house's geometry that follow the stories and the minigame doors: the story-time
// area, the doors and locked story rooms of the active area, and a few position lookups.
#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "creatures/ai/ObjectOfInterest.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Renderer.h"
#include "house/HouseController.h"
#include "house/RoomData.h"
#include "house/RoomUnlockManager.h"
#include "house/camera/ActiveAreaConfinerController.h"
#include "house/camera/CameraController.h"
#include "house/doors/MinigameDoor.h"
#include "items/framework/ItemBase.h"
#include "items/registry/ItemManager.h"
#include "story/StoryTimeManager.h"
#include "story/StoryTimeManagerData.h"

namespace {
// Reach, in world units, of the circle that GetClosestObjectOfInterest casts around its point.
constexpr float OBJECT_OF_INTEREST_RADIUS = 1.25f;
constexpr float OBJECT_OF_INTEREST_DISTANCE = 20;

// Folds every missing case into one null: no manager, no catalogue, an empty key or a key the
// catalogue doesn't list. Callers can therefore pass a room's required key unchecked, even for a
// room that requires no story.
std::shared_ptr<StoryTimeScriptableObject> FindStory(const StoryTimeManager* stories, const std::string& key) {
    StoryTimeManagerData* catalogue = stories ? stories->Manager() : nullptr;
    if (!catalogue || key.empty() || !catalogue->StoryTimeExists(key)) return nullptr;
    return catalogue->GetStoryTime(key);
}
}  // namespace

// Null and already listed doors are ignored, so a door may register more than once and still count
// once in TakeInDoors.
void HouseController::RegisterMinigameDoor(MinigameDoor* door) {
    if (!door || std::find(minigameDoors.begin(), minigameDoors.end(), door) != minigameDoors.end()) return;
    minigameDoors.emplace_back(door);
}

// Only widens the range it is given, so the caller must pass in a range that is already started.
// Locked doors and doors without a body leave it untouched.
void HouseController::TakeInDoors(float& min, float& max) const {
    for (const engine::Ref<MinigameDoor>& door : minigameDoors)
        if (door && door->IsMinigameUnlocked() && door->DoorBody()) Widen(door->DoorBody()->bounds(), min, max);
}

// Runs in two passes whose order matters. Hints of active stories first widen the range, then
// locked rooms overwrite one end of it. Swapped, a hint could push the range back past a locked
// room's edge.
void HouseController::ApplyStoryLimits(float& min, float& max) {
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    if (!stories) return;
    for (const std::string& key : stories->ActiveStoryTimes)
        if (auto story = FindStory(stories, key)) {
            min = std::min(min, story->hintPos.x - CAMERA_CONFINER_ST_HINT_BUFFER_X);
            max = std::max(max, story->hintPos.x + CAMERA_CONFINER_ST_HINT_BUFFER_X);
        }
    // A locked room whose story can be played now ends the area at its near edge; these replace
    // what was gathered, and a later room overrides an earlier one.
    for (RoomData* room : rooms) {
        // A room without house bounds has no edge to stop at, so it can't limit the area.
        if (!room || !room->HouseBounds()) continue;
        const std::string& key = room->GetRequiredSTKey();
        auto story = FindStory(stories, key);
        // The room limits the area only while its story exists, is unfinished and has its
        // requirements met. Once the story is finished, the room no longer cuts the range here.
        if (!story || stories->IsStoryTimeFinished(key) || !stories->EvaluateStoryTime(story->requirements, key)) continue;
        const engine::Bounds bounds = room->GetBounds();
        // The side the hint lies on decides which end is cut. For a room spanning x 20 to 40 with
        // its hint at 12, the centre is 30, so max becomes 20 minus the buffer. With the hint at
        // 45, or exactly at 30, min becomes 40 plus the buffer.
        if (story->hintPos.x < bounds.center.x)
            max = bounds.min().x - CAMERA_CONFINER_BUFFER_X;
        else
            min = bounds.max().x + CAMERA_CONFINER_BUFFER_X;
    }
}

// Sets the confiner for a story that has just started. It spans the active rooms plus the room
// holding the story's hint and the rooms that require this story. An unknown key still works, but
// then only active rooms count.
void HouseController::CalculateSTBounds(const std::string& storyKey) {
    auto story = FindStory(StoryTimeManager::Instance.get(), storyKey);
    // The range starts inverted, so the first room that takes part sets both ends.
    float min = std::numeric_limits<float>::max();
    float max = -std::numeric_limits<float>::max();
    for (RoomData* room : rooms) {
        if (!room || !room->HouseBounds()) continue;
        bool takesPart = room->isActive;
        // The key is compared only when the story was found. Otherwise an empty storyKey would
        // match every room that requires no story.
        if (!takesPart && story)
            takesPart = room->ContainsX(story->hintPos.x) || room->GetRequiredSTKey() == storyKey;
        if (takesPart) Widen(room->GetBounds(), min, max);
    }
    // Still inverted means no room took part; the confiner then keeps its previous extent.
    if (min > max) return;
    // The order matters: the polygon is rebuilt from ActiveArea, so the confiner must have its new
    // width first, and the camera drops its cached confiner data last.
    SetConfinerX(activeAreaConfiner.get(), min, max);
    if (activeAreaConfiner)
        if (ActiveAreaConfinerController* polygon = activeAreaConfinerController.get()) polygon->RebuildConfiner(ActiveArea());
    if (CameraController* rig = CameraController::Instance.get()) rig->InvalidateConfinerCaches();
}

float HouseController::GetRoomHeigthMiddle() const { return ActiveArea().center.y; }

engine::Vec3 HouseController::GetRandomPosFromPoint(engine::Vec3 point) {
    const float dx = engine::Random::Range(-5.0f, 5.0f);
    const float dz = engine::Random::Range(-3.0f, 3.0f);
    const float z = point.z + dz;
    return {point.x + dx, z * Y_POS_MULTIPLIER_VALUE + 1, z};
}

// Finds the nearest registered item of one class, or null if there is none. Distance is measured
// in all three axes, and on a tie the item met first stays.
ItemBase* HouseController::GetItemAtPos(engine::Vec3 point, const std::type_info& itemClass) const {
    ItemManager* registry = ItemManager::Instance.get();
    if (!registry) return nullptr;
    ItemBase* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& [tag, ref] : registry->activeItemDict) {
        ItemBase* item = ref.get();
        // Compares the exact runtime type, so an item of a class derived from itemClass is passed
        // over.
        if (!item || typeid(*item) != itemClass) continue;
        const float distance = (item->transform()->position() - point).Magnitude();
        if (distance < bestDistance) {
            best = item;
            bestDistance = distance;
        }
    }
    return best;
}

// The cast looks only at x and y, but the ranking below also uses z. Of two hits at the same spot
// on screen, the one closer in depth wins.
ObjectOfInterest* HouseController::GetClosestObjectOfInterest(engine::Vec3 point) const {
    ObjectOfInterest* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const engine::RaycastHit2D& hit : engine::Physics2D::CircleCastAll({point.x, point.y}, OBJECT_OF_INTEREST_RADIUS,
                                                                            {0, 0}, OBJECT_OF_INTEREST_DISTANCE)) {
        engine::Transform* t = hit.transform();
        // The component must sit on the hit object itself; parents aren't searched.
        ObjectOfInterest* action = t ? t->gameObject()->GetComponent<ObjectOfInterest>() : nullptr;
        if (!action) continue;
        const float distance = (t->position() - point).Magnitude();
        if (distance < bestDistance) {
            best = action;
            bestDistance = distance;
        }
    }
    return best;
}

// These events are static and keep a pointer to this house, so each Add here needs its matching
// Remove in UnsubscribeAreaEvents. A handler added to one list belongs in the other too.
void HouseController::SubscribeAreaEvents() {
    StoryTimeManager::OnStoryTimeStarted.Add(this, &HouseController::OnStoryTimeStartedArea);
    StoryTimeManager::OnStoryTimeFinished.Add(this, &HouseController::OnStoryTimeFinishedArea);
    StoryTimeManager::OnStoryTimeUnlocked.Add(this, &HouseController::OnStoryTimeUnlockedArea);
    RoomUnlockManager::OnRoomUnlock.Add(this, &HouseController::OnRoomUnlockArea);
}

void HouseController::UnsubscribeAreaEvents() {
    StoryTimeManager::OnStoryTimeStarted.Remove(this, &HouseController::OnStoryTimeStartedArea);
    StoryTimeManager::OnStoryTimeFinished.Remove(this, &HouseController::OnStoryTimeFinishedArea);
    StoryTimeManager::OnStoryTimeUnlocked.Remove(this, &HouseController::OnStoryTimeUnlockedArea);
    RoomUnlockManager::OnRoomUnlock.Remove(this, &HouseController::OnRoomUnlockArea);
}

// The only handler of the four that uses the story's key: a start fits the area to that story,
// while the others recalculate it in full.
void HouseController::OnStoryTimeStartedArea(std::string storyKey) { CalculateSTBounds(storyKey); }

// A finished story can be the last thing the game was waiting for, so completion is checked here.
// The boxes are refreshed before the area is recalculated, as they are after a room unlock.
void HouseController::OnStoryTimeFinishedArea(std::string) {
    CheckForCompletedGame();
    if (ItemManager* registry = ItemManager::Instance.get()) registry->RefreshActiveBoxes();
    RecalculateActiveArea();
}

void HouseController::OnStoryTimeUnlockedArea(std::string) { RecalculateActiveArea(); }

void HouseController::OnRoomUnlockArea(const std::string&) {
    if (ItemManager* registry = ItemManager::Instance.get()) registry->RefreshActiveBoxes();
    RecalculateActiveArea();
}
