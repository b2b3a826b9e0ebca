/*
 * Keeps story, item and action hints in one list, each with a marker at the screen edge for when
 * it is out of view. Startup is a chain: story times, then the house, then on a first play the
 * intro currency, and at last Setup, which makes the story hints and subscribes to story and
 * camera events. activeHints and activeMarkers are parallel lists joined by index, so entries must
 * be added and removed in both. While canShowHints_ is false, new hints are hidden on arrival and
 * markers are not moved.
 */
#include "house/hints/HintManager.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "foundation/screen/CanvasSafeArea.h"
#include "house/HouseController.h"
#include "house/HouseUI.h"
#include "house/RoomUnlockManager.h"
#include "house/camera/CameraController.h"
#include "house/hints/ClickableUIHint.h"
#include "house/hints/ItemHint.h"
#include "items/boxes/HatchableBox.h"
#include "platform/Log.h"
#include "screens/TutorialManager.h"
#include "story/StoryTimeManager.h"
#include "story/StoryTimeManagerData.h"

void HintManager::Awake() {
    if (Instance && !IsLive()) {
        // The whole object of a second copy goes, and as it returns here it never subscribes, so
        // OnDestroy can skip it.
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::Service<IBoxItemHints>::Set(this);
    if (StoryTimeManager::Instance)
        StoryTimesLoaded();
    else
        storyLoadToken_ = StoryTimeManager::OnStoryTimeManagerLoad.Add(this, [this] { StoryTimesLoaded(); });
}

// Token 0 stands for not subscribed, so repeated calls do nothing.
void HintManager::Unsubscribe(int& token, engine::Event<>& event) {
    if (token) event.Remove(token);
    token = 0;
}

void HintManager::StoryTimesLoaded() {
    Unsubscribe(storyLoadToken_, StoryTimeManager::OnStoryTimeManagerLoad);
    // Rooms are set up on the house's first frame: hints wait for it.
    if (HouseController::Instance && HouseController::Instance->houseLoaded)
        HouseLoaded();
    else
        houseLoadToken_ = HouseController::OnHouseControllerLoad.Add(this, [this] { HouseLoaded(); });
}

void HintManager::HouseLoaded() {
    Unsubscribe(houseLoadToken_, HouseController::OnHouseControllerLoad);
    HouseController* house = HouseController::Instance.get();
    // Without a house, or on a first play, hints wait until the intro currency is picked up.
    if (house && !house->IsFirstTimePlaying()) {
        Setup();
        return;
    }
    introToken_ = HouseController::OnIntroCurrencyPickedUp.Add(this, [this] { DelayedSetup(); });
}

void HintManager::DelayedSetup() {
    Unsubscribe(introToken_, HouseController::OnIntroCurrencyPickedUp);
    // The call comes a second later, when this manager may be gone.
    engine::Ref<HintManager> self(this);
    Invoke("Setup", 1.0f, [self] {
        if (HintManager* hints = self.get()) hints->Setup();
    });
}

void HintManager::OnDestroy() {
    if (!IsLive()) return;
    Instance.reset();
    engine::Service<IBoxItemHints>::Clear(this);
    CameraController::OnCameraUpdate.Remove(cameraToken_);
    StoryTimeManager::OnStoryTimeUnlocked.Remove(unlockedToken_);
    StoryTimeManager::OnStoryTimeLocked.Remove(lockedToken_);
    Unsubscribe(storyLoadToken_, StoryTimeManager::OnStoryTimeManagerLoad);
    Unsubscribe(houseLoadToken_, HouseController::OnHouseControllerLoad);
    Unsubscribe(introToken_, HouseController::OnIntroCurrencyPickedUp);
}

void HintManager::Setup() {
    // Has to come first: it sets canShowHints_, without which AddHintToList would hide each story
    // hint made below.
    ShowAllHints();
    if (StoryTimeManager* stories = StoryTimeManager::Instance.get()) {
        std::vector<std::string> shown, notShown;
        stories->GetShownAndNotShownStoryTimes(shown, notShown);
        // Stories shown before all get their hint back, even beyond the maximum; new ones only
        // fill the rest. With a maximum of 3 and 1 made, up to 2 are added.
        const int made = TryShowPreviouslyShownHints(shown);
        const int max = GetMaxAmountOfStoryHints();
        if (made < max) TryShowNotShownHints(max - made, notShown);
    }
    if (!unlockedToken_)
        unlockedToken_ = StoryTimeManager::OnStoryTimeUnlocked.Add(this, [this](std::string key) { OnStoryTimeActivated(key); });
    if (!lockedToken_)
        lockedToken_ = StoryTimeManager::OnStoryTimeLocked.Add(this, [this](std::string key) { OnStoryTimeDeactivated(key); });
    if (!cameraToken_) cameraToken_ = CameraController::OnCameraUpdate.Add(this, [this] { UpdateMarkerPositions(); });
    OnHintManagerLoad.Invoke();
}

int HintManager::GetMaxAmountOfStoryHints() const {
    const int rooms = RoomUnlockManager::Instance ? RoomUnlockManager::Instance->RoomCount : 0;
    return std::min(std::max(rooms, NEW_HINT_MIN_AMOUNT), NEW_HINT_MAX_AMOUNT);
}

int HintManager::TryShowPreviouslyShownHints(const std::vector<std::string>& keys) {
    int made = 0;
    for (const std::string& key : keys) made += CreateStoryTimeHint(key) ? 1 : 0;
    return made;
}

void HintManager::TryShowNotShownHints(int amountOfCanShowHints, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        if (amountOfCanShowHints <= 0) return;
        // Only a hint really made uses up the amount: with 2 allowed and keys a, b, c, where b is
        // not in the catalogue, a and c get hints.
        if (CreateStoryTimeHint(key)) --amountOfCanShowHints;
    }
}

PressableHint* HintManager::GetStoryHint(const std::string& stKey) const {
    for (const engine::Ref<PressableHint>& hint : activeHints)
        if (hint && !hint->StoryKey().empty() && hint->StoryKey() == stKey) return hint.get();
    return nullptr;
}

int HintManager::GetActiveStoryHintsCount() const {
    int count = 0;
    for (const engine::Ref<PressableHint>& hint : activeHints) count += hint && !hint->StoryKey().empty() ? 1 : 0;
    return count;
}

bool HintManager::CreateStoryTimeHint(const std::string& stKey) {
    // One hint per story: a second request counts as nothing made.
    if (GetStoryHint(stKey)) return false;
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    std::shared_ptr<StoryTimeScriptableObject> story =
        stories && stories->Manager() ? stories->Manager()->GetStoryTime(stKey) : nullptr;
    if (!story) {
        platform::Log::Error("HintManager: the story \"" + stKey + "\" is not in the story catalogue; it gets no hint");
        return false;
    }
    stories->StoryTimeGotShown(stKey);
    TutorialManager* tutorial = TutorialManager::Instance.get();
    const bool tutorialStory = tutorial && tutorial->TutorialStoryTime(stKey);
    const std::optional<engine::Template>& prefab = tutorialStory ? tutorialHintPrefab : storyTimeHintPrefab;
    engine::GameObject* object = prefab ? engine::Instantiate(*prefab) : nullptr;
    if (!object) object = engine::GameObject::Create(stKey + " hint");
    // Parented first, then placed, so the story's position holds wherever the manager stands.
    object->transform()->SetParent(transform(), false);
    object->transform()->SetPosition(story->hintPos);
    object->SetName(stKey + " hint");
    PressableHint* hint = object->GetComponent<PressableHint>();
    if (!hint) hint = object->AddComponent<PressableHint>();
    engine::GameObject* marker = hintMarkerPrefab ? engine::Instantiate(*hintMarkerPrefab) : nullptr;
    if (!marker) marker = engine::GameObject::Create(stKey + " hint marker");
    AddHintToList(marker, hint);
    hint->Init(stKey, STORY_HINT_TIMEOUT);
    // The scroll target is the hint's position as it is now, not its transform as for action
    // hints.
    if (auto* clickable = marker->GetComponentInChildren<ClickableUIHint>(true)) clickable->Init(object->transform()->position());
    marker->SetName(stKey + " hint marker");
    // Off until UpdateMarkerPositions finds the hint out of view.
    marker->SetActive(false);
    return true;
}

void HintManager::OnStoryTimeActivated(const std::string& stKey) {
    // The key only triggers the search: the lists are read afresh, so the hint made may belong to
    // another story.
    if (GetActiveStoryHintsCount() < GetMaxAmountOfStoryHints()) TryAddingCurrentlyAvailabeStoryTime(stKey);
}

void HintManager::OnStoryTimeDeactivated(const std::string& stKey) {
    if (PressableHint* hint = GetStoryHint(stKey)) {
        platform::Log::Info("Deactivating StoryTime " + stKey);
        RemoveHint(hint);
    }
}

void HintManager::TryAddingCurrentlyAvailabeStoryTime(const std::string&) {
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    if (!stories) return;
    std::vector<std::string> shown, notShown;
    stories->GetShownAndNotShownStoryTimes(shown, notShown);
    bool made = false;
    // CreateStoryTimeHint stands left of the || so that it still runs after an earlier success. A
    // story not shown before gets a hint only if this loop made none, and then just the first in
    // the list.
    for (const std::string& key : shown)
        if (!GetStoryHint(key)) made = CreateStoryTimeHint(key) || made;
    if (!made && !notShown.empty()) CreateStoryTimeHint(notShown.front());
}

bool HintManager::Holds(const PressableHint* hint) const {
    return hint && std::any_of(activeHints.begin(), activeHints.end(),
                               [&](const engine::Ref<PressableHint>& entry) { return entry.get() == hint; });
}

void HintManager::AddHintToList(engine::GameObject* marker, PressableHint* hint) {
    if (!hint) return;
    activeHints.push_back(hint);
    if (marker) marker->transform()->SetParent(markerParent ? markerParent.get() : transform(), true);
    // Pushed even when null, to keep both lists in step.
    activeMarkers.push_back(marker);
    // While hints are switched off a newcomer is hidden at once; ShowAllHints brings it up with
    // the rest.
    if (!canShowHints_) {
        hint->Hide();
        if (marker) marker->SetActive(false);
    }
    updateHints = !activeHints.empty();
}

void HintManager::RemoveHint(PressableHint* hint) {
    if (!hint) return;
    auto found = std::find_if(activeHints.begin(), activeHints.end(),
                              [&](const engine::Ref<PressableHint>& entry) { return entry.get() == hint; });
    if (found == activeHints.end()) return;
    // Taken before the erase, which invalidates the iterator; the marker sits at the same index.
    const auto index = static_cast<std::size_t>(found - activeHints.begin());
    activeHints.erase(found);
    if (index < activeMarkers.size()) {
        if (engine::GameObject* marker = activeMarkers[index].get()) engine::Destroy(marker);
        activeMarkers.erase(activeMarkers.begin() + static_cast<std::ptrdiff_t>(index));
    }
    updateHints = !activeHints.empty();
    engine::Destroy(hint->gameObject());
    // Runs after the entry has left the list, as GetStoryHint could otherwise still find it. A
    // story still listed as shown gets a fresh hint right here.
    TryAddingCurrentlyAvailabeStoryTime();
}

void HintManager::ShowAllHints() {
    canShowHints_ = true;
    for (std::size_t i = 0; i < activeHints.size(); ++i) {
        if (!activeHints[i]) continue;
        activeHints[i]->Show();
        // The marker comes on wherever its hint is; the next UpdateMarkerPositions switches it off
        // if the hint is in view.
        if (i < activeMarkers.size() && activeMarkers[i]) activeMarkers[i]->SetActive(true);
    }
}

void HintManager::HideAllHints() {
    // Also stops UpdateMarkerPositions and makes AddHintToList hide newcomers until ShowAllHints.
    canShowHints_ = false;
    for (std::size_t i = 0; i < activeHints.size(); ++i) {
        if (!activeHints[i]) continue;
        activeHints[i]->Hide();
        if (i < activeMarkers.size() && activeMarkers[i]) activeMarkers[i]->SetActive(false);
    }
}

void HintManager::UpdateMarkerPositions() {
    if (!updateHints || !canShowHints_) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vec3 cam = camera->transform()->position();
    const float ext = CanvasSafeArea::GetCameraExtentsWithSafeArea(camera).x;
    if (ext <= 0) return;
    const float rightX = cam.x + ext - 0.5f, leftX = cam.x - ext + 0.5f;
    // Markers keep to the free heights beside the HUD's button columns, else to the view's
    // height, and stay whole: their centre keeps half a marker from either end.
    const float halfHeight = camera->orthographicSize;
    const float viewLow = cam.y - halfHeight, viewHigh = cam.y + halfHeight;
    auto range = [&](bool right) {
        std::pair<float, float> free{viewLow, viewHigh};
        if (HouseUI* hud = HouseUI::Instance.get()) {
            // An empty range from the HUD is ignored in favour of the whole view height.
            const auto padding = hud->GetPadding(right);
            if (padding.second > padding.first) free = padding;
        }
        const float low = std::max(free.first, viewLow) + kMarkerHalf, high = std::min(free.second, viewHigh) - kMarkerHalf;
        // When the space is shorter than a marker, both ends become the middle, since std::clamp
        // needs a low end not above the high one. If kMarkerHalf were 0.75, free heights 0 to 1
        // would give 0.75 and 0.25, and so 0.5 for both.
        return high >= low ? std::pair{low, high} : std::pair{(low + high) * 0.5f, (low + high) * 0.5f};
    };
    for (std::size_t i = 0; i < activeHints.size() && i < activeMarkers.size(); ++i) {
        PressableHint* hint = activeHints[i].get();
        engine::GameObject* marker = activeMarkers[i].get();
        if (!hint || !marker) continue;
        if (!hint->IsShown()) {
            marker->SetActive(false);
            continue;
        }
        const engine::Vec3 p = hint->GetPosition();
        const float s = hint->GetHintSize();
        const float dx = p.x - cam.x;
        // Measures the hint's near edge in half view widths, sideways only. With ext 5 and size 1,
        // a hint 5.5 to the right gives 0.9 and is in view, one at 6.5 gives 1.1 and gets a
        // marker; to the left the signs flip.
        const float r = dx > 0 ? (dx - s) / ext : (dx + s) / ext;
        if (std::fabs(r) <= 1) {
            marker->SetActive(false);
            continue;
        }
        marker->SetActive(true);
        const bool right = r > 0;
        const auto [minY, maxY] = range(right);
        // Height follows the hint within the free range. Depth is half a unit past the near plane:
        // a camera at z -10 with its near plane at 0.3 puts the marker at -9.2.
        marker->transform()->SetPosition(
            {right ? rightX : leftX, std::clamp(p.y, minY, maxY), cam.z + camera->nearClipPlane + 0.5f});
        // Mirrored at the right edge, so one picture serves both sides.
        marker->transform()->SetLocalScale({right ? -1.0f : 1.0f, 1, 1});
    }
}

engine::Component* HintManager::ShowBoxHint(engine::Vec3 position, HatchableBox* box) {
    // Reports success at once, so a press on a box hint needs no further answer.
    return ShowItemHint(position, box, [](PressableHint::ResultCallback done) { done(true); });
}

void HintManager::RemoveBoxHint(engine::Component* hint) {
    // Components of another type cast to null and are left alone.
    if (auto* item = dynamic_cast<ItemHint*>(hint)) item->DestroyHint();
}

ItemHint* HintManager::ShowItemHint(engine::Vec3 pos, HatchableBox* box, PressableHint::Interaction onHintPress) {
    // A null box is accepted: the objects then take their names from the word Box.
    const std::string name = box ? box->gameObject()->name() : std::string("Box");
    engine::GameObject* object = itemHintPrefab ? engine::Instantiate(*itemHintPrefab) : nullptr;
    if (!object) object = engine::GameObject::Create(name + " hint");
    object->transform()->SetParent(transform(), false);
    object->transform()->SetPosition(pos);
    object->SetName(name + " hint");
    ItemHint* hint = object->GetComponent<ItemHint>();
    if (!hint) hint = object->AddComponent<ItemHint>();
    engine::GameObject* marker = itemHintMarkerPrefab ? engine::Instantiate(*itemHintMarkerPrefab) : nullptr;
    if (!marker) marker = engine::GameObject::Create(name + " hint marker");
    AddHintToList(marker, hint);
    hint->Init(std::move(onHintPress), box);
    if (auto* clickable = marker->GetComponentInChildren<ClickableUIHint>(true)) clickable->Init(pos);
    marker->SetName(name + " hint marker");
    marker->SetActive(false);
    return hint;
}
