#pragma once
#include <map>
#include <stdexcept>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/CurrencyFixture.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "foundation/timer/TimerManager.h"
#include "foundation/touch/TouchControls.h"
#include "story/IStoryRunWorld.h"
#include "story/StoryTimeManager.h"
#include "story/StoryTimeManagerData.h"
#include "story/StoryTimeRunner.h"
#include "story/units/base/BaseUnit.h"

namespace storytest {

/// The house as a story run sees it: every call recorded.
class RecordingWorld : public IStoryRunWorld {
public:
    void ShowHouseInterface(bool show) override { calls.push_back(show ? "interface on" : "interface off"); }
    void QuietHints() override { calls.push_back("quiet hints"); }
    void RestoreStoryMarker(const std::string& key) override { calls.push_back("marker " + key); }
    void SpawnReward(engine::Vec3, const std::string& key, int amount, engine::Vec3) override {
        rewards.push_back(key + " " + std::to_string(amount));
    }
    void DeleteCraftedItem(int id) override { calls.push_back("delete " + std::to_string(id)); }
    bool IsHat(int id) override { return hats.count(id) > 0; }
    void TakeOffHat(int id) override { calls.push_back("take off " + std::to_string(id)); }
    int ChooseDrawingForStory() override { return nextDrawing; }
    int FreeCraftedItemsCount(int kind, int templateType) override {
        auto found = freeItems.find({kind, templateType});
        return found == freeItems.end() ? 0 : found->second;
    }

    std::vector<std::string> calls;
    std::vector<std::string> rewards;
    std::map<int, bool> hats;
    std::map<std::pair<int, int>, int> freeItems;
    int nextDrawing = 7;
};

/// A unit that breaks as a faulty unit would: it throws when entered.
class BreakingUnit : public BaseUnit {
public:
    const engine::ControlOutput* Enter(engine::Flow&) override { throw std::runtime_error("the prop is missing"); }
};

inline const bool kBreakingUnitRegistered = [] {
    engine::FlowUnitTypes().Register<BreakingUnit>("StoryTest.Break");
    return true;
}();

/// Waits, then breaks.
inline const char* kBreakingStory = R"({
  "units": [{"id": "start", "type": "Start"}, {"id": "setup", "type": "SetupAnimalUnit"},
            {"id": "wait", "type": "DelayStoryTimeAction", "values": {"Time": 2}},
            {"id": "boom", "type": "StoryTest.Break"}, {"id": "end", "type": "EndStoryTimeUnit"}],
  "control": [{"from": "start", "output": "trigger", "to": "setup", "input": "In"},
              {"from": "setup", "output": "OnComplete", "to": "wait", "input": "In"},
              {"from": "wait", "output": "OnComplete", "to": "boom", "input": "In"},
              {"from": "boom", "output": "OnComplete", "to": "end", "input": "In"}]})";

/// Setup -> Transition -> Delay(0) -> End: the shortest story that does what every story does.
inline const char* kShortStory = R"({
  "units": [
    {"id": "start", "type": "Start"},
    {"id": "ready", "type": "Start"},
    {"id": "setup", "type": "SetupAnimalUnit"},
    {"id": "transition", "type": "TransitionStoryTimeUnit"},
    {"id": "delay", "type": "DelayStoryTimeAction", "values": {"Time": 0}},
    {"id": "end", "type": "EndStoryTimeUnit"}
  ],
  "control": [
    {"from": "start", "output": "trigger", "to": "setup", "input": "In"},
    {"from": "setup", "output": "OnComplete", "to": "transition", "input": "Start"},
    {"from": "ready", "output": "trigger", "to": "transition", "input": "Continue"},
    {"from": "transition", "output": "OnComplete", "to": "delay", "input": "In"},
    {"from": "delay", "output": "OnComplete", "to": "end", "input": "In"}
  ]
})";

/// A house with a currency manager, creatures, timers, touches and a story manager over the test's
/// own catalogue; graphs are registered as story flows by name.
class StoryRunFixture : public CurrencyFixture {
protected:
    StoryRunFixture() {
        creatures = AnimalManagerData::Create({{"cat", AnimalData{}}, {"dog", AnimalData{}}});
        engine::GameObject::Create("AnimalManager")->AddComponent<AnimalManager>();
        engine::GameObject::Create("Timers")->AddComponent<TimerManager>();
        touches = engine::GameObject::Create("Touches")->AddComponent<TouchControls>();
        transitions = engine::GameObject::Create("Transitions")->AddComponent<SceneTransitionManager>();
        engine::Service<IStoryRunWorld>::Set(&world);
    }
    ~StoryRunFixture() override {
        engine::Service<IStoryRunWorld>::Reset();
        AnimalManager::Instance.reset();
        engine::Time::SetTimeScale(1);
    }

    void Graph(const std::string& name, const std::string& text) {
        auto asset = std::make_shared<engine::TextAsset>();
        asset->text = text;
        engine::Resources::Register("Story Flows/" + name, asset);
    }
    std::shared_ptr<StoryTimeScriptableObject> Story(const std::string& key, const std::string& flow,
                                                     std::vector<StoryTimePrice> reward = {}) {
        auto story = std::make_shared<StoryTimeScriptableObject>();
        story->name = key;
        story->flowAssetName = flow;
        story->isLive = true;
        story->reward = std::move(reward);
        entries.push_back({key, story});
        return story;
    }
    /// The house starts: currencies, then the story manager (which runs the stake's refund check).
    StoryTimeManager* StartHouse() {
        StartManager();
        if (!stories) stories = StoryTimeManagerData::Create(entries);
        auto* object = engine::GameObject::Create("StoryTimeManager");
        manager_ = object->AddComponent<StoryTimeManager>();
        manager_->manager = stories;
        manager_->waitForAnimalManager = false;
        StepFrames(1);
        return manager_;
    }
    /// Killed and started again over the same saved data.
    StoryTimeManager* RestartHouse() {
        engine->DestroyImmediate(manager_->gameObject());
        engine->DestroyImmediate(CurrencyManager::Instance->gameObject());
        SavedData::Save();
        Relaunch();
        return StartHouse();
    }
    int Balance(const std::string& key = "reward") { return CurrencyManager::Instance->GetCurrencyAmount(key); }
    bool Playing() { return manager_->isStoryTimePlaying(); }

    std::shared_ptr<AnimalManagerData> creatures;
    TouchControls* touches = nullptr;
    SceneTransitionManager* transitions = nullptr;
    RecordingWorld world;
    std::vector<StoryTimeManagerData::Entry> entries;
    std::shared_ptr<StoryTimeManagerData> stories;
    StoryTimeManager* manager_ = nullptr;
};

}  // namespace storytest
