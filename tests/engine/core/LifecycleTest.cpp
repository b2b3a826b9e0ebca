/*
 * Pins down when the engine calls component hooks and when objects really go away. Recorder
 * components append their label and the hook's name to one shared list, and the tests step the
 * engine by fixed time slices and compare the list with the expected sequence. Ref handles, which
 * turn false once their target is destroyed, show the moment of removal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

// One list for all recorders, so that the order between different components can be seen. Some
// tests clear it midway to look at the later calls alone.
std::vector<std::string> calls;

// The onUpdate callback runs inside the Update stage, after the line for Update is written. Tests
// use it to destroy objects, add components or throw in the middle of a frame.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string label) : label_(std::move(label)) {}
    void Awake() override { calls.push_back(label_ + ".Awake"); }
    void OnEnable() override { calls.push_back(label_ + ".OnEnable"); }
    void Start() override { calls.push_back(label_ + ".Start"); }
    void Update() override {
        calls.push_back(label_ + ".Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { calls.push_back(label_ + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(label_ + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(label_ + ".OnDestroy"); }
    std::function<void()> onUpdate;

private:
    std::string label_;
};

// Lower values run earlier, so -1 goes before 0 in each frame stage.
class Ordered : public Recorder {
public:
    Ordered(std::string label, int order) : Recorder(std::move(label)), order_(order) {}
    int ExecutionOrder() const override { return order_; }

private:
    int order_;
};

// Overrides one per-frame hook only.
class LateOnly : public Behaviour {
public:
    void LateUpdate() override { calls.push_back("L.LateUpdate"); }
};

// gtest builds a new fixture for each test, so the engine is new each time, but the list is global
// and has to be cleared by hand.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { calls.clear(); }
    Engine engine;
};

}  // namespace

TEST_F(LifecycleTest, HooksRunInOrderAroundTheFirstFrames) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>("a");
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    // Start waits for the first frame and runs once, ahead of the first Update; the second frame
    // adds only Update and LateUpdate.
    engine.Step(0.1f);
    engine.Step(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate",
                                               "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, BatchWakesWholeTreeBeforeAnyHook) {
    // Hooks are held back until EndBatch, so by the time p.Awake runs the child and its component
    // already exist. Waking then goes object by object, parent first.
    engine.BeginBatch();
    GameObject* parent = GameObject::Create("p");
    parent->AddComponent<Recorder>("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(calls.empty());
    engine.EndBatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateTakesEffectAtEndOfFrame) {
    GameObject* victim = GameObject::Create("victim");
    auto* recorder = victim->AddComponent<Recorder>("v");
    Ref<GameObject> ref(victim);
    Ref<Recorder> componentRef(recorder);
    GameObject* killer = GameObject::Create("killer");
    auto* k = killer->AddComponent<Recorder>("k");
    bool aliveDuringFrame = false;
    int routineSteps = 0, delayedCalls = 0;
    // The counter is a parameter and not a capture: a coroutine keeps its parameters in its own
    // frame, while captures live in the lambda object, a temporary that is gone when the routine
    // resumes.
    recorder->StartRoutine([](int& steps) -> Routine {
        while (true) {
            ++steps;
            co_await NextFrame{};
        }
    }(routineSteps));
    // Due after 0.5 s, but the owner is destroyed in the second 0.1 s frame. The ten frames that
    // follow pass the due time, and the call must not run.
    recorder->Invoke("later", 0.5f, [&] { ++delayedCalls; });
    engine.Step(0.1f);
    int stepsBefore = routineSteps;
    // Destroy only schedules the removal: the handle and the transform still work right after it,
    // and both handles are false once Step returns.
    k->onUpdate = [&] {
        Destroy(victim);
        aliveDuringFrame = static_cast<bool>(ref) && victim->transform() != nullptr;
        k->onUpdate = nullptr;
    };
    engine.Step(0.1f);
    EXPECT_TRUE(aliveDuringFrame);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(componentRef);
    int stepsAtDestroy = routineSteps;
    // The routine may or may not get a step in the frame of its destruction, so only a lower bound
    // is checked; what counts is that it never advances afterwards.
    EXPECT_GE(stepsAtDestroy, stepsBefore);
    for (int i = 0; i < 10; ++i) engine.Step(0.1f);
    EXPECT_EQ(routineSteps, stepsAtDestroy);
    EXPECT_EQ(delayedCalls, 0);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "v.OnDisable"), calls.end());
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "v.OnDestroy"), 1);
}

TEST_F(LifecycleTest, DestroyedChildStillCountedUntilSweep) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    Destroy(child);
    EXPECT_EQ(parent->transform()->childCount(), 1);
    engine.Step(0.1f);
    EXPECT_EQ(parent->transform()->childCount(), 0);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsScaledSeconds) {
    GameObject* go = GameObject::Create("coin");
    Ref<GameObject> ref(go);
    Destroy(go, 1.0f);
    // Nine steps make 0.9 s, short of the 1 s delay, and the tenth reaches it.
    for (int i = 0; i < 9; ++i) engine.Step(0.1f);
    EXPECT_TRUE(ref);
    engine.Step(0.1f);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DeactivationStopsRoutinesAndDisables) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>("a");
    int ticks = 0;
    r->StartRoutine([](int& t) -> Routine {
        for (;;) {
            ++t;
            co_await NextFrame{};
        }
    }(ticks));
    engine.Step(0.1f);
    go->SetActive(false);
    int frozen = ticks;
    calls.clear();
    engine.Step(0.1f);
    EXPECT_EQ(ticks, frozen);
    EXPECT_TRUE(calls.empty());
    // Awake belongs to the first activation only, so switching the object on again gives OnEnable
    // alone.
    go->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnEnable"}));
    engine.Step(0.1f);
    EXPECT_EQ(ticks, frozen);  // routines do not come back with the object
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    // Adding a component to an inactive object calls no hook yet; Awake and OnEnable both wait for
    // the activation.
    go->AddComponent<Recorder>("a");
    EXPECT_TRUE(calls.empty());
    go->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyImmediateRemovesAtOnce) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>("a");
    Ref<GameObject> ref(go);
    DestroyImmediate(go);
    EXPECT_FALSE(ref);
    EXPECT_EQ(calls.back(), "a.OnDestroy");
    // No check follows: the step itself shows that a frame can run after the removal.
    engine.Step(0.1f);
}

TEST_F(LifecycleTest, FindByNameTypeAndTag) {
    GameObject* a = GameObject::Create("alpha");
    a->SetTag("Player");
    a->AddComponent<Recorder>("a");
    GameObject* b = GameObject::Create("beta");
    b->AddComponent<Recorder>("b");
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("alpha"), a);
    // The lookup by name skips inactive objects. The lookup by type does too, unless true is
    // passed, which is why it finds 1 and then 2.
    EXPECT_EQ(GameObject::Find("beta"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), a);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(LifecycleTest, TransformHierarchyKeepsWorldPose) {
    GameObject* parent = GameObject::Create("p");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("c");
    child->transform()->SetPosition({12, 4, 0});
    // With true the world position is kept and the local one worked out: (12 - 10) / 2 = 1 on x
    // and 4 / 2 = 2 on y. With false, as for held below, the local numbers stay and the object
    // moves in the world, on x to 5 * 2 + 10 = 20.
    child->transform()->SetParent(parent->transform(), true);
    EXPECT_FLOAT_EQ(child->transform()->position().x, 12);
    EXPECT_FLOAT_EQ(child->transform()->localPosition().x, 1);
    EXPECT_FLOAT_EQ(child->transform()->localPosition().y, 2);
    GameObject* held = GameObject::Create("held");
    held->transform()->SetPosition({5, 5, 5});
    held->transform()->SetParent(parent->transform(), false);
    EXPECT_EQ(held->transform()->localPosition(), Vec3(5, 5, 5));
    EXPECT_EQ(parent->transform()->Find("c"), child->transform());
    // Children are indexed in the order they were attached: c is 0 and held is 1.
    EXPECT_EQ(parent->transform()->GetChild(1), held->transform());
}

TEST_F(LifecycleTest, ThrowingUpdateIsLoggedAndOthersStillRun) {
    testsupport::LogCapture log;
    auto* a = GameObject::Create("a")->AddComponent<Recorder>("a");
    GameObject::Create("b")->AddComponent<Recorder>("b");
    // The callback stays set, so it throws in both frames. Two log entries show that a component
    // is not switched off after its first exception.
    a->onUpdate = [] { throw std::runtime_error("broken toy"); };
    engine.Step(0.1f);
    engine.Step(0.1f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "b.Update"), 2);
    EXPECT_EQ(log.CountContaining("Update: broken toy"), 2) << log.Dump();
}

TEST_F(LifecycleTest, FrameStagesKeepOrderThroughImmediateRemovalAndMidFrameAdditions) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Ordered>("a", 0);
    GameObject::Create("L")->AddComponent<LateOnly>();
    // Created last, but its order of -1 puts it ahead of a in Start, Update and LateUpdate alike.
    auto* b = GameObject::Create("b")->AddComponent<Ordered>("b", -1);
    calls.clear();
    engine.Step(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.Start", "a.Start", "b.Update", "a.Update", "b.LateUpdate",
                                               "a.LateUpdate", "L.LateUpdate"}));
    calls.clear();
    b->onUpdate = [&] {
        DestroyImmediate(a);  // later in this very stage: must be skipped, not called
        GameObject::Create("c")->AddComponent<Ordered>("c", -5);
        b->onUpdate = nullptr;
    };
    engine.Step(0.1f);
    // The hooks of a and c run nested inside b's Update. Although its order of -5 would put it
    // first, c gets no Start, Update or LateUpdate in the frame it was added; those begin with the
    // next one.
    EXPECT_EQ(calls, (std::vector<std::string>{"b.Update", "a.OnDisable", "a.OnDestroy", "c.Awake", "c.OnEnable",
                                               "b.LateUpdate", "L.LateUpdate"}));
    calls.clear();
    engine.Step(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Start", "c.Update", "b.Update", "c.LateUpdate", "b.LateUpdate",
                                               "L.LateUpdate"}));
}
