// The fridge's shelf record: any text fills the shelves when the kitchen starts (never a crash),
// the record written from the shelves reads back as the same shelves, and the time away fills
// only empty shelves of the record, keeping every food already on it.
// Input: one byte (shelves, shelves the machine fills, which way in), then for the time away four
// bytes of seconds, then the record.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/SplitFields.h"
#include "engine/core/WallClock.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/save/SavedData.h"
#include "foundation/timer/TimerManager.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzSupport.h"
#include "items/food/FoodItemManagerData.h"
#include "items/fridge/FoodItemSlot.h"
#include "items/fridge/Fridge.h"
#include "platform/DataFolder.h"
#include "platform/PreferenceStore.h"

namespace {

constexpr double kNow = 1768471200.0;

struct World {
    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<FoodItemManagerData> foods;
    TimerManager* timers = nullptr;
    std::shared_ptr<engine::FakeWallClock> clock = std::make_shared<engine::FakeWallClock>(kNow);
};

World& TheWorld() {
    static World world;
    static const bool made = [] {
        engine::WallClock::SetCurrent(world.clock);
        world.engine = fuzz::StartSavedDataEngine("fridge");
        auto picture = [](const std::string& name) { return engine::Sprite::Create("items/" + name, nullptr, {0, 0, 100, 100}); };
        world.foods = FoodItemManagerData::Create({{"MilkBottle", {picture("milk"), true, false}},
                                                   {"Apple", {picture("apple"), true, true}},
                                                   {"Carrot", {picture("carrot"), false, true}}});
        world.timers = engine::GameObject::Create("Timers")->AddComponent<TimerManager>();
        return true;
    }();
    (void)made;
    return world;
}

bool IsAdultFood(const std::string& key) { return key == "Apple" || key == "Carrot"; }

/// A fridge of `shelves` shelves that fills the first `used` (0: all), awake and started.
Fridge* MakeFridge(World& world, int shelves, int used) {
    engine::GameObject* object = engine::GameObject::Create("Fridge");
    object->SetActive(false);
    for (int i = 0; i < shelves; ++i) {
        engine::GameObject* shelfObject = engine::GameObject::Create("Shelf " + std::to_string(i), object->transform());
        auto* shelf = shelfObject->AddComponent<FoodItemSlot>();
        shelf->spriteRenderer = shelfObject->AddComponent<engine::SpriteRenderer>();
    }
    auto* fridge = object->AddComponent<Fridge>();
    fridge->foodItemSlotCount = used;
    object->SetActive(true);
    world.engine->Step(1.0f / 60.0f);
    return fridge;
}

void Destroy(World& world, Fridge* fridge) { world.engine->DestroyImmediate(fridge->gameObject()); }

/// What a start shows for a record: grown-up foods on their shelves, every other field empty.
void CheckShelvesShow(const Fridge& fridge, const std::vector<std::string>& record) {
    const std::vector<std::string> shown = fridge.ShelfFields();
    FUZZ_CHECK(shown.size() == fridge.foodItemSlots.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const std::string& field = i < record.size() ? record[i] : std::string();
        FUZZ_CHECK(shown[i] == (IsAdultFood(field) ? field : std::string()));
    }
}

void StartWithRecord(World& world, int shelves, int used, const std::string& record) {
    SavedData::SetString(Fridge::KEY_SAVEDATA, record);
    Fridge* fridge = MakeFridge(world, shelves, used);
    CheckShelvesShow(*fridge, engine::SplitFields(record));
    // The record written from these shelves starts the next kitchen with the same shelves.
    const std::vector<std::string> shown = fridge->ShelfFields();
    fridge->UpdateSaveData();
    Destroy(world, fridge);
    Fridge* again = MakeFridge(world, shelves, used);
    FUZZ_CHECK(again->ShelfFields() == shown);
    Destroy(world, again);
}

void TimeAway(World& world, int shelves, int used, std::int32_t away, const std::string& record) {
    engine::Random::SetCurrent(std::make_shared<engine::SeededRandom>(static_cast<std::uint32_t>(away)));
    world.clock->SetUtcNowUnixSeconds(kNow);
    SavedData::SetString(Fridge::KEY_SAVEDATA, record);
    Fridge* fridge = MakeFridge(world, shelves, used);
    bool completed = false;
    auto timer = world.timers->AddTimer(Fridge::_TIMER_KEY, engine::TimeSpan::FromSeconds(15), TimerAddRule::OverrideTime, completed);
    timer->StartTimer();
    world.clock->Advance(away);
    fridge->GiveOfflineCompletedReward("cat");

    const std::vector<std::string> before = engine::SplitFields(record);
    const std::vector<std::string> after = engine::SplitFields(SavedData::GetString(Fridge::KEY_SAVEDATA, ""));
    FUZZ_CHECK(after.size() == std::max(before.size(), fridge->foodItemSlots.size()));
    for (std::size_t i = 0; i < after.size(); ++i) {
        const std::string& old = i < before.size() ? before[i] : std::string();
        if (!old.empty() || i >= static_cast<std::size_t>(fridge->foodItemSlotCount))
            FUZZ_CHECK(after[i] == old);
        else
            FUZZ_CHECK(after[i].empty() || IsAdultFood(after[i]));
    }
    // The shelves show what the time away made, and what the record held before.
    CheckShelvesShow(*fridge, after);
    world.timers->DeleteTimer(timer);
    Destroy(world, fridge);
    world.clock->SetUtcNowUnixSeconds(kNow);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    World& world = TheWorld();
    if (size == 0) return 0;
    const int shelves = data[0] % 6;
    const int used = (data[0] / 6) % 7;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 0x80) {
        std::int32_t away = 0;
        std::memcpy(&away, rest.data(), std::min(sizeof away, rest.size()));
        rest.remove_prefix(std::min(sizeof away, rest.size()));
        TimeAway(world, shelves, used, away, std::string(rest));
    } else {
        StartWithRecord(world, shelves, used, std::string(rest));
    }
    SavedData::DeleteKey(Fridge::KEY_SAVEDATA);
    return 0;
}
