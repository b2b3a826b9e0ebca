// Damaged "GroundCollectables" texts open the house: each readable currency record lies on the
// floor as a pickup with a place in the house, the rest is logged and skipped, no pickup pays by
// itself on arrival, and nothing else saved is touched.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/save/SavedData.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzSupport.h"
#include "house/CollectibleReward.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "platform/DataFolder.h"
#include "platform/PreferenceStore.h"

namespace {

constexpr const char* kCreatures = "cat;(1.000, -2.000);80;45;60;100";
constexpr const char* kStars = "Currency_star";

engine::Engine& TheEngine() {
    static std::unique_ptr<engine::Engine> engine = fuzz::StartSavedDataEngine("ground-pickups");
    return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    engine::Engine& engine = TheEngine();
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A returning player's house: the intro would clear the floor.
    SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
    SavedData::SetString(HouseManager::AnimalString, kCreatures);
    SavedData::SetInt(kStars, 7);
    SavedData::SetString(HouseManager::collectableString, text);

    auto* manager = engine::GameObject::Create("HouseManager")->AddComponent<HouseManager>();
    int currencyRecords = 0;
    for (const auto& record : manager->collectablesData) {
        FUZZ_CHECK(record && record->amount >= 0);
        FUZZ_CHECK(std::isfinite(record->position.x) && std::isfinite(record->position.y) &&
                   std::isfinite(record->position.z));
        if (record->type == CollectibleType::Currency) ++currencyRecords;
    }
    auto* house = engine::GameObject::Create("House")->AddComponent<HouseController>();
    for (int frame = 0; frame < 20; ++frame) engine.Step(1.0f / 60.0f);

    // Every readable currency record lies on the floor, once, somewhere real.
    FUZZ_CHECK(static_cast<int>(house->LivePickups().size()) == currencyRecords);
    for (CollectibleReward* pickup : house->LivePickups()) {
        const engine::Vec3 p = pickup->transform()->position();
        FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        FUZZ_CHECK(!pickup->collected());
    }
    FUZZ_CHECK(SavedData::GetString(HouseManager::AnimalString, "") == kCreatures);
    FUZZ_CHECK(SavedData::GetInt(kStars, 0) == 7);

    // What the house writes back reads as the same records.
    manager->SaveCollectableItems();
    const std::string written = SavedData::GetString(HouseManager::collectableString, "");
    FUZZ_CHECK(HouseManager::FormatCollectables(HouseManager::ReadCollectables(written)) == written);

    engine.DestroyImmediate(house->gameObject());
    HouseController::Instance.reset();
    // The pickups stand in the scene, not under the house: a scene change takes them in the game.
    for (CollectibleReward* pickup : engine.FindObjectsOfType<CollectibleReward>(true))
        engine.DestroyImmediate(pickup->gameObject());
    engine.DestroyImmediate(manager->gameObject());
    FUZZ_CHECK(!HouseManager::Instance);
    SavedData::DeleteKey(HouseManager::collectableString);
    engine.Step(1.0f / 60.0f);
    return 0;
}
