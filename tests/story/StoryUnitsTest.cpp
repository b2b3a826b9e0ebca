/*
 * Runs small flow graphs, written as JSON inside the tests, against a recording version of the
 * story services. The fixture installs those services, and its Run method loads a text as a story,
 * puts it on a new object and starts it. Results are read from two lists: the calls the services
 * received, and the texts that trace units append to a file-wide vector. Callbacks given to the
 * services come back through the engine's invoke timer, so a test has to step frames to receive
 * them.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/flowgraph/FlowMachine.h"
#include "foundation/common/ResourcesHelper.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "story/units/base/BaseDoUntilUnit.h"
#include "story/units/base/BaseProgressUnit.h"
#include "story/units/base/StoryTimeServices.h"
#include "story/units/scene/TransitionStoryTimeUnit.h"
#include "story/units/base/WaitUntilUnit.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// The unit registry creates the trace units, so they write to this shared list. It outlives a
// test, which is why the fixture's constructor empties it.
std::vector<std::string> trace;

/// Writes its "Text" to the trace and goes on at once.
class TraceUnit : public BaseUnit {
public:
    void Definition() override {
        BaseUnit::Definition();
        text = ValueInputPort("Text", "string");
    }
    const ControlOutput* Enter(Flow& flow) override {
        trace.push_back(flow.GetValue(text).AsString());
        return OnComplete;
    }
    ValueInput* text = nullptr;
};

/// A progress unit whose "service" the test drives by hand.
class ManualProgressUnit : public BaseProgressUnit {
public:
    // Both paths return nullptr, which ends the entering flow at this unit. Whatever is connected
    // behind it runs when the test calls OnProgress or OnActionComplete.
    const ControlOutput* Enter(Flow& flow) override {
        if (!HasOwner(flow)) return nullptr;
        BaseProgressUnit::Enter(flow);
        return nullptr;
    }
};

class ManualDoUntilUnit : public BaseDoUntilUnit {};

// The lambda runs while the program's globals are initialised, before the first test, so graph
// texts can name these types when they are loaded.
const bool registered = [] {
    FlowUnitTypes().Register<TraceUnit>("Test.Trace");
    FlowUnitTypes().Register<ManualProgressUnit>("Test.Progress");
    FlowUnitTypes().Register<ManualDoUntilUnit>("Test.DoUntil");
    return true;
}();

/// The story manager's side, as the units see it.
class FakeStoryServices : public Behaviour, public StoryTimeServices {
public:
    // The counter gives each scheduled callback a name of its own, so two pending ones never share
    // it: a delay that follows one setup is named delay2.
    void DelayedInvoke(float time, Callback onActionComplete) override {
        calls.push_back("DelayedInvoke " + Number(time));
        Invoke("delay" + std::to_string(++invokes), time, std::move(onActionComplete));
    }
    // A time of 0 still goes through Invoke, so completion arrives in a later step and not inside
    // this call. The chain test needs this gap to let its second flow reach the transition first.
    void SetupAnimals(const std::vector<Animal*>& animals, Callback onComplete) override {
        calls.push_back("SetupAnimals " + std::to_string(animals.size()));
        Invoke("setup" + std::to_string(++invokes), 0, std::move(onComplete));
    }
    // Destroy only schedules the removal, so the calling flow can still run the units behind the
    // end. The Ref may be unset or already null.
    void EndStoryTime(const std::vector<Animal*>& animals) override {
        calls.push_back("EndStoryTime");
        Time::SetTimeScale(1);
        // As the real end does: the graph object goes at the end of the frame.
        if (graphObject) Destroy(graphObject.get());
    }
    void ShowInstructions(float time, std::shared_ptr<Sprite>, Callback callback) override {
        calls.push_back("ShowInstructions " + Number(time));
        Invoke("instructions" + std::to_string(++invokes), time, std::move(callback));
    }
    void ShowTV(bool active) override { calls.push_back(active ? "ShowTV on" : "ShowTV off"); }

    // Without a precision, to_chars writes the shortest text that reads back as the same float: 0
    // gives "0" and 0.5 gives "0.5", with none of the six decimals of std::to_string. Such a text
    // fits in 32 characters.
    static std::string Number(float f) {
        char buffer[32];
        auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, f);
        return std::string(buffer, end);
    }

    std::vector<std::string> calls;
    Ref<GameObject> graphObject;
    int invokes = 0;
};

class StoryUnitsTest : public testsupport::EngineTest {
protected:
    StoryUnitsTest() {
        trace.clear();
        services = GameObject::Create("StoryTimeManager")->AddComponent<FakeStoryServices>();
        engine::Service<StoryTimeServices>::Set(services);
    }

    /// Loads the graph text as a story flow and runs it on a new graph object.
    FlowMachine* Run(const std::string& text, bool withOwner = true) {
        // The text is registered where GetStoryTimeFlow looks, so it passes through the loader
        // used for authored stories. One test calls Run repeatedly, and the newest text has to be
        // the one loaded.
        auto asset = std::make_shared<TextAsset>();
        asset->text = text;
        Resources::Register("Story Flows/9_Test", asset);
        auto graph = ResourcesHelper::GetStoryTimeFlow("9_Test");
        // ASSERT_TRUE cannot be used in a function that returns a value. The failure is recorded
        // here with the log, and nullptr tells the caller to stop.
        EXPECT_TRUE(graph) << log.Dump();
        if (!graph) return nullptr;
        GameObject* object = GameObject::Create("StoryGraph");
        // The object stays inactive until the machine has its asset and the services know the
        // object. Switching it on starts the graph, whose first flow may already call the
        // services.
        object->SetActive(false);
        services->graphObject = object;
        auto* machine = object->AddComponent<FlowMachine>();
        machine->SetAsset(graph);
        if (!withOwner) {
            // A graph without an owner scene object: every story unit does nothing.
            ownerless = FlowGraph::Instantiate(graph->graph, nullptr);
            // The fixture holds this graph because no machine does. The object made above stays
            // inactive, so its machine does not run a second copy.
            ownerless->Start();
            return machine;
        }
        object->SetActive(true);
        return machine;
    }

    FakeStoryServices* services = nullptr;
    std::shared_ptr<FlowGraph> ownerless;
};

std::string Describe(const FlowValue& v, const std::string& type) {
    if (v.IsEmpty()) return "-";
    if (type == "bool") return v.AsBool() ? "true" : "false";
    if (type == "float") return FakeStoryServices::Number(v.AsFloat());
    return v.AsString();
}

/// The unit's ports in declaration order: control inputs | control outputs | value inputs with
/// type and default | value outputs.
std::string Ports(const std::string& type) {
    // The port lists are read after Definition, so the unit goes through create, configure and
    // define in that order. Problems are returned as text, and the failed comparison then prints
    // the reason.
    auto unit = FlowUnitTypes().Create(type);
    if (!unit) return "not registered";
    nlohmann::json settings;
    std::vector<FlowVariableSpec> variables;
    std::string error;
    if (!unit->Configure(FlowUnitSetup{settings, variables}, error)) return error;
    unit->Definition();
    // For DelayStoryTimeAction this grows to "In; | OnComplete; | Time float 1; |". Only the
    // control inputs lack a leading space, and a group without ports leaves just its bar.
    std::string text;
    for (const auto& p : unit->controlInputs()) text += p->key + ";";
    text += " |";
    for (const auto& p : unit->controlOutputs()) text += " " + p->key + ";";
    text += " |";
    for (const auto& p : unit->valueInputs())
        text += " " + p->key + " " + p->type + " " + Describe(p->defaultValue.value_or(FlowValue()), p->type) + ";";
    text += " |";
    for (const auto& p : unit->valueOutputs()) text += " " + p->key + " " + p->type + ";";
    return text;
}

}  // namespace

TEST_F(StoryUnitsTest, PortKeysOrderTypesAndDefaultsAreFixed) {
    // These keys are stored in the authored graphs and must never change.
    const std::pair<const char*, const char*> table[] = {
        {"Test.Progress", "In; | OnComplete; OnProgressReached; | ProgressRequired float 1; |"},
        {"Test.DoUntil", "Start;Stop; | OnComplete; | |"},
        {"WaitUntilUnit", "First;Second; | Out; | |"},
        {"TransitionStoryTimeUnit", "Start;Continue; | OnComplete; OnBlack; | |"},
        {"DelayStoryTimeAction", "In; | OnComplete; | Time float 1; |"},
        {"SetupAnimalUnit", "In; | OnComplete; | Animals list<Animal> -; |"},
        {"EndStoryTimeUnit", "In; | OnComplete; | Animals list<Animal> -; |"},
        {"MakeBabySleepAfterStoryTimeStoryTimeUnit", "In; | OnComplete; | Baby Baby -; |"},
        {"ShowInstructionsStoryTimeUnit", "In; | OnComplete; | Time float 5; Image sprite -; |"},
        {"ShowTVStoryTimeUnit", "In; | OnComplete; | Active bool true; |"},
    };
    for (const auto& [type, ports] : table) EXPECT_EQ(Ports(type), ports) << type;
}

// The graph has two Start units. One enters the setup, whose completion arrives in a later step;
// the other goes straight to Continue, so the transition hears Continue before Start.
TEST_F(StoryUnitsTest, SetupTransitionDelayEndChainRunsHeadless) {
    auto* transitions = GameObject::Create("Transitions")->AddComponent<SceneTransitionManager>();
    ASSERT_EQ(SceneTransitionManager::Instance.get(), transitions);
    FlowMachine* machine = Run(R"({
        "units": [{"id": "start", "type": "Start"},
                  {"id": "setup", "type": "SetupAnimalUnit"},
                  {"id": "cover", "type": "TransitionStoryTimeUnit"},
                  {"id": "ready", "type": "Start"},
                  {"id": "behind", "type": "Test.Trace", "values": {"Text": "house rearranged"}},
                  {"id": "delay", "type": "DelayStoryTimeAction", "values": {"Time": 0}},
                  {"id": "end", "type": "EndStoryTimeUnit"},
                  {"id": "after", "type": "Test.Trace", "values": {"Text": "after the end"}}],
        "control": [{"from": "start", "output": "trigger", "to": "setup", "input": "In"},
                    {"from": "setup", "output": "OnComplete", "to": "cover", "input": "Start"},
                    {"from": "cover", "output": "OnBlack", "to": "behind", "input": "In"},
                    {"from": "ready", "output": "trigger", "to": "cover", "input": "Continue"},
                    {"from": "cover", "output": "OnComplete", "to": "delay", "input": "In"},
                    {"from": "delay", "output": "OnComplete", "to": "end", "input": "In"},
                    {"from": "end", "output": "OnComplete", "to": "after", "input": "In"}]})");
    ASSERT_TRUE(machine);
    // The machine dies with its object when the story ends, so the test watches a Ref, which reads
    // as null after that, instead of the raw pointer.
    Ref<GameObject> graphObject = machine->gameObject();
    EXPECT_EQ(services->calls, (std::vector<std::string>{"SetupAnimals 0"}));
    ASSERT_TRUE(StepUntil([&] { return !graphObject; }, 600)) << log.Dump();
    EXPECT_EQ(services->calls, (std::vector<std::string>{"SetupAnimals 0", "DelayedInvoke 0", "EndStoryTime"}));
    // "Continue" came before the cover: "OnBlack" waited for the cover; the units after the end
    // still ran in the ending flow.
    EXPECT_EQ(trace, (std::vector<std::string>{"house rearranged", "after the end"}));
    EXPECT_EQ(transitions->State(), TransitionState::AnimateInDone);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(StoryUnitsTest, ADelayOfZeroGoesOnInANewFlowAndNotBeforeTheWait) {
    Run(R"({
        "units": [{"id": "start", "type": "Start"},
                  {"id": "delay", "type": "DelayStoryTimeAction", "values": {"Time": 0}},
                  {"id": "then", "type": "Test.Trace", "values": {"Text": "then"}},
                  {"id": "tv", "type": "ShowTVStoryTimeUnit"},
                  {"id": "tv off", "type": "ShowTVStoryTimeUnit", "values": {"Active": false}},
                  {"id": "instructions", "type": "ShowInstructionsStoryTimeUnit"}],
        "control": [{"from": "start", "output": "trigger", "to": "delay", "input": "In"},
                    {"from": "delay", "output": "OnComplete", "to": "then", "input": "In"},
                    {"from": "then", "output": "OnComplete", "to": "tv", "input": "In"},
                    {"from": "tv", "output": "OnComplete", "to": "tv off", "input": "In"},
                    {"from": "tv off", "output": "OnComplete", "to": "instructions", "input": "In"}]})");
    EXPECT_TRUE(trace.empty()) << "never in the entering flow";
    // Two steps are enough for a delay of 0 to come back. Its flow then passes every remaining
    // unit without another wait; "tv" uses the default true and the instructions the default 5.
    StepFrames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"then"}));
    EXPECT_EQ(services->calls,
              (std::vector<std::string>{"DelayedInvoke 0", "ShowTV on", "ShowTV off", "ShowInstructions 5"}));
}

TEST_F(StoryUnitsTest, WithoutAnOwnerTheUnitsDoNothing) {
    Run(R"({
        "units": [{"id": "start", "type": "Start"},
                  {"id": "tv", "type": "ShowTVStoryTimeUnit"},
                  {"id": "join", "type": "WaitUntilUnit"},
                  {"id": "joined", "type": "Test.Trace", "values": {"Text": "joined"}}],
        "control": [{"from": "start", "output": "trigger", "to": "tv", "input": "In"}]})",
        false);
    ASSERT_TRUE(ownerless);
    // The services record a ShowTV call first thing, so an empty list shows that the unit stopped
    // before reaching them.
    EXPECT_TRUE(services->calls.empty());
    // The join does not check the owner.
    auto* join = dynamic_cast<WaitUntilUnit*>(ownerless->FindUnit("join"));
    ownerless->StartFlow(nullptr);
    Flow flow(ownerless);
    // Second arrives first here and gets nullptr, which stops its flow; First then completes the
    // pair and gets Output. The order of the two inputs does not matter.
    EXPECT_EQ(join->EnterSecond(flow), nullptr);
    EXPECT_EQ(join->EnterFirst(flow), join->Output);
}

TEST_F(StoryUnitsTest, TheJoinGoesOnOnceInTheFlowThatArrivesSecond) {
    FlowMachine* machine = Run(R"({"units": [{"id": "join", "type": "WaitUntilUnit"}]})");
    auto* join = dynamic_cast<WaitUntilUnit*>(machine->graph()->FindUnit("join"));
    Flow flow(machine->graph()->shared_from_this());
    // first picks the input to enter, and fires says whether Output is expected. First, First,
    // Second fires on the third entry; First, Second fires again; then Second, First fires too, so
    // either input may be the later one.
    struct Step {
        bool first;
        bool fires;
    };
    // First twice counts once; after firing, a new First waits for a new Second.
    for (Step s : {Step{true, false}, Step{true, false}, Step{false, true}, Step{true, false}, Step{false, true},
                   Step{false, false}, Step{true, true}}) {
        const ControlOutput* out = s.first ? join->EnterFirst(flow) : join->EnterSecond(flow);
        EXPECT_EQ(out == join->Output, s.fires);
    }
}

TEST_F(StoryUnitsTest, ProgressReachedFiresOnceWhenConnectedBeforeTheCompletion) {
    struct Case {
        const char* required;
        bool connected;
        std::vector<float> reports;
        std::vector<std::string> expected;
    };
    // With 1 required, 0.5 is too little, 1.02 passes it and the following 1.0 adds no second
    // "reached". With 2 no report gets there, and completion does not make up for it. With 0 the
    // first report is already enough.
    const Case cases[] = {
        {"1", true, {0.5f, 1.02f, 1.0f}, {"reached", "complete"}},
        {"1", false, {0.5f, 1.02f, 1.0f}, {"complete"}},
        {"2", true, {0.5f, 1.02f, 1.0f}, {"complete"}},
        {"0", true, {0.1f, 0.5f, 1.0f}, {"reached", "complete"}},
    };
    for (const Case& c : cases) {
        trace.clear();
        // The text starts with a comma because it follows the last connection in the list; left
        // empty, the JSON stays valid.
        std::string reached = c.connected ? R"(, {"from": "p", "output": "OnProgressReached", "to": "r", "input": "In"})" : "";
        FlowMachine* machine = Run(std::string(R"({"units": [{"id": "start", "type": "Start"},
                {"id": "p", "type": "Test.Progress", "values": {"ProgressRequired": )") + c.required + R"(}},
                {"id": "r", "type": "Test.Trace", "values": {"Text": "reached"}},
                {"id": "c", "type": "Test.Trace", "values": {"Text": "complete"}}],
            "control": [{"from": "start", "output": "trigger", "to": "p", "input": "In"},
                        {"from": "p", "output": "OnComplete", "to": "c", "input": "In"})" + reached + "]}");
        ASSERT_TRUE(machine);
        // The cast reaches the very unit the running graph uses. Nothing is stepped before the
        // comparison, so the connected traces have to run inside OnProgress and OnActionComplete
        // themselves.
        auto* unit = dynamic_cast<ManualProgressUnit*>(machine->graph()->FindUnit("p"));
        for (float report : c.reports) unit->OnProgress(report);
        unit->OnActionComplete();
        EXPECT_EQ(trace, c.expected) << c.required << (c.connected ? " connected" : "");
    }
}

// The pending callback belongs to the services object, which outlives the graph. It still comes
// due after 0.5 seconds, within the second that is stepped, and has to notice that its graph is
// gone.
TEST_F(StoryUnitsTest, ACallbackAfterTheStoryGraphIsGoneDoesNothing) {
    FlowMachine* machine = Run(R"({
        "units": [{"id": "start", "type": "Start"},
                  {"id": "delay", "type": "DelayStoryTimeAction", "values": {"Time": 0.5}},
                  {"id": "then", "type": "Test.Trace", "values": {"Text": "then"}}],
        "control": [{"from": "start", "output": "trigger", "to": "delay", "input": "In"},
                    {"from": "delay", "output": "OnComplete", "to": "then", "input": "In"}]})");
    DestroyImmediate(machine->gameObject());
    StepSeconds(1);
    EXPECT_TRUE(trace.empty());
}

TEST_F(StoryUnitsTest, ATransitionStartedDuringACoverWaitsForItInsteadOfStartingAnother) {
    auto* transitions = GameObject::Create("Transitions")->AddComponent<SceneTransitionManager>();
    // The listener is attached before the first cover begins, so that cover makes the count 1; one
    // more started by the story would make it 2.
    int covers = 0;
    transitions->OnSceneTransitionStateChanged.Add([&](TransitionState s) {
        if (s == TransitionState::AnimateOutStart) ++covers;
    });
    // This cover is started outside any story, so the transition unit meets one that is already
    // under way when the graph starts.
    transitions->AnimateTransition(true, nullptr);
    ASSERT_EQ(transitions->State(), TransitionState::AnimateOutStart);
    Run(R"({
        "units": [{"id": "start", "type": "Start"}, {"id": "cover", "type": "TransitionStoryTimeUnit"},
                  {"id": "ready", "type": "Start"},
                  {"id": "black", "type": "Test.Trace", "values": {"Text": "black"}},
                  {"id": "done", "type": "Test.Trace", "values": {"Text": "done"}}],
        "control": [{"from": "start", "output": "trigger", "to": "cover", "input": "Start"},
                    {"from": "ready", "output": "trigger", "to": "cover", "input": "Continue"},
                    {"from": "cover", "output": "OnBlack", "to": "black", "input": "In"},
                    {"from": "cover", "output": "OnComplete", "to": "done", "input": "In"}]})");
    EXPECT_TRUE(trace.empty());
    ASSERT_TRUE(StepUntil([] { return trace.size() == 2; }, 600)) << log.Dump();
    EXPECT_EQ(trace, (std::vector<std::string>{"black", "done"}));
    EXPECT_EQ(covers, 1);
}
