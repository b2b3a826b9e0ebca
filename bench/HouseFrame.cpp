// A frame of the house with 20 creatures (babies on their skeletons, living their need cycle),
// 30 items and 100 floor foods, next to the engine's frame with nothing in it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "creatures/Baby.h"
#include "creatures/CreatureRig.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/core/Resources.h"
#include "engine/core/Engine.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "items/food/Food.h"
#include "items/food/FoodBuilder.h"
#include "items/framework/ItemBase.h"
#include "items/registry/ItemManager.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "story/StoryTimeManager.h"

namespace {

// Times single engine steps of a sixtieth of a second, once on a bare engine and once on a filled
// house, so the gap between the two results is the cost of the content. Both benchmarks take one
// step before timing starts, which keeps first-frame work out of the figures. The filled one sets
// up its managers, content root and catalogue, then builds creatures, items and foods.
constexpr float kFrame = 1 / 60.f;

// Answers the ItemBase calls with fixed values, so the items add their framework cost and no
// behaviour of a particular item.
class BenchItem : public ItemBase {
public:
    void DeclareIntent(GrownAnimal*, const std::string&) override {}
    void RemoveIntent(GrownAnimal*) override {}
    // There is nothing to wind down, so the callback runs at once; an empty one is skipped.
    void Interrupt(GrownAnimal*, bool, Callback callback) override {
        if (callback) callback();
    }
    bool CheckAvailability(GrownAnimal*, const std::string&, bool) override { return false; }
    bool CanInterrupt(GrownAnimal*, bool isDrag) override { return isDrag; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }
};

void BM_EmptyFrame(benchmark::State& state) {
    platform::Log::SetEchoToStderr(false);
    engine::Engine engine;
    engine.Step(kFrame);
    for (auto _ : state) engine.Step(kFrame);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_HouseFrame(benchmark::State& state) {
    platform::Log::SetEchoToStderr(false);
    platform::PreferenceStore::InitInMemory();
    engine::Engine engine;
    engine::GameObject::Create("StoryTimeManager")->AddComponent<StoryTimeManager>()->Initialize();
    engine::GameObject::Create("ItemManager")->AddComponent<ItemManager>();
    engine::GameObject::Create("HouseManager")->AddComponent<HouseManager>();
    auto* house = engine::GameObject::Create("House")->AddComponent<HouseController>();
    engine::Resources::SetContentRoot(FLUFFINS_SOURCE_DIR "/content");
    // The benchmark library may call this function several times while it settles the iteration
    // count, so a catalogue that is already loaded is kept.
    if (!AnimalManagerData::Instance()) AnimalManagerData::Load(AnimalManagerData::DEFAULT_PATH);
    const CreatureRig* rig = CreatureRig::Get();
    std::vector<std::string> keys;
    if (AnimalManagerData* catalogue = AnimalManagerData::Instance())
        for (const auto& entry : catalogue->animalDict()) keys.push_back(entry.Key);
    // With no keys the modulo below would divide by zero, and a null rig would be dereferenced.
    if (!rig || keys.empty()) {
        state.SkipWithError("the creature catalogue or rigs did not load from content/");
        return;
    }
    for (int i = 0; i < 20; ++i) {
        // Wraps round the catalogue so there are 20 creatures whatever its size: with 8 keys,
        // creature 8 takes the first key again.
        const std::string& key = keys[static_cast<std::size_t>(i) % keys.size()];
        engine::GameObject* object = rig->Build(key, AnimalManager::AnimalStage::Baby, {static_cast<float>(i) * 1.5f, 0, 0});
        Baby* baby = object->GetComponent<Baby>();
        // Adds the component only when the built object came without one, so no creature carries
        // two.
        if (!baby) baby = object->AddComponent<Baby>();
        baby->Init(key);
        // The index keeps repeated species apart; the bare key would make a later creature replace
        // an earlier one here.
        house->animalObjects[key + " " + std::to_string(i)] = object;
    }
    for (int i = 0; i < 30; ++i) {
        engine::GameObject* object = engine::GameObject::Create("item " + std::to_string(i));
        object->transform()->SetPosition({static_cast<float>(i) * 2, 0, 0});
        object->AddComponent<BenchItem>();
    }
    for (int i = 0; i < 100; ++i) {
        Food* food = FoodBuilder::Make(nullptr, FoodActionData{}, false);
        food->gameObject()->SetActive(true);
        // Spaced 0.3 apart, the foods run from x 0 to 29.7, alongside the creatures at 0 to 28.5.
        food->Init({static_cast<float>(i) * 0.3f, 0, -1}, Food::MILK_FOOD_KEY);
    }
    engine.Step(kFrame);
    for (auto _ : state) engine.Step(kFrame);
    platform::PreferenceStore::Reset();
}
BENCHMARK(BM_HouseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
