#pragma once
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/flowgraph/FlowGraph.h"
#include "engine/flowgraph/FlowGraphDefinition.h"
#include "house/HouseStoryTimeWorld.h"
#include "story/units/base/BaseUnit.h"
#include "story/units/base/StoryTimeServices.h"

namespace storytest {

/// What the test graphs marked, in order: "done" at "OnComplete", "reached" at
/// "OnProgressReached".
inline std::vector<std::string>& Marks() {
    // An inline function's local static is one object for the whole program, so the marker here
    // and the checks in the test files see the same list.
    static std::vector<std::string> marks;
    return marks;
}
/// The values the probe saw, in order.
inline std::vector<engine::FlowValue>& Probed() {
    // Shared in the same way as the marks; a test that probes in a loop has to clear it between
    // runs.
    static std::vector<engine::FlowValue> probed;
    return probed;
}

/// Writes its "Text" to the marks and goes on.
class MarkUnit : public BaseUnit {
public:
    void Definition() override {
        BaseUnit::Definition();
        // Set here and read in Enter, so Definition has to run before the unit is entered.
        text = ValueInputPort("Text", "string");
    }
    const engine::ControlOutput* Enter(engine::Flow& flow) override {
        Marks().push_back(flow.GetValue(text).AsString());
        return OnComplete;
    }
    engine::ValueInput* text = nullptr;
};

/// Keeps the value it is given and goes on.
class ProbeUnit : public BaseUnit {
public:
    void Definition() override {
        BaseUnit::Definition();
        value = ValueInputPort("Value", "any");
    }
    const engine::ControlOutput* Enter(engine::Flow& flow) override {
        // Stored before control is passed on, so by the time "done" is marked the value can
        // already be read.
        Probed().push_back(flow.GetValue(value));
        return OnComplete;
    }
    engine::ValueInput* value = nullptr;
};

// The bool exists just to run the registration during static initialisation, before a graph can
// ask for these types. Being an inline variable it is initialised once, however many test files
// include this header. The two names must match those used in StoryGraphRunner::Run.
inline const bool testUnitsRegistered = [] {
    engine::FlowUnitTypes().Register<MarkUnit>("Test.Mark");
    engine::FlowUnitTypes().Register<ProbeUnit>("Test.Probe");
    return true;
}();

/// The story manager's side as the units see it: the animation routines, spawned objects and
/// story sounds are the real ones; the rest answers at once.
class UnitTestServices : public engine::Behaviour, public StoryTimeServices {
public:
    // Goes through the behaviour's Invoke with the given time instead of calling done here, as
    // ShowInstructions does too.
    void DelayedInvoke(float time, Callback done) override { Invoke("delay", time, std::move(done)); }
    // Calls done without checking it, so an empty callback must not be passed. The animals are
    // left as they are.
    void SetupAnimals(const std::vector<Animal*>&, Callback done) override { done(); }
    // The animals are ignored; what matters to the tests is that the objects the story created are
    // removed.
    void EndStoryTime(const std::vector<Animal*>&) override { CleanUpStoryObjects(); }
    void ShowInstructions(float time, std::shared_ptr<engine::Sprite>, Callback done) override {
        Invoke("instructions", time, std::move(done));
    }
    void ShowTV(bool) override {}
};

/// The house's parts, with the moves a test sets answered its way instead.
class FakeHouseParts : public HouseStoryTimeWorld {
public:
    // These handlers start out empty, and then the matching override below uses the house's real
    // behaviour. A handler that is set takes over the callback too: it decides whether, when and
    // how often it is called.
    std::function<void(Animal*, engine::Vec3 target, float time, float height, Result done)> jump;
    std::function<void(Animal*, engine::Vec3 target, Result done, bool animate, bool staticPosition, float speed)> walkTo;
    std::function<bool(Animal*, engine::Vec3 position)> warpAgent;
    std::function<void(engine::GameObject* objectOfInterest, Animal*, Callback done)> interact;
    std::function<void(engine::GameObject*, bool lock)> lockActions;
    std::function<bool(engine::GameObject* door, float openAmount, float time, Callback done)> animateDoor;

    void Jump(Animal* animal, engine::Vec3 target, float time, float height, Result done) override {
        // The handler is looked up on every call, so a test may replace it between two runs of the
        // same runner.
        if (jump)
            jump(animal, target, time, height, std::move(done));
        else
            HouseStoryTimeWorld::Jump(animal, target, time, height, std::move(done));
    }
    void WalkTo(Animal* animal, engine::Vec3 target, Result done, bool animate, bool staticPosition,
                float speed) override {
        if (walkTo)
            walkTo(animal, target, std::move(done), animate, staticPosition, speed);
        else
            HouseStoryTimeWorld::WalkTo(animal, target, std::move(done), animate, staticPosition, speed);
    }
    bool WarpAgent(Animal* animal, engine::Vec3 position) override {
        // The result tells the caller whether the agent was moved; on false the teleport unit
        // places the creature itself.
        return warpAgent ? warpAgent(animal, position) : HouseStoryTimeWorld::WarpAgent(animal, position);
    }
    void Interact(engine::GameObject* object, Animal* animal, Callback done) override {
        if (interact)
            interact(object, animal, std::move(done));
        else
            HouseStoryTimeWorld::Interact(object, animal, std::move(done));
    }
    void LockActions(engine::GameObject* object, bool lock) override {
        if (lockActions)
            lockActions(object, lock);
        else
            HouseStoryTimeWorld::LockActions(object, lock);
    }
    bool AnimateDoor(engine::GameObject* door, float openAmount, float time, Callback done) override {
        // Returning true while keeping the callback makes the door unit wait until it is called.
        return animateDoor ? animateDoor(door, openAmount, time, std::move(done))
                           : HouseStoryTimeWorld::AnimateDoor(door, openAmount, time, std::move(done));
    }
};

/// A variable bound to one of the unit's value inputs.
struct Bound {
    // Doubles as the variable's name in the graph, so a port may appear once per run.
    std::string port;
    std::string type;
    // Put into the running graph directly, since an object pointer cannot be written into the JSON
    // document.
    engine::FlowValue value;
};

/// One unit in a graph of its own: "Start" enters it (a do-until unit: the custom events
/// "start" and "stop"), "OnComplete" marks "done" and "OnProgressReached" marks "reached";
/// with `probe` the value output of that key goes to the probe first. The units reach the house's
/// parts (`parts`, where a test replaces what it checks) as they would in the house.
class StoryGraphRunner {
public:
    StoryGraphRunner() {
        services = engine::GameObject::Create("StoryTimeManager")->AddComponent<UnitTestServices>();
        // Sets the services for the whole program. A test that needs its own must set them after
        // the runner is constructed.
        engine::Service<StoryTimeServices>::Set(services);
        parts.Install();
        Marks().clear();
        Probed().clear();
    }
    // The house parts are a member and die with the runner, so they have to be taken out first.
    ~StoryGraphRunner() { parts.Uninstall(); }

    // Wires, loads and starts the graph, and returns once the flow has gone as far as it can
    // without a frame step; a waiting unit has left no mark by then. A definition that does not
    // load records a test failure and gives null. Each run replaces the runner's definition, owner
    // and graph, but the previous owner object is not destroyed here.
    std::shared_ptr<engine::FlowGraph> Run(const std::string& type, nlohmann::json values = nlohmann::json::object(),
                                           const std::vector<Bound>& bound = {}, const std::string& probe = "",
                                           bool doUntil = false) {
        using nlohmann::json;
        json doc = {{"variables", json::array()},
                    {"units", json::array()},
                    {"control", json::array()},
                    {"value", json::array()}};
        auto control = [&](const std::string& from, const std::string& output, const std::string& to,
                           const std::string& input) {
            doc["control"].push_back({{"from", from}, {"output", output}, {"to", to}, {"input", input}});
        };
        // Empty braces passed as values arrive as JSON null, not as an empty object, so anything
        // that is not an object becomes one here.
        if (!values.is_object()) values = json::object();
        doc["units"].push_back({{"id", "unit"}, {"type", type}, {"values", values}});
        doc["units"].push_back({{"id", "done"}, {"type", "Test.Mark"}, {"values", {{"Text", "done"}}}});
        // Added for every unit, but connected further down only if the unit has an
        // "OnProgressReached" output.
        doc["units"].push_back({{"id", "reached"}, {"type", "Test.Mark"}, {"values", {{"Text", "reached"}}}});
        if (doUntil) {
            doc["units"].push_back({{"id", "start"}, {"type", "CustomEvent"}, {"settings", {{"event", "start"}}}});
            doc["units"].push_back({{"id", "stop"}, {"type", "CustomEvent"}, {"settings", {{"event", "stop"}}}});
            control("start", "trigger", "unit", "Start");
            control("stop", "trigger", "unit", "Stop");
        } else {
            doc["units"].push_back({{"id", "start"}, {"type", "Start"}});
            control("start", "trigger", "unit", "In");
        }
        if (!probe.empty()) {
            doc["units"].push_back({{"id", "probe"}, {"type", "Test.Probe"}});
            // The probe sits between the unit and "done": unit, probe, done. The value is
            // therefore read after the unit has completed.
            control("unit", "OnComplete", "probe", "In");
            control("probe", "OnComplete", "done", "In");
            doc["value"].push_back({{"from", "unit"}, {"output", probe}, {"to", "probe"}, {"input", "Value"}});
        } else {
            control("unit", "OnComplete", "done", "In");
        }
        // A throwaway instance, made to learn whether this type has the progress output. Its ports
        // exist only after Definition has run, and an unknown type gives null and skips the check.
        auto made = engine::FlowUnitTypes().Create(type);
        if (made) {
            made->Definition();
            if (made->FindControlOutput("OnProgressReached")) control("unit", "OnProgressReached", "reached", "In");
        }
        for (const Bound& b : bound) {
            // Every binding becomes a variable, a unit that reads it and a value wire. For the
            // port "Animal" that is the variable "Animal", the unit "var Animal" and a wire into
            // the input "Animal".
            doc["variables"].push_back({{"name", b.port}, {"type", b.type}});
            doc["units"].push_back(
                {{"id", "var " + b.port}, {"type", "GetVariable"}, {"settings", {{"name", b.port}}}});
            doc["value"].push_back({{"from", "var " + b.port}, {"output", "value"}, {"to", "unit"}, {"input", b.port}});
        }
        definition = engine::FlowGraphDefinition::Load("Story Flows/test", doc);
        EXPECT_TRUE(definition) << type;
        if (!definition) return nullptr;
        owner = engine::GameObject::Create("StoryGraph");
        graph = engine::FlowGraph::Instantiate(definition, owner);
        // The document declared names and types alone, so the values are matched by name here.
        // This must come before Start, because the flow may read them at once.
        for (engine::FlowVariable& variable : graph->variables())
            for (const Bound& b : bound)
                if (b.port == variable.name) variable.value = b.value;
        graph->Start();
        return graph;
    }

    /// The running graph's unit.
    template <class T>
    T* Unit() const {
        // Null before the first successful run, and also when the unit is not a T.
        return graph ? dynamic_cast<T*>(graph->FindUnit("unit")) : nullptr;
    }

    // Belongs to its game object, not to the runner.
    UnitTestServices* services = nullptr;
    FakeHouseParts parts;
    std::shared_ptr<const engine::FlowGraphDefinition> definition;
    engine::GameObject* owner = nullptr;
    std::shared_ptr<engine::FlowGraph> graph;
};

}  // namespace storytest
