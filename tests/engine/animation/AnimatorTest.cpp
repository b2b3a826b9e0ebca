/*
 * Drives animation state graphs written as JSON and checks which state they reach and which clip
 * events they fire. A test hands its graph to the animator, sets parameters and steps a private
 * engine; the events come back to a receiver on the same object, which records them with their
 * frame's time and can change parameters while the graph is being advanced. Other tests cover use
 * without a graph, rejected graphs, loading by resource path and routines that wait on states. The
 * recorded frame times let a test check when an event fired, not just that it did.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/AnimationEventRegistry.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// Receives animation events by name and logs them with the frame's end time and length.
class EventReceiver : public Behaviour {
public:
    // The end time and length together give the span of the frame that fired the event: an end of
    // 0.6 and a length of 0.1 mean the frame from 0.5 to 0.6.
    struct Call {
        std::string method;
        double frameTime;
        float frameDelta;
    };
    void BounceStartEvent() { Record("BounceStartEvent"); }
    void BounceLandingEvent() { Record("BounceLandingEvent"); }
    void AnimationEndEvent() { Record("AnimationEndEvent"); }
    void PlaySwingAnimation() { Record("PlaySwingAnimation"); }
    void OnAnimationLoopComplete() { Record("OnAnimationLoopComplete"); }

    std::vector<std::string> Methods() const {
        std::vector<std::string> names;
        for (const Call& c : calls) names.push_back(c.method);
        return names;
    }
    int Count(const std::string& method) const {
        int n = 0;
        for (const Call& c : calls) n += c.method == method ? 1 : 0;
        return n;
    }

    std::vector<Call> calls;
    // Optional hook run after a call is recorded. It runs inside the animator's event dispatch, so
    // a parameter it sets is in place before the graph goes on.
    std::function<void(const std::string&)> onEvent;

private:
    void Record(const std::string& method) {
        calls.push_back({method, Time::time(), Time::deltaTime()});
        if (onEvent) onEvent(method);
    }
};

// Runs during static initialisation. The chain stops at the first registration that returns false,
// and the names after it would then stay unregistered.
const bool registered = AnimationEventRegistry::Register<EventReceiver>("BounceStartEvent",
                                                                        &EventReceiver::BounceStartEvent) &&
                        AnimationEventRegistry::Register<EventReceiver>("BounceLandingEvent",
                                                                        &EventReceiver::BounceLandingEvent) &&
                        AnimationEventRegistry::Register<EventReceiver>("AnimationEndEvent",
                                                                        &EventReceiver::AnimationEndEvent) &&
                        AnimationEventRegistry::Register<EventReceiver>("PlaySwingAnimation",
                                                                        &EventReceiver::PlaySwingAnimation) &&
                        AnimationEventRegistry::Register<EventReceiver>("OnAnimationLoopComplete",
                                                                        &EventReceiver::OnAnimationLoopComplete);

// A tap bounce that returns to idle, and a swing loop.
const char* kBedGraph = R"({
  "parameters": [{"name": "Click", "type": "trigger"}, {"name": "Swinging", "type": "bool"}],
  "states": [
    {"name": "Idle", "length": 1.0, "loop": true},
    {"name": "Bounce", "length": 0.5, "events": [
      {"time": 0.0, "function": "BounceStartEvent"},
      {"time": 0.25, "function": "BounceLandingEvent"},
      {"time": 0.5, "function": "AnimationEndEvent"}]},
    {"name": "Swing", "length": 0.4, "loop": true, "events": [
      {"time": 0.1, "function": "PlaySwingAnimation"},
      {"time": 0.4, "function": "OnAnimationLoopComplete"}]}
  ],
  "transitions": [
    {"from": "Idle", "to": "Bounce", "conditions": [{"parameter": "Click"}]},
    {"from": "Bounce", "to": "Idle", "exitTime": 1.0, "conditions": [{"parameter": "Swinging", "equals": false}]},
    {"from": "Bounce", "to": "Swing", "exitTime": 1.0, "conditions": [{"parameter": "Swinging", "equals": true}]}
  ]
})";

class AnimatorTest : public ::testing::Test {
protected:
    // Members are initialised in this order: the engine has to exist before the object, and the
    // object before its components.
    Engine engine;
    GameObject* object = GameObject::Create("bed");
    EventReceiver* receiver = object->AddComponent<EventReceiver>();
    Animator* animator = object->AddComponent<Animator>();

    // Parses the graph and gives it to the fixture's animator, replacing an earlier one. A test
    // may call it repeatedly to start over with a new graph.
    void Use(const char* json) {
        auto graph = AnimatorController::Parse(json, "test graph");
        ASSERT_NE(graph, nullptr);
        animator->SetController(graph);
    }
    void StepSeconds(double seconds, float dt) {
        // Rounds to the nearest frame count. 0.3 divided by 0.1f is slightly below 3, so plain
        // truncation would run two frames instead of three.
        int frames = static_cast<int>(seconds / dt + 0.5);
        for (int i = 0; i < frames; ++i) engine.Step(dt);
    }
};

// A trigger is a flag that stays set until a transition uses it up, so setting it twice before a
// step is the same as setting it once.
TEST_F(AnimatorTest, TriggerIsConsumedByOneTransitionAndLatchesUntilThen) {
    Use(kBedGraph);
    animator->SetTrigger("Click");
    animator->SetTrigger("Click");  // setting twice still makes one bounce
    engine.Step(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Bounce");
    EXPECT_FALSE(animator->GetBool("Click"));

    // Set during the bounce, no transition tests it until the bounce is over: it waits.
    animator->SetTrigger("Click");
    // The first bounce has already run 0.1 of its 0.5 seconds, so it ends within these five
    // frames. The graph passes through Idle, where the waiting trigger starts the second bounce.
    StepSeconds(0.5, 0.1f);
    EXPECT_EQ(animator->currentStateName(), "Bounce");
    EXPECT_EQ(receiver->Count("BounceStartEvent"), 2);
    EXPECT_FALSE(animator->GetBool("Click"));

    StepSeconds(2.0, 0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // Two bounces have finished and no third has begun, which shows that the second trigger was
    // used up too.
    EXPECT_EQ(receiver->Count("AnimationEndEvent"), 2);
    EXPECT_EQ(receiver->Count("BounceStartEvent"), 2);

    animator->SetTrigger("Click");
    animator->ResetTrigger("Click");
    // The reset came before a step could test the trigger, so Idle is not left.
    engine.Step(0.1f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

// Plays the same 2.15 seconds cut into frames in several ways and expects the same events in the
// same order from each. A long frame may have to cross several events, or a state change and an
// event, in one step.
TEST_F(AnimatorTest, ClipEventsFireInTheFrameThatReachesThemUnderAnyFrameSplit) {
    Use(kBedGraph);
    struct Expected {
        const char* method;
        double time;
    };
    // Bounce from 0 to 0.5, then swing loops of 0.4 from 0.5.
    const std::vector<Expected> expected = {
        {"BounceStartEvent", 0.0},    {"BounceLandingEvent", 0.25},      {"AnimationEndEvent", 0.5},
        {"PlaySwingAnimation", 0.6},  {"OnAnimationLoopComplete", 0.9},  {"PlaySwingAnimation", 1.0},
        {"OnAnimationLoopComplete", 1.3}, {"PlaySwingAnimation", 1.4},   {"OnAnimationLoopComplete", 1.7},
        {"PlaySwingAnimation", 1.8},  {"OnAnimationLoopComplete", 2.1},
    };
    // Ends 0.05 after the last expected event at 2.1 and 0.05 before the next one would fall at
    // 2.2, so small rounding errors in the summed frames cannot add or lose an event.
    const double total = 2.15;
    const std::vector<std::vector<float>> splits = [&] {
        std::vector<std::vector<float>> rows;
        for (int frames : {7, 13, 43, 129, 1000})
            rows.push_back(std::vector<float>(frames, static_cast<float>(total / frames)));
        std::vector<float> uneven;
        // Mixes frames longer than half a bounce with ones far shorter than the gaps between
        // events.
        const float pattern[] = {0.31f, 0.002f, 0.047f, 0.1f, 0.0005f};
        for (double sum = 0; sum < total - 1e-6;) {
            // The last frame is cut to what remains, so the frames add up to the total. The small
            // margin in the loop condition keeps a rounding remainder from becoming an extra
            // frame.
            float dt = static_cast<float>(std::min<double>(pattern[uneven.size() % 5], total - sum));
            uneven.push_back(dt);
            sum += dt;
        }
        rows.push_back(uneven);
        return rows;
    }();

    for (const auto& split : splits) {
        SCOPED_TRACE("frames: " + std::to_string(split.size()));
        receiver->calls.clear();
        animator->SetBool("Swinging", true);
        animator->Play("Bounce");
        // Engine time keeps running from one split to the next, so event times are measured from
        // here.
        double start = Time::time();
        for (float dt : split) engine.Step(dt);

        ASSERT_EQ(receiver->calls.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            const auto& call = receiver->calls[i];
            SCOPED_TRACE(call.method);
            EXPECT_EQ(call.method, expected[i].method);
            // The frame must contain the expected time: after its start and no later than its end.
            // With seven frames of about 0.307, the landing at 0.25 belongs to the first frame,
            // which spans 0 to 0.307. The tolerance absorbs float error and also admits the event
            // at time 0.
            double frameEnd = call.frameTime - start, frameStart = frameEnd - call.frameDelta;
            EXPECT_GT(expected[i].time, frameStart - 1e-5);
            EXPECT_LE(expected[i].time, frameEnd + 1e-5);
        }
        EXPECT_EQ(animator->currentStateName(), "Swing");
        // The bounce takes 0.5, which leaves 1.65 seconds of swinging; 1.65 / 0.4 = 4.125 loops.
        EXPECT_NEAR(animator->normalizedTime(), (total - 0.5) / 0.4, 1e-4);
    }
}

// An event at the very end of a loop must be handled, and the transitions tested again, before the
// event at time 0 of the next loop fires. Otherwise one swing too many would be heard.
TEST_F(AnimatorTest, EventHandlersSteerTheGraphBeforeTheNextLoopStarts) {
    // A stroller: swings while loops remain; each loop's end counts one down.
    Use(R"({
      "parameters": [{"name": "MovementLoops", "type": "int"}],
      "states": [
        {"name": "Idle", "length": 1.0, "loop": true},
        {"name": "Swing", "length": 0.5, "loop": true, "events": [
          {"time": 0.0, "function": "PlaySwingAnimation"},
          {"time": 0.5, "function": "OnAnimationLoopComplete"}]}
      ],
      "transitions": [
        {"from": "Idle", "to": "Swing", "conditions": [{"parameter": "MovementLoops", "greater": 0}]},
        {"from": "Swing", "to": "Idle", "conditions": [{"parameter": "MovementLoops", "less": 1}]}
      ]
    })");
    receiver->onEvent = [this](const std::string& method) {
        if (method == "OnAnimationLoopComplete")
            animator->SetInteger("MovementLoops", animator->GetInteger("MovementLoops") - 1);
    };
    // The loop ends at 0.5, 1.0 and 1.5 seconds of swinging take the count from 3 to 2, 1 and 0.
    // At 0 the "less than 1" condition holds and the graph returns to Idle, well inside the 3
    // seconds stepped.
    animator->SetInteger("MovementLoops", 3);
    StepSeconds(3.0, 0.05f);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_EQ(receiver->Count("OnAnimationLoopComplete"), 3);
    // The loop after the last one never starts.
    EXPECT_EQ(receiver->Count("PlaySwingAnimation"), 3);
}

TEST_F(AnimatorTest, EventWithoutReceiverIsLoggedOnceAndSkipped) {
    testsupport::LogCapture log;
    Use(R"({
      "states": [{"name": "Loop", "length": 0.5, "loop": true, "events": [
        {"time": 0.1, "function": "NoSuchMethod"},
        {"time": 0.5, "function": "OnAnimationLoopComplete"}]}]
    })");
    StepSeconds(1.5, 0.1f);
    // Three loops fit into 1.5 seconds. The event without a method does not hold up the later
    // event of the same clip, and it is reported once instead of three times.
    EXPECT_EQ(receiver->Count("OnAnimationLoopComplete"), 3);
    EXPECT_EQ(log.CountContaining("\"NoSuchMethod\""), 1) << log.Dump();
    EXPECT_TRUE(log.HasContaining("no behaviour of the object registered \"NoSuchMethod\""));

    // A registered method with no receiver on this object is reported the same way.
    GameObject* bare = GameObject::Create("bare");
    // The new object has no EventReceiver, so the method is known to the registry but has nobody
    // to call. The object's name in the expected message separates this report from those about
    // the bed.
    auto* other = bare->AddComponent<Animator>();
    other->SetController(animator->controller());
    StepSeconds(1.5, 0.1f);
    EXPECT_EQ(log.CountContaining("\"OnAnimationLoopComplete\" of state \"Loop\" on 'bare'"), 1) << log.Dump();
}

// Runs each kind of test against a value that must not pass and then one that must. The failing
// values for greater and less are the limits themselves, so both comparisons are strict: 0 is not
// greater than 0, and 0.5 is not less than 0.5.
TEST_F(AnimatorTest, ConditionsCompareParametersByKind) {
    struct Case {
        const char* type;
        const char* test;  // condition JSON after the parameter name
        std::function<void(Animator&)> fail, pass;
    };
    const std::vector<Case> cases = {
        {"bool", R"("equals": true)", [](Animator& a) { a.SetBool("P", false); },
         [](Animator& a) { a.SetBool("P", true); }},
        {"bool", R"("equals": false)", [](Animator& a) { a.SetBool("P", true); },
         [](Animator& a) { a.SetBool("P", false); }},
        {"bool", R"("notEquals": true)", [](Animator& a) { a.SetBool("P", true); },
         [](Animator& a) { a.SetBool("P", false); }},
        {"int", R"("greater": 0)", [](Animator& a) { a.SetInteger("P", 0); },
         [](Animator& a) { a.SetInteger("P", 1); }},
        {"int", R"("less": 0)", [](Animator& a) { a.SetInteger("P", 0); },
         [](Animator& a) { a.SetInteger("P", -1); }},
        {"int", R"("equals": 3)", [](Animator& a) { a.SetInteger("P", 2); },
         [](Animator& a) { a.SetInteger("P", 3); }},
        {"int", R"("notEquals": 3)", [](Animator& a) { a.SetInteger("P", 3); },
         [](Animator& a) { a.SetInteger("P", 4); }},
        {"float", R"("greater": 0.5)", [](Animator& a) { a.SetFloat("P", 0.5f); },
         [](Animator& a) { a.SetFloat("P", 0.51f); }},
        {"float", R"("less": 0.5)", [](Animator& a) { a.SetFloat("P", 0.5f); },
         [](Animator& a) { a.SetFloat("P", 0.49f); }},
        {"float", R"("equals": 0.25)", [](Animator& a) { a.SetFloat("P", 0.5f); },
         [](Animator& a) { a.SetFloat("P", 0.25f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.test);
        // Builds a two-state graph around the condition. The text from the case follows the
        // parameter name, for example {"parameter": "P", "greater": 0}.
        std::string json = std::string(R"({"parameters": [{"name": "P", "type": ")") + c.type +
                           R"("}], "states": [{"name": "A", "length": 1, "loop": true}, {"name": "B", "length": 1}],
                           "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "P", )" +
                           c.test + "}]}]}";
        Use(json.c_str());
        // Set before the first step, because a parameter's starting value may already satisfy the
        // condition: a bool tested for false would leave A at once.
        c.fail(*animator);
        engine.Step(0.1f);
        EXPECT_EQ(animator->currentStateName(), "A");
        c.pass(*animator);
        engine.Step(0.1f);
        EXPECT_EQ(animator->currentStateName(), "B");
    }
}

// A transition without "from" can be taken from whatever state is current. Explode stays true
// here, so if the target itself could take it, Pop would restart again and again and its event at
// time 0 would be counted more than once.
TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateButItsTarget) {
    Use(R"({
      "parameters": [{"name": "Explode", "type": "bool"}],
      "states": [{"name": "Float", "length": 1, "loop": true},
                 {"name": "Pop", "length": 0.2, "events": [{"time": 0.0, "function": "BounceStartEvent"}]}],
      "transitions": [{"to": "Pop", "conditions": [{"parameter": "Explode", "equals": true}]}]
    })");
    animator->SetBool("Explode", true);
    StepSeconds(1.0, 0.1f);
    EXPECT_EQ(animator->currentStateName(), "Pop");
    EXPECT_EQ(receiver->Count("BounceStartEvent"), 1);
}

TEST_F(AnimatorTest, DisablingResetsParametersAndStateUnlessKept) {
    Use(kBedGraph);
    animator->SetBool("Swinging", true);
    animator->Play("Swing");
    // By default, switching the object off and on returns the graph to its first state and clears
    // the parameters.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_FALSE(animator->GetBool("Swinging"));
    EXPECT_EQ(animator->currentStateName(), "Idle");

    animator->SetKeepAnimatorControllerStateOnDisable(true);
    animator->SetBool("Swinging", true);
    animator->Play("Swing");
    // One frame of 0.1 in the 0.4 second swing gives the 0.25 checked at the end. The step taken
    // while the object is inactive must not add to it.
    engine.Step(0.1f);
    object->SetActive(false);
    animator->SetTrigger("Click");  // set while inactive: kept for when it wakes
    engine.Step(0.1f);
    object->SetActive(true);
    EXPECT_TRUE(animator->GetBool("Swinging"));
    // Swing has no outgoing transition, so nothing could have used up the trigger.
    EXPECT_TRUE(animator->GetBool("Click"));
    EXPECT_EQ(animator->currentStateName(), "Swing");
    EXPECT_NEAR(animator->normalizedTime(), 0.25, 1e-5);  // did not advance while inactive
}

// An animator with no graph still stores what it is given and gives it back, without logging, so
// calling code can set parameters before or without a graph.
TEST_F(AnimatorTest, WithoutGraphParametersAreOnlyRecorded) {
    testsupport::LogCapture log;
    animator->SetBool("Show", true);
    animator->SetInteger("MovementLoops", 2);
    animator->SetFloat("Blend", 0.75f);
    animator->SetTrigger("JumpOn");
    engine.Step(0.1f);
    EXPECT_TRUE(animator->GetBool("Show"));
    EXPECT_EQ(animator->GetInteger("MovementLoops"), 2);
    EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 0.75f);
    EXPECT_TRUE(animator->GetBool("JumpOn"));  // nothing consumes it
    EXPECT_EQ(animator->currentStateName(), "");
    EXPECT_TRUE(log.entries().empty()) << log.Dump();

    // The first use fixes a name's kind; a mismatch is reported once and changes nothing.
    animator->SetInteger("Show", 5);
    animator->SetInteger("Show", 6);
    // Show was first set as a bool, so both integer writes are refused and its value stays true.
    EXPECT_TRUE(animator->GetBool("Show"));
    EXPECT_EQ(log.CountContaining("parameter \"Show\" is of type bool, not int"), 1) << log.Dump();

    animator->Play("Idle");
    EXPECT_TRUE(log.HasContaining("cannot play \"Idle\": it has no state graph"));
}

TEST_F(AnimatorTest, GraphRejectsUnknownParametersAndStates) {
    testsupport::LogCapture log;
    Use(kBedGraph);
    animator->SetBool("Open", true);
    animator->SetBool("Open", true);
    EXPECT_FALSE(animator->GetBool("Open"));
    // With a graph, its declared parameters are the ones accepted. The unknown name is not
    // recorded, and two writes and a read produce one message.
    EXPECT_EQ(log.CountContaining("no parameter \"Open\" in its graph \"test graph\""), 1) << log.Dump();
    animator->Play("Fly");
    EXPECT_TRUE(log.HasContaining("cannot play \"Fly\": graph \"test graph\" has no such state"));
    // A request for an unknown state leaves the current one in place.
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

// Parsing must return null and log both the reason and the source name, so that a faulty graph can
// be found from the log.
TEST(AnimatorController, BadGraphsAreRejectedWithTheirReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // The cases leave out or break one thing at a time. The transition to the undeclared state B
    // carries an exit time, for instance, so that it is not rejected for lacking a condition
    // instead.
    const std::vector<Case> cases = {
        {"[1, 2]", "must be a JSON object"},
        {R"({"states": []})", "non-empty \"states\""},
        {R"({"states": [{"name": "A"}]})", "numeric \"length\""},
        {R"({"states": [{"name": "A", "length": 0, "loop": true}]})", "looping clip needs a positive length"},
        {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 2, "function": "F"}]}]})",
         "lies outside the clip"},
        {R"({"states": [{"name": "A", "length": 1}, {"name": "A", "length": 2}]})", "state \"A\" is declared twice"},
        {R"({"parameters": [{"name": "P", "type": "colour"}], "states": [{"name": "A", "length": 1}]})",
         "unknown type \"colour\""},
        {R"({"states": [{"name": "A", "length": 1}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
         "unknown state \"B\""},
        {R"({"states": [{"name": "A", "length": 1}], "transitions": [{"from": "A", "to": "A"}]})",
         "needs conditions or an exit time"},
        {R"({"states": [{"name": "A", "length": 1}],
             "transitions": [{"to": "A", "conditions": [{"parameter": "Q", "equals": true}]}]})",
         "unknown parameter \"Q\""},
        {R"({"parameters": [{"name": "B", "type": "bool"}], "states": [{"name": "A", "length": 1}],
             "transitions": [{"to": "A", "conditions": [{"parameter": "B", "greater": 0}]}]})",
         "a bool is tested with equals or notEquals"},
        {R"({"parameters": [{"name": "T", "type": "trigger"}], "states": [{"name": "A", "length": 1}],
             "transitions": [{"to": "A", "conditions": [{"parameter": "T", "equals": true}]}]})",
         "a trigger takes no test"},
        {"{not json", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh capture for each case keeps a message from an earlier graph from satisfying this
        // one's checks.
        testsupport::LogCapture log;
        EXPECT_EQ(AnimatorController::Parse(c.json, "content/bad.json"), nullptr);
        EXPECT_TRUE(log.HasContaining(c.reason)) << log.Dump();
        EXPECT_TRUE(log.HasContaining("\"content/bad.json\"")) << log.Dump();
    }
}

TEST(AnimatorController, LoadsFromAResourcePath) {
    testsupport::LogCapture log;
    const char* json = R"({"states": [{"name": "Shut", "length": 1}]})";
    // The text is registered under the same path that Load is given, and that path also becomes
    // the graph's source name.
    Resources::Register<TextAsset>("Animators/Lid", std::make_shared<TextAsset>(TextAsset{"Animators/Lid", json}));
    auto graph = AnimatorController::Load("Animators/Lid");
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->states().at(0).name, "Shut");
    EXPECT_EQ(graph->source(), "Animators/Lid");
    EXPECT_EQ(AnimatorController::Load("Animators/None"), nullptr);
    EXPECT_TRUE(log.Has("Animator controller \"Animators/None\": no graph or JSON text at this resource path"))
        << log.Dump();
    // Resources are shared by the process, so the registered text is removed for the tests that
    // follow.
    Resources::Clear();
}

}  // namespace

namespace {
// Waits for three things in turn and notes the time of each in tenths of a second, rounded, so
// that 0.5 is logged as 5. The log is a reference and must outlive the routine.
Routine AwaitBounce(Ref<Animator> animator, std::vector<std::string>& log) {
    WaitUntil inBounce = WaitForState(animator, "Bounce");
    co_await std::move(inBounce);
    log.push_back("in Bounce at " + std::to_string(static_cast<int>(Time::time() * 10 + 0.5)));
    WaitUntil bounceEnd = WaitForStateEnd(animator, "Bounce");
    co_await std::move(bounceEnd);
    log.push_back("Bounce ended at " + std::to_string(static_cast<int>(Time::time() * 10 + 0.5)));
    WaitUntil idleExit = WaitForStateExit(animator, "Idle");
    co_await std::move(idleExit);
    log.push_back("left Idle at " + std::to_string(static_cast<int>(Time::time() * 10 + 0.5)));
}
}  // namespace

TEST_F(AnimatorTest, RoutinesWaitForAStateItsEndAndItsExit) {
    Use(kBedGraph);
    std::vector<std::string> log;
    receiver->StartRoutine(AwaitBounce(animator, log));
    StepSeconds(0.3, 0.1f);
    EXPECT_TRUE(log.empty());
    // Routines resume before animation advances, so they see a change in the next frame.
    animator->SetTrigger("Click");
    // The trigger is set at 0.3, and the frame ending at 0.4 enters Bounce, which the routine sees
    // at 0.5. Bounce uses that whole frame, so its 0.5 seconds are over at 0.8, and the routine
    // sees this at 0.9.
    StepSeconds(1.0, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"in Bounce at 5", "Bounce ended at 9"}));
    animator->SetTrigger("Click");
    // The trigger is set at 1.3. The frame ending at 1.4 leaves Idle, and the routine resumes in
    // the next one, at 1.5.
    StepSeconds(0.2, 0.1f);
    EXPECT_EQ(log.back(), "left Idle at 15");
}

// A wait on an animator that is gone must finish instead of holding its routine for good.
TEST_F(AnimatorTest, StateWaitsResumeWhenTheAnimatorIsDestroyed) {
    Use(kBedGraph);
    std::vector<std::string> log;
    GameObject* waiter = GameObject::Create("waiter");
    // The routine runs on a second object, because destroying the bed takes the fixture's own
    // receiver with it.
    auto* host = waiter->AddComponent<EventReceiver>();
    host->StartRoutine(AwaitBounce(animator, log));
    DestroyImmediate(object);
    StepSeconds(0.3, 0.1f);
    // No trigger was set and no bounce took place, so the three entries come from the waits giving
    // up one after another.
    EXPECT_EQ(log.size(), 3u);
}
