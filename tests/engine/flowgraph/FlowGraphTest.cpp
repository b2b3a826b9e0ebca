/*
 * Builds small flow graphs from JSON text and follows them through a shared trace. Control
 * connections decide which unit runs next: a unit's input handler returns the output to follow, or
 * null to end the flow. Value connections are read on demand, either from what a unit set earlier
 * in the same flow or from a getter computed at that moment. A waiting unit keeps a handle to its
 * graph and later starts a new flow from its output. The rest covers variables, events, activation
 * through a machine, refused graphs and the limit on nested flows.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Engine.h"
#include "engine/flowgraph/Flow.h"
#include "engine/flowgraph/FlowBuiltInUnits.h"
#include "engine/flowgraph/FlowGraph.h"
#include "engine/flowgraph/FlowGraphAsset.h"
#include "engine/flowgraph/FlowMachine.h"
#include "engine/flowgraph/FlowValueTypes.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// Filled by the test units in the order they run; the fixture empties it before each test.
std::vector<std::string> trace;

/// Writes its "Text" (or the value fed to it) to the trace and goes on at once.
class RecordUnit : public FlowUnit {
public:
    void Definition() override {
        // The handler uses out and text, which are assigned further down. That works because it
        // runs only when a flow enters, long after Definition has finished.
        ControlInputPort("In", [this](Flow& flow) -> const ControlOutput* {
            FlowValue v = flow.GetValue(text);
            // Shows an empty value as a visible word, so the trace tells it apart from an empty
            // string.
            trace.push_back(v.IsEmpty() ? "<empty>" : v.AsString());
            return out;
        });
        out = ControlOutputPort("Out");
        text = ValueInputPort("Text", "string", FlowValue("default"));
    }
    ControlOutput* out = nullptr;
    ValueInput* text = nullptr;
};

/// Sets its output "Value" in the entering flow.
class SetUnit : public FlowUnit {
public:
    void Definition() override {
        ControlInputPort("In", [this](Flow& flow) -> const ControlOutput* {
            // The value is stored in the flow, not in the unit, so a later flow through the same
            // graph does not find it.
            flow.SetValue(value, flow.GetValue(text));
            return out;
        });
        out = ControlOutputPort("Out");
        text = ValueInputPort("Text", "string");
        value = ValueOutputPort("Value", "string");
    }
    ControlOutput* out = nullptr;
    ValueInput* text = nullptr;
    ValueOutput* value = nullptr;
};

/// Waits until the test resumes it, then goes on in a new flow.
class WaitUnit : public FlowUnit {
public:
    void Definition() override {
        ControlInputPort("In", [this](Flow& flow) -> const ControlOutput* {
            // The handle is all the unit keeps of the flow; returning null ends that flow here.
            handle = flow.graphHandle();
            ++entered;
            // Declares that the unit goes on in a flow of its own. The loader accepts a control
            // loop only if such a unit is part of it.
            return nullptr;
        }, FlowContinuation::Later);
        out = ControlOutputPort("Out");
    }
    // Valid only after a flow has entered the unit, since the handle is set there.
    void Resume() { handle.StartFlow(out); }
    FlowGraphHandle handle;
    ControlOutput* out = nullptr;
    // Counted per unit object, which lets a test show that two graph instances do not share their
    // units.
    int entered = 0;
};

// Fails before it chooses an output, so nothing behind it in its flow can run.
class ThrowUnit : public FlowUnit {
public:
    void Definition() override {
        ControlInputPort("In", [](Flow&) -> const ControlOutput* { throw std::runtime_error("boom"); });
        ControlOutputPort("Out");
    }
};

/// "Sum" = "A" + "B", computed when read.
class SumUnit : public FlowUnit {
public:
    void Definition() override {
        // A has a default of 1 and B has none, so a graph that leaves A alone and sets B to 2.5
        // reads 3.5.
        a = ValueInputPort("A", "float", FlowValue(1.0f));
        b = ValueInputPort("B", "float");
        // This unit has no control ports: no flow passes through it, and the getter runs when a
        // connected input is read.
        ValueOutputPort("Sum", "float", [this](Flow& flow) {
            return FlowValue(flow.GetValue(a).AsFloat() + flow.GetValue(b).AsFloat());
        });
    }
    ValueInput* a = nullptr;
    ValueInput* b = nullptr;
};

// Turns the number into text when read, so a chain of two getters can feed a text input.
class ToTextUnit : public FlowUnit {
public:
    void Definition() override {
        number = ValueInputPort("Number", "float");
        ValueOutputPort("Text", "string", [this](Flow& flow) {
            char buffer[32];
            auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, flow.GetValue(number).AsFloat());
            // to_chars writes the shortest form that reads back as the same float and adds no
            // terminating zero, so the string is built from the range up to end.
            return FlowValue(std::string(buffer, end));
        });
    }
    ValueInput* number = nullptr;
};

/// A waiting unit whose service calls back before it returns (a missing clip, a zero move).
class CallsBackAtOnceUnit : public FlowUnit {
public:
    void Definition() override {
        ControlInputPort("In", [this](Flow& flow) -> const ControlOutput* {
            trace.push_back("again");
            // Starts the next flow from inside the handler, so wired back to itself this unit
            // nests one flow deeper at each entry instead of returning first.
            flow.graphHandle().StartFlow(out);
            return nullptr;
        }, FlowContinuation::Later);
        out = ControlOutputPort("Out");
    }
    ControlOutput* out = nullptr;
};

// The variable exists for its initialiser, which registers the unit types once before the first
// test runs. The graphs below name their units by these strings, and a type that is not registered
// makes the load fail.
const bool registered = [] {
    FlowUnitTypes().Register<CallsBackAtOnceUnit>("Test.AtOnce");
    FlowUnitTypes().Register<RecordUnit>("Test.Record");
    FlowUnitTypes().Register<SetUnit>("Test.Set");
    FlowUnitTypes().Register<WaitUnit>("Test.Wait");
    FlowUnitTypes().Register<ThrowUnit>("Test.Throw");
    FlowUnitTypes().Register<SumUnit>("Test.Sum");
    FlowUnitTypes().Register<ToTextUnit>("Test.ToText");
    // Lets variables and lists in the graphs declare this object type.
    FlowValueTypes::RegisterObject("Test.Object");
    return true;
}();

class FlowGraphTest : public testsupport::EngineTest {
protected:
    // The trace is a global, so entries of an earlier test would otherwise remain.
    FlowGraphTest() { trace.clear(); }

    std::shared_ptr<FlowGraph> Make(const std::string& text, GameObject* owner = nullptr) {
        // Kept in the fixture so that a test can make a second instance from the same asset.
        asset = FlowGraphAsset::FromText("Story Flows/Test", text);
        EXPECT_TRUE(asset) << log.Dump();
        // A text that does not load gives null after the log has been reported, so the tests
        // assert the result before using it.
        return asset ? FlowGraph::Instantiate(asset->graph, owner) : nullptr;
    }
    std::shared_ptr<FlowGraphAsset> asset;
};

}  // namespace

TEST_F(FlowGraphTest, FlowsRunToTheirFirstWaitAndGoOnFromTheHandle) {
    auto graph = Make(R"({
        "units": [{"id": "start", "type": "Start"},
                  {"id": "a", "type": "Test.Record", "values": {"Text": "a"}},
                  {"id": "wait", "type": "Test.Wait"},
                  {"id": "b", "type": "Test.Record"},
                  {"id": "tail", "type": "Test.Record", "values": {"Text": null}}],
        "control": [{"from": "start", "output": "trigger", "to": "a", "input": "In"},
                    {"from": "a", "output": "Out", "to": "wait", "input": "In"},
                    {"from": "wait", "output": "Out", "to": "b", "input": "In"},
                    {"from": "b", "output": "Out", "to": "tail", "input": "In"}]})");
    ASSERT_TRUE(graph);
    // Runs the flow until the waiting unit ends it, so b and tail have not been reached yet.
    graph->Start();
    EXPECT_EQ(trace, (std::vector<std::string>{"a"}));
    auto* wait = dynamic_cast<WaitUnit*>(graph->FindUnit("wait"));
    // Asks whether an output leads anywhere: the waiting unit's output is wired to b, while
    // nothing follows tail.
    EXPECT_TRUE(graph->HasValidConnection(wait->out));
    EXPECT_FALSE(graph->HasValidConnection(dynamic_cast<RecordUnit*>(graph->FindUnit("tail"))->out));
    // Continues from the waiting unit's output as a callback would, with the graph itself standing
    // still in between.
    wait->Resume();
    // Unconnected: the authored value, else the default; an authored null is the empty value.
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "default", "<empty>"}));

    // Units are per instance: a second instance has its own waiting unit.
    auto other = FlowGraph::Instantiate(asset->graph, nullptr);
    // The new instance has not been started, so its count is 0 although the first instance has
    // already waited once.
    EXPECT_EQ(dynamic_cast<WaitUnit*>(other->FindUnit("wait"))->entered, 0);
    EXPECT_EQ(wait->entered, 1);

    // A handle outlived by its instance starts nothing.
    FlowGraphHandle stale = wait->handle;
    // Drops the only owner, and the units go with the graph. The handle was copied out of the unit
    // beforehand and does not keep the graph alive.
    graph.reset();
    EXPECT_FALSE(stale.IsValid());
    // The handle no longer leads to a graph, so the call returns without looking at the output.
    stale.StartFlow(nullptr);
    EXPECT_EQ(trace.size(), 3u);
}

TEST_F(FlowGraphTest, ValueOutputsAreSeenOnlyLaterInTheFlowThatSetThem) {
    // The output of set feeds two readers, one before the wait and one after it. The last unit
    // reads through a chain of two getters that no control connection touches.
    auto graph = Make(R"({
        "units": [{"id": "start", "type": "Start"},
                  {"id": "set", "type": "Test.Set", "values": {"Text": "set in flow"}},
                  {"id": "show", "type": "Test.Record"},
                  {"id": "wait", "type": "Test.Wait"},
                  {"id": "again", "type": "Test.Record"},
                  {"id": "sum", "type": "Test.Sum", "values": {"B": 2.5}},
                  {"id": "text", "type": "Test.ToText"},
                  {"id": "pulled", "type": "Test.Record"}],
        "control": [{"from": "start", "output": "trigger", "to": "set", "input": "In"},
                    {"from": "set", "output": "Out", "to": "show", "input": "In"},
                    {"from": "show", "output": "Out", "to": "wait", "input": "In"},
                    {"from": "wait", "output": "Out", "to": "again", "input": "In"},
                    {"from": "again", "output": "Out", "to": "pulled", "input": "In"}],
        "value": [{"from": "set", "output": "Value", "to": "show", "input": "Text"},
                  {"from": "set", "output": "Value", "to": "again", "input": "Text"},
                  {"from": "sum", "output": "Sum", "to": "text", "input": "Number"},
                  {"from": "text", "output": "Text", "to": "pulled", "input": "Text"}]})");
    ASSERT_TRUE(graph);
    // Set and show run in the same flow, so show finds the value that was stored just before.
    graph->Start();
    dynamic_cast<WaitUnit*>(graph->FindUnit("wait"))->Resume();
    // The continuation is a new flow: the value set before the wait is not in it.
    EXPECT_EQ(trace, (std::vector<std::string>{"set in flow", "<empty>", "3.5"}));
}

TEST_F(FlowGraphTest, VariablesCustomEventsAndAThrowingUnitEndingOnlyItsFlow) {
    // Two Start units give two separate flows, the first of which runs into the throwing unit. The
    // custom event is a third entry point that Start does not trigger.
    auto graph = Make(R"({
        "variables": [{"name": "Greeting", "type": "string"}, {"name": "Kid", "type": "Test.Object"}],
        "units": [{"id": "start", "type": "Start"},
                  {"id": "boom", "type": "Test.Throw"},
                  {"id": "second start", "type": "Start"},
                  {"id": "hello", "type": "Test.Record"},
                  {"id": "greeting", "type": "GetVariable", "settings": {"name": "Greeting"}},
                  {"id": "skip", "type": "CustomEvent", "settings": {"event": "SkipStoryTime"}},
                  {"id": "skipped", "type": "Test.Record", "values": {"Text": "skipped"}}],
        "control": [{"from": "start", "output": "trigger", "to": "boom", "input": "In"},
                    {"from": "second start", "output": "trigger", "to": "hello", "input": "In"},
                    {"from": "skip", "output": "trigger", "to": "skipped", "input": "In"}],
        "value": [{"from": "greeting", "output": "value", "to": "hello", "input": "Text"}]})");
    ASSERT_TRUE(graph);
    ASSERT_EQ(graph->variables().size(), 2u);
    // The variables keep the order in which the text declares them.
    EXPECT_EQ(graph->variables()[0].name, "Greeting");
    EXPECT_EQ(graph->variables()[1].name, "Kid");
    // Set before Start, because the flow reads the variable as it passes.
    graph->FindVariable("Greeting")->value = FlowValue("hi");
    graph->Start();
    // The second flow ran although the first one ended in an exception, which is logged with the
    // graph, the unit and the input.
    EXPECT_EQ(trace, (std::vector<std::string>{"hi"}));
    EXPECT_TRUE(log.HasContaining("Flow graph 'Story Flows/Test', unit 'boom' (Test.Throw): failed at input \"In\": boom"))
        << log.Dump();
    // No unit listens for this name, so nothing is added to the trace.
    graph->TriggerCustomEvent("SomethingElse");
    graph->TriggerCustomEvent("SkipStoryTime");
    EXPECT_EQ(trace, (std::vector<std::string>{"hi", "skipped"}));
}

TEST_F(FlowGraphTest, AListGathersVariablesInOrderAndDropsGoneObjects) {
    // A count of 3 gives the inputs "0", "1" and "2". Baby is wired to 0 and kid to 2, the reverse
    // of their declaration, so the result shows that the input decides the order; 1 stays
    // unconnected.
    auto graph = Make(R"({
        "variables": [{"name": "Kid", "type": "Test.Object"}, {"name": "Baby", "type": "Test.Object"}],
        "units": [{"id": "kid", "type": "GetVariable", "settings": {"name": "Kid"}},
                  {"id": "baby", "type": "GetVariable", "settings": {"name": "Baby"}},
                  {"id": "list", "type": "MakeList", "settings": {"type": "Test.Object", "count": 3}}],
        "value": [{"from": "baby", "output": "value", "to": "list", "input": "0"},
                  {"from": "kid", "output": "value", "to": "list", "input": "2"}]})");
    ASSERT_TRUE(graph);
    GameObject* kid = GameObject::Create("kid");
    GameObject* baby = GameObject::Create("baby");
    graph->FindVariable("Kid")->value = FlowValue(kid);
    graph->FindVariable("Baby")->value = FlowValue(baby);
    auto* list = dynamic_cast<MakeListUnit*>(graph->FindUnit("list"));
    // A flow made by hand is enough to read a value output, as the getter needs no control flow to
    // have passed.
    Flow flow(graph);
    FlowValue value = list->list->getter(flow);
    // The list itself keeps the gap at index 1, while reading it as objects leaves empty items
    // out.
    EXPECT_EQ(value.AsList().size(), 3u) << "unconnected items are empty values";
    EXPECT_EQ(value.AsObjectList<GameObject>(), (std::vector<GameObject*>{baby, kid}));
    // The variable still refers to the destroyed object; the next read drops it, so users of the
    // list do not meet an object that is gone.
    DestroyImmediate(baby);
    EXPECT_EQ(list->list->getter(flow).AsObjectList<GameObject>(), (std::vector<GameObject*>{kid}));
    // The limit on the item count is checked while loading, so the whole graph is refused.
    EXPECT_EQ(FlowGraphAsset::FromText("Story Flows/Bad", R"({"units": [{"id": "l", "type": "MakeList",
        "settings": {"type": "Test.Object", "count": 1000}}]})"), nullptr);
}

TEST_F(FlowGraphTest, TheMachineStartsItsGraphWhenItsObjectIsActivated) {
    const std::string text = R"({"variables": [{"name": "Greeting", "type": "string"}],
        "units": [{"id": "start", "type": "Start"}, {"id": "hello", "type": "Test.Record"},
                  {"id": "greeting", "type": "GetVariable", "settings": {"name": "Greeting"}}],
        "control": [{"from": "start", "output": "trigger", "to": "hello", "input": "In"}],
        "value": [{"from": "greeting", "output": "value", "to": "hello", "input": "Text"}]})";
    GameObject* object = GameObject::Create("graph");
    // Must come before the component is added, so that the machine is not active until the test
    // has bound the variable.
    object->SetActive(false);
    auto* machine = object->AddComponent<FlowMachine>();
    auto loaded = FlowGraphAsset::FromText("Story Flows/Machine", text);
    // Creates the graph instance at once, even on an inactive object, which leaves time to fill in
    // variables before the start.
    machine->SetAsset(loaded);
    ASSERT_TRUE(machine->graph());
    EXPECT_EQ(machine->graph()->owner(), object);
    machine->graph()->FindVariable("Greeting")->value = FlowValue("bound first");
    EXPECT_TRUE(trace.empty());
    object->SetActive(true);
    // Activation runs the start flow immediately, with the value that was bound beforehand.
    EXPECT_EQ(trace, (std::vector<std::string>{"bound first"}));
    // Going inactive and active again must not run the Start units a second time.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(trace.size(), 1u) << "started once";
}

TEST_F(FlowGraphTest, BadGraphsAreRefusedNamingTheFileAndTheNode) {
    // A graph text and a part of the message that its refusal must log.
    struct Case {
        const char* graph;
        const char* error;
    };
    const std::string start = R"({"id": "start", "type": "Start"})";
    // The mistakes range from unknown types, ids used twice and missing ports to values and
    // connections of the wrong type. The pair a and b that feed each other is refused because
    // neither waits, so a flow would circle in it without end.
    const Case cases[] = {
        {R"({"units": [{"id": "odd", "type": "NoSuchUnit"}]})", "unit 'odd': unknown unit type \"NoSuchUnit\""},
        {R"({"units": [{"id": "a", "type": "Test.Record"}, {"id": "a", "type": "Test.Record"}]})",
         "unit 'a': the id is used twice"},
        {R"({"units": [{"id": "start", "type": "Start"}, {"id": "r", "type": "Test.Record"}],
             "control": [{"from": "start", "output": "trigger", "to": "r", "input": "Enter"}]})",
         "unit 'r': there is no control input \"Enter\""},
        {R"({"units": [{"id": "start", "type": "Start"}, {"id": "r", "type": "Test.Record"}],
             "control": [{"from": "start", "output": "go", "to": "r", "input": "In"}]})",
         "unit 'start': there is no control output \"go\""},
        {R"({"units": [{"id": "r", "type": "Test.Record", "values": {"Txt": "x"}}]})",
         "unit 'r': there is no value input \"Txt\""},
        {R"({"units": [{"id": "r", "type": "Test.Record", "values": {"Text": 3}}]})",
         "unit 'r': the value of \"Text\" is not a string"},
        {R"({"units": [{"id": "sum", "type": "Test.Sum"}, {"id": "r", "type": "Test.Record"}],
             "value": [{"from": "sum", "output": "Sum", "to": "r", "input": "Text"}]})",
         "unit 'r': value input \"Text\" (string) cannot take \"Sum\" of unit 'sum' (float)"},
        {R"({"units": [{"id": "a", "type": "Test.Record"}, {"id": "b", "type": "Test.Record"}],
             "control": [{"from": "a", "output": "Out", "to": "b", "input": "In"},
                         {"from": "b", "output": "Out", "to": "a", "input": "In"}]})",
         "has no waiting unit"},
        {R"({"units": [{"id": "g", "type": "GetVariable", "settings": {"name": "Nobody"}}]})",
         "unit 'g': it reads variable 'Nobody', which is not declared"},
        {R"({"units": [{"id": "r", "type": "Test.Record"}],
             "control": [{"from": "ghost", "output": "Out", "to": "r", "input": "In"}]})",
         "unit 'ghost': a control connection names this unit, which does not exist"},
        {R"({"units": {"id": "r"}})", "\"units\" is not a list"},
        {R"([1, 2])", "the graph is not a JSON object"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so a message left by the case before cannot satisfy the checks.
        log.Clear();
        EXPECT_EQ(FlowGraphAsset::FromText("Story Flows/Bad", c.graph), nullptr) << c.graph;
        EXPECT_TRUE(log.HasContaining(std::string("Flow graph 'Story Flows/Bad'")) && log.HasContaining(c.error))
            << c.graph << "\n" << log.Dump();
        // The closing line comes on top of the detailed message and says that nothing was loaded.
        EXPECT_TRUE(log.Has("Flow graph 'Story Flows/Bad' was not loaded.")) << c.graph;
    }
    // A loop broken by a waiting unit is fine: each pass waits for its own frame.
    EXPECT_TRUE(FlowGraphAsset::FromText("Story Flows/Loop", R"({
        "units": [{"id": "a", "type": "Test.Record"}, {"id": "w", "type": "Test.Wait"}],
        "control": [{"from": "a", "output": "Out", "to": "w", "input": "In"},
                    {"from": "w", "output": "Out", "to": "a", "input": "In"}]})"))
        << log.Dump();
}


TEST_F(FlowGraphTest, ALoopOfCallbacksThatNeverWaitIsCutOffWithAnError) {
    // The unit declares that it continues later, so the loader accepts the loop; that it never
    // really waits shows only while running.
    auto graph = Make(R"({
        "units": [{"id": "start", "type": "Start"}, {"id": "spin", "type": "Test.AtOnce"}],
        "control": [{"from": "start", "output": "trigger", "to": "spin", "input": "In"},
                    {"from": "spin", "output": "Out", "to": "spin", "input": "In"}]})");
    ASSERT_TRUE(graph);
    graph->Start();
    // Each entry adds one line before it starts the next flow inside itself, so the trace length
    // equals the depth at which the graph stops the nesting.
    EXPECT_EQ(trace.size(), static_cast<std::size_t>(FlowGraph::kMaxNestedFlows));
    // The error is logged once, not again by each level as the nested calls return.
    EXPECT_EQ(log.CountContaining("unit 'spin' (Test.AtOnce): too many flows started inside one another"), 1)
        << log.Dump();
    // The graph still works afterwards.
    trace.clear();
    // Reaching the same depth again shows that the nesting count went back to its starting point
    // after the cut-off.
    graph->Start();
    EXPECT_EQ(trace.size(), static_cast<std::size_t>(FlowGraph::kMaxNestedFlows));
}
