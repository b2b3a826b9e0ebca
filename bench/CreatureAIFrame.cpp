// A frame of the house with grown creatures choosing item actions by utility, 30 items and 100
// floor foods, next to the engine's frame with nothing in it; the same frame with the house's
// furniture of its content placed too; and how the frame's cost per
// creature grows from 1 to 500 creatures, with the 30 items and with items that grow in number
// with the creatures.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "creatures/Adult.h"
#include "creatures/AnimalMotor.h"
#include "creatures/ai/ActionEvent.h"
#include "creatures/ai/ObjectOfInterest.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics2d/Collider2D.h"
#include "house/HouseController.h"
#include "house/RoomData.h"
#include "house/HouseManager.h"
#include "foundation/scene/SceneLayout.h"
#include "items/FurnitureBuilder.h"
#include "items/food/Food.h"
#include "items/food/FoodBuilder.h"
#include "items/framework/ItemBase.h"
#include "items/registry/ItemManager.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "story/StoryTimeManager.h"

namespace {

constexpr float kFrame = 1 / 60.f;
constexpr float kSlope = 0.36397025f;

/// An item with two places; a creature stays 2 s, then is let go with success.
class BenchItem : public ItemBase {
public:
    std::vector<engine::Ref<GrownAnimal>> intents, users;

    void DeclareIntent(GrownAnimal* animal, const std::string&) override { intents.emplace_back(animal); }
    void RemoveIntent(GrownAnimal* animal) override {
        std::erase_if(intents, [animal](const auto& a) { return !a || a.get() == animal; });
    }
    void Interrupt(GrownAnimal* animal, bool, Callback callback) override {
        std::erase_if(users, [animal](const auto& a) { return !a || a.get() == animal; });
        if (callback) callback();
    }
    bool CheckAvailability(GrownAnimal* animal, const std::string&, bool checkIntent) override {
        std::size_t taken = users.size();
        if (checkIntent)
            for (const auto& a : intents) taken += a && a.get() != animal ? 1 : 0;
        return taken < 2;
    }
    bool CanInterrupt(GrownAnimal*, bool) override { return true; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }

    void Enter(GrownAnimal* animal, Completion done) {
        users.emplace_back(animal);
        animal->interactingItem = this;
        StartRoutine(Stay(engine::Ref<GrownAnimal>(animal), std::move(done)));
    }

private:
    engine::Routine Stay(engine::Ref<GrownAnimal> animal, Completion done) {
        co_await engine::WaitSeconds{2};
        std::erase_if(users, [&](const auto& a) { return !a || a == animal; });
        if (animal) done(animal.get(), true);
    }
};

const bool registered = ItemEntryMethods::Register<BenchItem>("Enter", &BenchItem::Enter);

/// A house `width` wide with `items` items, 100 floor foods and `creatures` adults spread over it.
class BenchHouse {
public:
    /// Furniture: 0 none, 1 the pieces the house had before the bookshelf, ball pit, stroller and
    /// baby gym, 2 every piece of the house's content, 3 every piece but the ball pit, 4 every piece
    /// but the whiteboard, the massage chair and the bubble machine.
    BenchHouse(int creatures, float width, int items = 30, int furniture = 0) {
        platform::Log::SetEchoToStderr(false);
        platform::PreferenceStore::InitInMemory();
        engine::Random::SetCurrent(std::make_shared<engine::SeededRandom>(7));
        engine_ = std::make_unique<engine::Engine>();
        engine::GameObject::Create("StoryTimeManager")->AddComponent<StoryTimeManager>()->Initialize();
        engine::GameObject::Create("ItemManager")->AddComponent<ItemManager>();
        engine::GameObject::Create("HouseManager")->AddComponent<HouseManager>();
        // One open room over the whole floor: creatures go only where an open room lies.
        engine::GameObject* room = engine::GameObject::Create("LivingRoom");
        room->AddComponent<engine::BoxCollider2D>()->SetSize({width, 40});
        room->AddComponent<RoomData>()->isActive = true;
        auto* house = engine::GameObject::Create("House")->AddComponent<HouseController>();
        auto* area = engine::GameObject::Create("ActiveArea")->AddComponent<engine::BoxCollider>();
        area->SetIsTrigger(true);
        area->SetSize({width, 40, 40});
        house->activeAreaConfiner = area;
        const float half = width / 2;
        engine::GameObject::Create("Floor")->AddComponent<engine::NavMeshSurface>()->AddPolygon(
            {{{-half, -7}, {half, -7}, {half, 4}, {-half, 4}}, 0, {0, 0, kSlope}});
        for (int i = 0; i < items; ++i) {
            const float x = -half + (static_cast<float>(i) + 0.5f) * width / static_cast<float>(items);
            engine::GameObject* object = engine::GameObject::Create("item " + std::to_string(i));
            object->transform()->SetPosition({x, -kSlope, -1});
            object->AddComponent<engine::BoxCollider2D>()->SetSize({2, 2});
            auto* item = object->AddComponent<BenchItem>();
            auto* action = object->AddComponent<ObjectOfInterest>();
            action->baseScore = 40 + i % 7;
            action->moveToObjectOnStart = true;
            action->parameterChanges = {{ANIMAL_NEEDS::FUN, 20}};
            action->action.AddListener(item, "Enter");
        }
        if (furniture) {
            if (auto layout = SceneLayout::Load("House")) {
                nlohmann::json root = layout->root();
                if (furniture == 1)
                    for (const char* later : {"bookshelf", "ballpit", "stroller", "babyGym"}) root.erase(later);
                if (furniture == 3) root.erase("ballpit");
                if (furniture == 4)
                    for (const char* later : {"whiteboard", "massageChair", "bubbleMachine"}) root.erase(later);
                BuildFurniture(*layout, root, nullptr);
            }
            furnitureCount_ = static_cast<int>(engine::FindObjectsOfType<ItemBase>().size()) - items;
        }
        for (int i = 0; i < 100; ++i) {
            // Made as the house makes its food: with the FOOD action and outline creatures look for.
            Food* food = FoodBuilder::Make(nullptr, FoodActionData{}, false);
            food->gameObject()->SetActive(true);
            food->Init({-half + static_cast<float>(i) * width / 100, -2 * kSlope, -2}, Food::MILK_FOOD_KEY);
        }
        for (int i = 0; i < creatures; ++i) {
            const std::string key = "bench" + std::to_string(i);
            engine::GameObject* object = engine::GameObject::Create(key + "_ADULT");
            object->transform()->SetPosition({-half + (static_cast<float>(i) + 0.5f) * width / static_cast<float>(creatures), 0, 0});
            object->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
            auto* body = object->AddComponent<engine::Rigidbody>();
            body->SetIsKinematic(true);
            body->SetUseGravity(false);
            engine::NavMeshAgentDef def;
            def.stoppingDistance = 0.3f;
            def.avoidancePriority = 50 + i % 50;
            object->AddComponent<engine::NavMeshAgent>(def);
            object->AddComponent<AnimalMotor>();
            object->AddComponent<Adult>()->Init(key);
            house->animalObjects[key] = object;
        }
        // Past the first decisions, into the mix of walking, staying, idling and roaming.
        for (int i = 0; i < 240; ++i) engine_->Step(kFrame);
    }
    ~BenchHouse() {
        engine_.reset();
        engine::Random::SetCurrent(nullptr);
        platform::PreferenceStore::Reset();
    }
    void Step() { engine_->Step(kFrame); }
    int furnitureCount() const { return furnitureCount_; }

private:
    int furnitureCount_ = 0;
    std::unique_ptr<engine::Engine> engine_;
};

void BM_EmptyFrame(benchmark::State& state) {
    platform::Log::SetEchoToStderr(false);
    engine::Engine engine;
    engine.Step(kFrame);
    for (auto _ : state) engine.Step(kFrame);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_GrownHouseFrame(benchmark::State& state) {
    BenchHouse house(20, 124);
    for (auto _ : state) house.Step();
}
BENCHMARK(BM_GrownHouseFrame)->Unit(benchmark::kMicrosecond);

// BM_GrownHouseFrame with furniture of the house's content standing in it too: /1 the pieces
// before the bookshelf, ball pit, stroller and baby gym, /2 every piece, /3 all but the ball pit, /4 all but the
// whiteboard, massage chair and bubble machine. The differences over the
// pieces are the frame's cost per piece.
void BM_GrownHouseFrameWithFurniture(benchmark::State& state) {
    BenchHouse house(20, 124, 30, static_cast<int>(state.range(0)));
    for (auto _ : state) house.Step();
    state.counters["furniture"] = house.furnitureCount();
}
BENCHMARK(BM_GrownHouseFrameWithFurniture)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

// The same density at every size (6 units of floor per creature, at least the house's 124), so
// the figure shows how the work per creature grows, not how crowded the floor gets.
void BM_GrownHouseFramePerCreature(benchmark::State& state) {
    const int creatures = static_cast<int>(state.range(0));
    BenchHouse house(creatures, std::max(124.f, 6.f * static_cast<float>(creatures)));
    for (auto _ : state) house.Step();
    // Seconds per (iterations × creatures × 1e-6): microseconds per creature and frame.
    state.counters["per_creature_us"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * creatures * 1e-6,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GrownHouseFramePerCreature)->Arg(1)->Arg(20)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// A house that grows: 1.5 items per creature (30 at 20 creatures, as above) at the same floor
// density, so every AI decision's box query has more items in the world the more creatures live in it.
void BM_GrowingHouseFramePerCreature(benchmark::State& state) {
    const int creatures = static_cast<int>(state.range(0));
    const int items = creatures * 3 / 2;
    BenchHouse house(creatures, std::max(124.f, 6.f * static_cast<float>(creatures)), items);
    for (auto _ : state) house.Step();
    state.counters["items"] = items;
    state.counters["per_creature_us"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * creatures * 1e-6,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GrowingHouseFramePerCreature)->Arg(20)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
