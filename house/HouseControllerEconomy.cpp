// The house's floor pickups, the first frame's economy steps and the end of the game.
#include <algorithm>
#include <cmath>

#include "ads/AdServices.h"
#include "creatures/Tutorial.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/JumperDropTracker.h"
#include "foundation/sound/SoundManager.h"
#include "house/CollectibleReward.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "house/camera/DepthScaler.h"
#include "engine/core/WallClock.h"
#include "items/framework/ItemBase.h"
#include "items/registry/ItemManager.h"
#include "kit/analytics/AnalyticsWrapper.h"
#include "kit/analytics/GoogleAnalytics.h"
#include "platform/Log.h"
#include "story/StoryTimeManager.h"

namespace {

/// The floor token: the currency's picture with its pulsing ring, a tap box, a body for the drop.
engine::GameObject* PlainPickup() {
    engine::GameObject* object = engine::GameObject::Create("CollectibleReward");
    auto* picture = object->AddComponent<engine::SpriteRenderer>();
    picture->SetSortingOrder(20);
    // MakePickup finds the ring by the name "Border", so the two strings must stay the same. Its
    // sorting order of 19 keeps it behind the picture at 20.
    engine::GameObject* ring = engine::GameObject::Create("Border", object->transform());
    ring->AddComponent<engine::SpriteRenderer>()->SetSortingOrder(19);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    // A child's finger is bigger than the token: the tap box is generous.
    box->SetSize({1.6f, 1.6f, 1.0f});
    object->AddComponent<DepthScaler>();
    return object;
}

}  // namespace

// Builds the bare object for both SpawnCollectableReward overloads. It has no reward yet and isn't
// in the list: the caller must run Init and add the entry.
CollectibleReward* HouseController::MakePickup(engine::Vec3 position) {
    engine::GameObject* object = collectibleRewardPrefab ? engine::Instantiate(*collectibleRewardPrefab) : nullptr;
    if (!object) object = PlainPickup();
    // Switched on explicitly, so that a copy of an inactive prefab appears as well.
    object->SetActive(true);
    object->transform()->SetPosition(position);
    CollectibleReward* pickup = object->GetComponent<CollectibleReward>();
    if (!pickup) pickup = object->AddComponent<CollectibleReward>();
    // Only empty fields are filled, so renderers assigned in the prefab are kept.
    if (!pickup->spriteRenderer) pickup->spriteRenderer = object->GetComponent<engine::SpriteRenderer>();
    if (!pickup->spriteBorderRenderer)
        if (engine::Transform* ring = object->transform()->Find("Border"))
            pickup->spriteBorderRenderer = ring->gameObject()->GetComponent<engine::SpriteRenderer>();
    return pickup;
}

// Makes a new reward and lists it. The other overload does the same from a saved record.
CollectibleReward* HouseController::SpawnCollectableReward(engine::Vec3 position, const std::string& currencyName,
                                                           int amount, bool startInvisible, engine::Vec3 dropForce,
                                                           bool showHintIfNotPickedUp, const std::string& id,
                                                           bool expires, bool dropAnimated) {
    // Marks in the save that the egg currency has been handed out at least once. The flag is
    // written on the first such reward and left alone afterwards.
    if (currencyName == analytics_EggCurrencyKey && SavedData::GetInt("Egg_Currency_Received", 0) == 0)
        SavedData::SetInt("Egg_Currency_Received", 1);
    CollectibleReward* pickup = MakePickup(position);
    pickup->Init(currencyName, amount, startInvisible, dropForce, showHintIfNotPickedUp, id, expires, dropAnimated);
    // Listed after Init, so that the entry holds the record the pickup ends up with.
    // DeleteCollectable later finds the entry by that same record.
    collectibleRewards.push_back({pickup->gameObject(), pickup->data});
    return pickup;
}

CollectibleReward* HouseController::SpawnCollectableReward(const std::shared_ptr<CollectibleData>& saved) {
    if (!saved) return nullptr;
    CollectibleReward* pickup = MakePickup(saved->position);
    pickup->Init(saved);
    collectibleRewards.push_back({pickup->gameObject(), pickup->data});
    return pickup;
}

// Only takes the pickup off the list; the object itself isn't destroyed here. Records are compared
// by identity, so another pickup with equal contents stays listed.
void HouseController::DeleteCollectable(CollectibleReward* pickup) {
    if (!pickup) return;
    std::erase_if(collectibleRewards, [&](const FloorThing& thing) { return thing.record == pickup->data; });
}

// An entry counts only while its object still exists, so a leftover entry for a destroyed pickup
// doesn't hide the fact that it is gone.
bool HouseController::CheckIfCollectibleExists(const std::string& id) const {
    return std::any_of(collectibleRewards.begin(), collectibleRewards.end(),
                       [&](const FloorThing& thing) { return thing.object && thing.record && thing.record->id == id; });
}

// Objects already marked for destruction are left out, though their entries may still be in the
// list. The result is a snapshot of raw pointers, to be used at once and not stored.
std::vector<CollectibleReward*> HouseController::LivePickups() const {
    std::vector<CollectibleReward*> pickups;
    for (const FloorThing& thing : collectibleRewards)
        if (thing.object && !thing.object->IsMarkedForDestroy())
            if (auto* pickup = thing.object->GetComponent<CollectibleReward>()) pickups.push_back(pickup);
    return pickups;
}

// Puts the saved floor back, sending each record to the spawner for its type. A record of an
// unknown type is logged and skipped, so it doesn't stop the ones after it.
void HouseController::SpawnSavedCollectables() {
    HouseManager* records = HouseManager::Instance.get();
    if (!records) return;
    // Restoring lists the records again; walk a copy.
    const std::vector<std::shared_ptr<CollectibleData>> saved = records->collectablesData;
    for (const auto& record : saved) {
        if (!record) continue;
        if (record->type == CollectibleType::Currency)
            SpawnCollectableReward(record);
        else if (record->type == CollectibleType::Food)
            SpawnFood(record);
        else
            platform::Log::Warning("House: a floor record of unknown type " +
                                   std::to_string(static_cast<int>(record->type)) + " is skipped");
    }
}

// Each check below rules out a case where the stars were already dropped, were never due or can't
// be placed. Only when all of them pass are new stars spawned.
void HouseController::DropIntroStarsAgain() {
    // Killed between the hatch and the stars' drop: the stars are dropped again near the cat.
    if (tutorialstage::Current() > 1) return;
    // Any currency on the floor counts as the stars. Saved pickups must therefore be back in the
    // list before this runs, or the stars would be dropped twice.
    for (const FloorThing& thing : collectibleRewards)
        if (thing.record && thing.record->type == CollectibleType::Currency) return;
    // They belong to the hatch: a cat that grew on never had them pending.
    if (AnimalManager::GetAnimalStage(FirstAnimalKey) != AnimalManager::AnimalStage::Baby) return;
    engine::GameObject* first = GetAnimalObject(FirstAnimalKey);
    AnimalManager* animals = AnimalManager::Instance.get();
    // Stars still marked as pending are left alone here, so they aren't spawned a second time.
    if (!first || !animals || animals->HatchStarsPending(FirstAnimalKey)) return;
    const engine::Vec3 p = first->transform()->position();
    // Aims 2.5 below the cat, keeps that height within -2.8 to 2.1 and turns it into a depth. The
    // two factors are inverses, so the y below is the clamped height plus 0.5. A cat at y 1 gives
    // -1.5, so z is about -4.12 and y is -1. A cat at y 6 gives 3.5, clamped to 2.1, so z is about
    // 5.77 and y is 2.6.
    const float z = std::clamp(p.y - 2.5f, -2.8f, 2.1f) * 2.7474775f;
    startLog.push_back("intro stars again");
    animals->SpawnCollectables({p.x, z * 0.36397022f + 0.5f, z}, FirstAnimalKey);
}

// Which currency changed and by how much doesn't matter: the boxes are refreshed after any change.
void HouseController::OnCurrencyUpdatedHouse(std::string, int) {
    if (ItemManager* registry = ItemManager::Instance.get()) registry->RefreshActiveBoxes();
}

// IsGameCompleted accepts only these two stages, so a change to any other stage can't complete the
// game and the full check is skipped.
void HouseController::OnAnimalStateChangedHouse(const std::string&, AnimalManager::AnimalStage stage) {
    if (stage == AnimalManager::AnimalStage::Kid || stage == AnimalManager::AnimalStage::Adult) CheckForCompletedGame();
}

// The event asset is loaded on first use and kept. If loading fails, the field stays empty and the
// next call tries again.
void HouseController::AnnounceHouseOpened() {
    Plumora::GoogleAnalytics::TrackPageview("House");
    Plumora::AdServices::HidePanelAd(false);
    if (!openedHouseEventSO) openedHouseEventSO = JumperDropEventSO::Load("opened_house");
    if (openedHouseEventSO) JumperDropTracker::TrackJumperDropEventOnce(openedHouseEventSO);
}

// An empty name means no music is set up for this house, so nothing is played.
void HouseController::PlayBackgroundMusic() {
    if (backgroundMusic.name.empty()) return;
    SoundManager::Play(&backgroundMusic, true);
}

// The game is complete when every creature in the catalogue is a kid or an adult, no story is
// active or waiting, and no registered item is switched off. The first condition that fails ends
// the check.
bool HouseController::IsGameCompleted() const {
    AnimalManagerData* catalogue = AnimalManagerData::Instance();
    // Without the catalogue nothing can be proved, so the answer is no. The same goes for the
    // story manager below, while a missing item registry merely skips the item check.
    if (!catalogue) return false;
    for (const auto& entry : catalogue->animalDict()) {
        const AnimalManager::AnimalStage stage = AnimalManager::GetAnimalStage(entry.Key);
        if (stage != AnimalManager::AnimalStage::Kid && stage != AnimalManager::AnimalStage::Adult) return false;
    }
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    if (!stories || !stories->ActiveStoryTimes.empty() || !stories->InactiveStoryTimes.empty()) return false;
    // Looks at activeInHierarchy, so an item under a switched-off parent also keeps the game
    // incomplete.
    if (ItemManager* registry = ItemManager::Instance.get())
        for (const auto& [tag, item] : registry->activeItemDict)
            if (item && !item->gameObject()->activeInHierarchy()) return false;
    return true;
}

void HouseController::CheckForCompletedGame() {
    if (!IsGameCompleted()) return;
    const double now = static_cast<double>(engine::WallClock::Current()->UtcNowUnixSecondsWhole());
    // Counts started days of 86400 seconds since the first launch, with the first day as 1. After
    // 180000 seconds the quotient is about 2.08, cut to 2, which reports day 3. These are spans of
    // 24 hours, not calendar days.
    const int days = static_cast<int>(std::trunc((now - SavedData::first_launch_timestamp) / 86400.0)) + 1;
    AnalyticsWrapper::GA_TrackEvent("Generic", "Completed The Game In Days", std::to_string(days), days);
    AnalyticsWrapper::TrackEventOnce("Completed The Game", "Completed The Game");
}

// Drops at most one entry per frame, from the front, so a list that is three too long needs three
// frames to shrink. New food must be added at the back for the oldest to go first.
void HouseController::Update() {
    // The list only keeps the newest hundred; older pieces stay on the floor and in the records.
    if (foodItems.size() > MAX_LISTED_FOOD) foodItems.erase(foodItems.begin());
}

// ---- what creatures hand out ---------------------------------------------------------------------

engine::GameObject* HouseController::SpawnCurrencyPickup(const std::string& currency, int amount,
                                                         engine::Vec3 dropForce, bool showHint) {
    // Made visible at the origin, with its drop not yet started. The caller moves it into place
    // and then calls StartPickupDrop.
    CollectibleReward* pickup =
        SpawnCollectableReward(engine::Vec3::zero(), currency, amount, false, dropForce, showHint, "", true, true);
    return pickup ? pickup->gameObject() : nullptr;
}

// Does nothing for null or for an object without a CollectibleReward.
void HouseController::StartPickupDrop(engine::GameObject* pickup) {
    if (auto* reward = pickup ? pickup->GetComponent<CollectibleReward>() : nullptr) reward->StartDropAnimation();
}

// Unlike SpawnCurrencyPickup, this one knows its position, so it starts the drop itself. The
// amount is always 1 and the pickup starts invisible.
engine::GameObject* HouseController::SpawnGrowthPickup(engine::Vec3 position, const std::string& currency,
                                                       engine::Vec3 dropForce, bool showHint) {
    CollectibleReward* pickup = SpawnCollectableReward(position, currency, 1, true, dropForce, showHint, "", true, true);
    if (!pickup) return nullptr;
    pickup->StartDropAnimation();
    return pickup->gameObject();
}
