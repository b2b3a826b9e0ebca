/*
 * Feeds finger frames to a TouchControls hub and checks which controller calls and events come
 * out, in which order, and what the hub still remembers afterwards. The fixture installs a
 * scripted input provider, creates the hub, and lets both the recording controller and the three
 * event handlers append to one shared list, so a single comparison fixes their relative order.
 * Nothing happens until frames are stepped: a script is queued first, then each step lets the hub
 * see the next part of it. Tests clear the list after the set-up steps they do not want to
 * compare. Cases a script cannot express replace the provider with one that hands over ready-made
 * touch frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <limits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"
#include "engine/core/Engine.h"
#include "engine/input/IInputProvider.h"
#include "engine/input/Input.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedInputProvider.h"
#include "foundation/touch/TouchControls.h"

using namespace engine;

namespace {

// Gives the short text used in the call log. The return after the switch covers a value outside
// the five named phases.
const char* PhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

// Writes every call into a shared log, so tests compare the order of controller calls and events.
class RecordingController : public ISceneTouchController {
public:
    // Keeps a reference, not a copy: entries land directly in the caller's vector, which has to
    // outlive this controller.
    explicit RecordingController(std::vector<std::string>& log) : log_(log) {}
    // Optional hook that lets a test act as the game would at touch-down, such as choosing the
    // touch type. It runs after "Begin" is logged, so whatever the hook causes appears later in
    // the list.
    std::function<void(TouchInput&)> onBegin;
    std::vector<TouchPhase> continuePhases;

    void TouchBegin(TouchInput& t) override {
        Write("Begin", t);
        if (onBegin) onBegin(t);
    }
    void TouchContinue(TouchInput& t, TouchPhase phase) override {
        // Phases are also kept as values, so a test can check them by move index without parsing
        // log text.
        continuePhases.push_back(phase);
        log_.push_back("Continue " + std::to_string(t.touch.fingerId) + " " + PhaseName(phase));
    }
    void TouchEnd(TouchInput& t) override { Write("End", t); }
    void TouchCancel(TouchInput& t) override { Write("Cancel", t); }
    void AssignDragObjectToTouch(TouchInput& t, Transform* dragObject) override {
        log_.push_back("Assign " + std::to_string(t.touch.fingerId) + " " + dragObject->name());
    }
    void ChangeTouchToCameraScroll(TouchInput& t) override {
        // Logs the type as it stands during the call, which shows whether the hub changed it
        // before telling the controller.
        log_.push_back("Scroll " + std::to_string(t.touch.fingerId) + " " + ToString(t.type));
    }

private:
    // The inner parentheses matter: they build a std::string first, since two plain character
    // pointers cannot be added.
    void Write(const char* what, TouchInput& t) { log_.push_back(what + (" " + std::to_string(t.touch.fingerId))); }
    std::vector<std::string>& log_;
};

// Raw platform frames, for what a script cannot say (a lost end: a second Began for a finger).
class RawInputProvider : public IInputProvider {
public:
    std::deque<std::vector<Touch>> frames;
    // Each poll consumes one queued entry, so one vector stands for one frame. With the queue
    // empty the frame is left as it came, without touches from here.
    void Poll(InputFrame& frame) override {
        if (frames.empty()) return;
        frame.touches = frames.front();
        frames.pop_front();
    }
};

// The least a finger can drag. The drag callbacks do nothing because the tests only ask the hub
// which object is held, and its transform supplies the name for the log.
class DraggableThing : public Behaviour, public IDraggable {
public:
    int GetPriority() override { return 0; }
    bool IsInterruptible(bool) override { return true; }
    void OnDragStart(Vec3) override {}
    void OnDragContinue(Vec3, TouchPhase) override {}
    void OnDragEnd(Vec3) override {}
    void OnDragCanceled(Vec3) override {}
    Transform* GetTransform() override { return transform(); }
};

class TouchControlsTest : public testsupport::EngineTest {
protected:
    // Wires everything before the first step: the provider, then the hub, then the controller and
    // event handlers. No finger is scripted yet, so that first step adds nothing a test would have
    // to clear.
    TouchControlsTest() {
        Input::SetProvider(script);
        hub = GameObject::Create("touch")->AddComponent<TouchControls>();
        controller = std::make_shared<RecordingController>(calls);
        hub->SetInterface(controller);
        hub->TouchBeganEvent.Add([this](TouchInput& t) { calls.push_back("BeganEvent " + Id(t)); });
        hub->TouchMovedEvent.Add([this](TouchInput& t) { calls.push_back("MovedEvent " + Id(t)); });
        hub->TouchEndedEvent.Add([this](TouchInput& t) { calls.push_back("EndedEvent " + Id(t)); });
        StepFrames(1);  // the hub's first frame
    }
    static std::string Id(TouchInput& t) { return std::to_string(t.touch.fingerId); }
    using Calls = std::vector<std::string>;

    // Initialised here rather than in the constructor body, which already passes it to Input in
    // its first statement.
    std::shared_ptr<ScriptedInputProvider> script = std::make_shared<ScriptedInputProvider>();
    TouchControls* hub = nullptr;
    // The one list that both the controller and the event handlers write to; clearing it affects
    // both.
    Calls calls;
    std::shared_ptr<RecordingController> controller;
};

// Warning text for a touch the hub has no record of. Tests count it to tell frames that were
// reported from frames that were silently ignored.
constexpr const char* kOutside = "TOUCHCONTROLS - Detected touch that is outside of ActiveTouches.";

}  // namespace

// Fixes the nesting of the two kinds of listener: at the start the controller comes before the
// event, at the end the event comes before the controller. The held frame reaches the controller
// as Stationary and raises no moved event.
TEST_F(TouchControlsTest, TapBeginsHoldsAndEndsInOrder) {
    script->Finger(0).Press({100, 200}).Hold().Release();
    // Stops after press and hold, because the record is gone once the release has been handled.
    StepFrames(2);
    ASSERT_EQ(hub->activeTouches().size(), 1u);
    const TouchInput& record = *hub->activeTouches().front().second;
    // The controller set no type, so this is the type a new touch starts with.
    EXPECT_EQ(record.type, TOUCH_TYPE::CAMERA_SCROLL);
    EXPECT_EQ(record.GetOriginalTouchPosition(), (Vec2{100, 200}));
    StepFrames(1);
    EXPECT_EQ(calls, (Calls{"Begin 0", "BeganEvent 0", "Continue 0 Stationary", "EndedEvent 0", "End 0"}));
    EXPECT_TRUE(hub->activeTouches().empty());
}

// Separates two notions of movement: the phase passed to the controller is judged by recent
// travel, while the moved event follows the phase the engine reported.
TEST_F(TouchControlsTest, RecentMovementDecidesMovedOrStationaryAtSixtyFramesPerSecond) {
    struct Case {
        float pixelsPerFrame;
        bool movedAfterWindow;
    };
    // Over a window of 15 or 16 frames the fast finger covers 45 to 48 pixels and the slow one 7.5
    // to 8, so the two fall on opposite sides of the movement threshold.
    for (Case c : {Case{3.0f, true}, Case{0.5f, false}}) {
        SCOPED_TRACE(c.pixelsPerFrame);
        controller->continuePhases.clear();
        calls.clear();
        script->Finger(0).Press({100, 100}).MoveBy({30 * c.pixelsPerFrame, 0}, 30);
        // One frame for the press and 30 for the moves; the press produces no Continue, hence 30
        // phases.
        StepFrames(31);
        const std::vector<TouchPhase>& phases = controller->continuePhases;
        ASSERT_EQ(phases.size(), 30u);
        // Until the window spans 0.2 s every movement counts.
        for (int i = 0; i < 11; ++i) EXPECT_EQ(phases[i], TouchPhase::Moved) << "move " << i;
        // Move 11 is skipped on purpose. It is the twelfth entry, and 12 / 60 is exactly 0.2 s,
        // where float rounding decides whether the window counts as full.
        for (int i = 12; i < 30; ++i)
            EXPECT_EQ(phases[i], c.movedAfterWindow ? TouchPhase::Moved : TouchPhase::Stationary) << "move " << i;
        // The engine said Moved every frame, so every frame raises the moved event.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "MovedEvent 0"), 30);

        const TouchInput& record = *hub->activeTouches().front().second;
        std::size_t window = record.frameMovements.size();
        // A quarter second at 60 frames a second is 15 entries; rounding in the summed frame times
        // may keep one more.
        EXPECT_TRUE(window == 15 || window == 16) << window;
        float distance = record.DragThresholdCalcs();
        EXPECT_NEAR(distance, c.pixelsPerFrame * static_cast<float>(window), 1e-3f);
        if (c.movedAfterWindow) {
            EXPECT_GE(distance, 45.0f);
            EXPECT_LE(distance, 48.0f);
        }
        // Counts the whole path since touch-down, not just the window: 30 moves of 3 pixels give
        // 90, although the window holds at most 48.
        EXPECT_NEAR(record.clickDistanceMoved(), 30 * c.pixelsPerFrame, 1e-3f);
        // Lifts the finger so the next case can press finger 0 again as a new touch; the end
        // entries this logs are cleared at the top of the loop.
        script->Finger(0).Release();
        StepFrames(1);
    }
}

// Works on TouchInput records directly, without the hub. Each engine step sets the frame time that
// the following AddNewFrame stores beside the movement, so the step has to come first.
TEST_F(TouchControlsTest, DragThresholdWaitsForTheWindowAndKeepsTheNewestQuarterSecond) {
    TouchInput record(Touch{.fingerId = 1, .position = {0, 0}, .phase = TouchPhase::Began});
    // One long frame spans the whole window alone: it is kept, since the oldest entry never
    // completes the sum.
    engine->Step(0.3f);
    record.AddNewFrame(Touch{.fingerId = 1, .position = {0, 4}});
    EXPECT_EQ(record.frameMovements.size(), 1u);
    EXPECT_FLOAT_EQ(record.DragThresholdCalcs(), 4);
    engine->Step(0.1f);
    record.AddNewFrame(Touch{.fingerId = 1, .position = {3, 4}});
    ASSERT_EQ(record.frameMovements.size(), 2u);
    // The movements are added as vectors before the length is taken: (0, 4) + (3, 0) has length 5,
    // whereas adding the lengths would give 7.
    EXPECT_FLOAT_EQ(record.DragThresholdCalcs(), 5);  // (3, 4) summed over both entries
    engine->Step(0.2f);
    record.AddNewFrame(Touch{.fingerId = 1, .position = {3, 10}});
    // 0.2 + 0.1 exceeds the window, so the 0.3 s entry goes.
    ASSERT_EQ(record.frameMovements.size(), 2u);
    // The first half of an entry is its frame time. The 0.1 s entry stays because without it only
    // 0.2 s would remain, less than the quarter second to be covered.
    EXPECT_FLOAT_EQ(record.frameMovements.front().first, 0.1f);
    // Here the lengths are added, and the dropped entry still counts: 13 in total, while the
    // straight line from start to end is only about 10.4.
    EXPECT_FLOAT_EQ(record.clickDistanceMoved(), 4 + 3 + 6);
    // Only the latest step, from (3, 4) to (3, 10).
    EXPECT_EQ(record.frameDeltaPosition, (Vec2{0, 6}));

    TouchInput fresh(Touch{.fingerId = 2, .position = {0, 0}, .phase = TouchPhase::Began});
    engine->Step(0.1f);
    fresh.AddNewFrame(Touch{.fingerId = 2, .position = {50, 0}});
    // With 0.1 s recorded the window is not yet filled, and the largest float stands in for a
    // distance. It exceeds any ordinary threshold, which is why early movement always counts as
    // movement.
    EXPECT_EQ(fresh.DragThresholdCalcs(), std::numeric_limits<float>::max());
}

// Covers a finger whose end was never delivered. The old record is closed with the normal end
// sequence before the new one begins, so listeners see balanced begins and ends.
TEST_F(TouchControlsTest, BeganForAFingerThatIsStillDownEndsTheOldRecordFirst) {
    auto raw = std::make_shared<RawInputProvider>();
    Input::SetProvider(raw);
    // The type chosen here is the one the warning prints for the existing touch.
    controller->onBegin = [](TouchInput& t) { t.type = TOUCH_TYPE::OBJECT_DRAG; };
    raw->frames.push_back({Touch{.fingerId = 4, .position = {10, 10}, .phase = TouchPhase::Began}});
    raw->frames.push_back({Touch{.fingerId = 4, .position = {80, 40}, .phase = TouchPhase::Began}});
    StepFrames(2);
    EXPECT_EQ(calls, (Calls{"Begin 4", "BeganEvent 4", "EndedEvent 4", "End 4", "Begin 4", "BeganEvent 4"}));
    EXPECT_EQ(log.Count("TOUCHCONTROLS - Detected touch that has the same fingerId as an existing one. Type: "
                        "OBJECT_DRAG"),
              1)
        << log.Dump();
    ASSERT_EQ(hub->activeTouches().size(), 1u);
    // The second press position shows that the surviving record is a new one, not the first one
    // moved along.
    EXPECT_EQ(hub->activeTouches().front().second->GetOriginalTouchPosition(), (Vec2{80, 40}));
}

// A cancel reported by the input side takes the ordinary end route: the controller gets End, not
// Cancel. TouchCancel is what it receives when the hub itself is switched off.
TEST_F(TouchControlsTest, CanceledFromThePlatformEndsTheTouch) {
    script->Finger(2).Press({5, 5}).Hold().Cancel();
    StepFrames(3);
    EXPECT_EQ(calls, (Calls{"Begin 2", "BeganEvent 2", "Continue 2 Stationary", "EndedEvent 2", "End 2"}));
    EXPECT_TRUE(hub->activeTouches().empty());
}

TEST_F(TouchControlsTest, SwitchingTouchesOffCancelsFingersAndIgnoresThemUntilTheyLift) {
    // Frame by frame: both press in 1; finger 1 lifts in 4; finger 0 moves in 5 and 6 and lifts in
    // 7. The step counts below depend on this schedule.
    script->Finger(0).Press({10, 10}).Hold(3).MoveBy({40, 0}, 2).Release();
    script->Finger(1).Press({300, 10}).Hold(2).Release();
    StepFrames(2);
    calls.clear();
    hub->EnableTouches(false);
    // Reverse order to a normal end: the controller hears Cancel before the ended event is raised.
    // This happens inside EnableTouches, without a step.
    EXPECT_EQ(calls, (Calls{"Cancel 0", "EndedEvent 0", "Cancel 1", "EndedEvent 1"}));
    EXPECT_TRUE(hub->activeTouches().empty());
    EXPECT_FALSE(hub->touchesEnabled());

    calls.clear();
    StepFrames(2);  // finger 1 lifts while touches are off
    EXPECT_TRUE(calls.empty());
    // While touches are off, fingers without a record are not even warned about.
    EXPECT_EQ(log.Count(kOutside), 0);

    hub->EnableTouches(true);
    // Frames 5 to 8 of the script: two moves and a lift give three warnings, and the last frame
    // has no finger left. Switching touches on does not revive a finger that was already down.
    StepFrames(4);  // finger 0 moves twice and lifts: each frame is only a warning
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(log.Count(kOutside), 3) << log.Dump();

    // A fresh press is accepted at once, even for a finger number that was cancelled earlier.
    script->Finger(1).Press({20, 20});
    StepFrames(1);
    EXPECT_EQ(calls, (Calls{"Begin 1", "BeganEvent 1"}));
}

TEST_F(TouchControlsTest, AControllerThatSwitchesTouchesOffStopsTheRestOfTheFrame) {
    // A tap that opens a window switches touches off from inside the poll.
    controller->onBegin = [this](TouchInput&) { hub->EnableTouches(false); };
    // Both fingers go down in the same frame, so finger 1 is still waiting when the hook for
    // finger 0 switches touches off.
    script->Finger(0).Press({10, 10});
    script->Finger(1).Press({90, 10});
    StepFrames(1);
    // Counts single entries instead of comparing the whole list, which leaves open whether finger
    // 0 still raises its began event after being cancelled.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Cancel 0"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Begin 1"), 0) << ::testing::PrintToString(calls);
    EXPECT_TRUE(hub->activeTouches().empty());
}

TEST_F(TouchControlsTest, StoppingCameraDragEndsOnlyScrollingFingers) {
    // Finger 1 becomes a click; finger 0 keeps the starting type, camera scroll, and is the only
    // one the toggle may end.
    controller->onBegin = [](TouchInput& t) {
        if (t.touch.fingerId == 1) t.type = TOUCH_TYPE::CLICK;
    };
    script->Finger(0).Press({10, 10}).Hold(2);
    script->Finger(1).Press({90, 10}).Hold(2);
    StepFrames(1);
    calls.clear();
    hub->ToggleCameraDrag(false);
    // Only the controller is told; unlike a lifted finger, this end raises no ended event.
    EXPECT_EQ(calls, (Calls{"End 0"}));
    EXPECT_FALSE(TouchControls::canMoveCamera);
    ASSERT_EQ(hub->activeTouches().size(), 1u);
    EXPECT_EQ(hub->activeTouches().front().first, 1);
    // The flag is static and not tied to this hub, so turning it back on also leaves it true when
    // the test ends.
    hub->ToggleCameraDrag(true);
    EXPECT_TRUE(TouchControls::canMoveCamera);
}

TEST_F(TouchControlsTest, QueriesAndHandOversOverTheActiveFingers) {
    // With no finger down the queries answer with null and -1 rather than failing.
    EXPECT_EQ(hub->GetClosestTouch({0, 0}), nullptr);
    EXPECT_EQ(hub->GetClosestFingerId({0, 0}), -1);

    GameObject* food = GameObject::Create("food");
    auto* draggable = food->AddComponent<DraggableThing>();
    auto* other = GameObject::Create("other")->AddComponent<DraggableThing>();
    // Only finger 7 picks something up; 8 and 9 stay scrolling fingers that the drag queries must
    // pass over.
    controller->onBegin = [draggable](TouchInput& t) {
        if (t.touch.fingerId != 7) return;
        t.type = TOUCH_TYPE::OBJECT_DRAG;
        t.dragObject = draggable;
    };
    script->Finger(7).Press({100, 100}).Hold(3);
    script->Finger(8).Press({200, 100}).Hold(3);
    script->Finger(9).Press({300, 100}).Hold(3);
    StepFrames(1);
    EXPECT_TRUE(hub->IsDragging());
    EXPECT_TRUE(hub->IsDraggingObject(draggable));
    EXPECT_FALSE(hub->IsDraggingObject(other));
    // Equally near to 8 and 9: the finger that touched first wins.
    EXPECT_EQ(hub->GetClosestFingerId({250, 100}), 8);
    // About 400.1 pixels to finger 9 against 410 to finger 8: the nearest finger is returned even
    // when it is far away.
    EXPECT_EQ(hub->GetClosestFingerId({290, 500}), 9);

    calls.clear();
    // Finger 7 is about 14 pixels away. The result is the hub's live record, so changes made
    // through it below alter what IsDragging answers.
    auto closest = hub->GetClosestTouch({110, 90});
    ASSERT_TRUE(closest);
    hub->AssignDragObjectToTouch(*closest, food->transform());
    // Moves the type away from camera scroll first, so the logged CAMERA_SCROLL proves that the
    // hub set it.
    closest->type = TOUCH_TYPE::CLICK;
    hub->ChangeTouchToCameraScroll(*closest);
    EXPECT_EQ(calls, (Calls{"Assign 7 food", "Scroll 7 CAMERA_SCROLL"}));
    EXPECT_FALSE(hub->IsDragging());  // a scrolling finger drags nothing, whatever it holds

    // A destroyed object is no longer dragged.
    closest->type = TOUCH_TYPE::OBJECT_DRAG;
    // The type is a drag again and the record was never told to let go, so only the loss of the
    // object can make the answer false.
    DestroyImmediate(food);
    EXPECT_FALSE(hub->IsDragging());
}

TEST_F(TouchControlsTest, SceneUnloadForgetsFingersWithoutTellingAnyone) {
    SceneList::Clear();
    SceneList::Register("First", [] {});
    SceneList::Register("Second", [] {});
    engine->LoadFirstScene(0);  // the fixture's hub goes with the untitled scene
    // A hub kept across scenes is still live when the old scene's unload is announced.
    hub = GameObject::Create("kept touch")->AddComponent<TouchControls>();
    // This hub gets the controller but no event handlers, so from here on the list holds
    // controller calls only.
    hub->SetInterface(controller);
    KeepAcrossScenes(hub->gameObject());
    StepFrames(1);
    script->Finger(0).Press({10, 10}).Hold(4).Release();
    StepFrames(1);
    ASSERT_EQ(hub->activeTouches().size(), 1u);
    ASSERT_TRUE(SceneManager::LoadSceneAsync("Second"));
    // Cleared after the load is requested, so the count below covers just the frames in which the
    // scenes change.
    calls.clear();
    StepUntil([] { return SceneManager::GetActiveScene()->name() == "Second"; }, 10);
    EXPECT_TRUE(hub->activeTouches().empty());
    EXPECT_TRUE(log.Has("TOUCHCONTROLS - Touches cleared.")) << log.Dump();
    // Continue entries may still appear while the load is pending; only an end or a cancel would
    // be wrong.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "End 0") + std::count(calls.begin(), calls.end(), "Cancel 0"), 0);
    calls.clear();
    StepFrames(3);
    EXPECT_TRUE(calls.empty());
    // At least one, not an exact number, because the frames used up by the load decide how much of
    // the hold is left.
    EXPECT_GE(log.Count(kOutside), 1);
}

TEST_F(TouchControlsTest, ASecondHubRemovesItselfAndTheFirstStaysLive) {
    // Ref turns false once its object is destroyed, so it can be tested afterwards where a plain
    // pointer would dangle.
    Ref<GameObject> second(GameObject::Create("second touch"));
    Ref<TouchControls> duplicate(second->AddComponent<TouchControls>());
    StepFrames(1);
    EXPECT_FALSE(duplicate);
    EXPECT_TRUE(second);  // only the component goes
    EXPECT_EQ(TouchControls::Instance.get(), hub);

    script->Finger(0).Press({1, 1});
    StepFrames(1);
    EXPECT_EQ(calls, (Calls{"Begin 0", "BeganEvent 0"}));  // handled once, by the live hub

    Destroy(hub->gameObject());
    // Destroy is given a frame to take effect before the shared instance is checked.
    StepFrames(1);
    EXPECT_FALSE(TouchControls::Instance);
}

// A finger that moves and lifts within one frame is handed to the handlers where it lifted, as a
// last move, before its end; a cancel somewhere else is not a move.
TEST_F(TouchControlsTest, AFingerLiftedWhereItHadNotBeenSeenMovesThereBeforeItEnds) {
    // Raw frames are needed to put a new position and the Ended phase into the same touch.
    auto raw = std::make_shared<RawInputProvider>();
    Input::SetProvider(raw);
    raw->frames.push_back({Touch{.fingerId = 2, .position = {100, 100}, .phase = TouchPhase::Began}});
    raw->frames.push_back({Touch{.fingerId = 2, .position = {400, 100}, .deltaPosition = {300, 0}, .phase = TouchPhase::Ended}});
    raw->frames.push_back({Touch{.fingerId = 3, .position = {100, 100}, .phase = TouchPhase::Began}});
    raw->frames.push_back({Touch{.fingerId = 3, .position = {400, 100}, .deltaPosition = {300, 0}, .phase = TouchPhase::Canceled}});
    Vec2 endedAt;
    controller->onBegin = nullptr;
    // Copies the position at the moment of the event, which shows that the record was already
    // moved to the lifting point when listeners were told.
    hub->TouchEndedEvent.Add([&](TouchInput& t) { endedAt = t.touch.position; });
    StepFrames(2);
    EXPECT_EQ(calls, (Calls{"Begin 2", "BeganEvent 2", "Continue 2 Moved", "MovedEvent 2", "EndedEvent 2", "End 2"}));
    EXPECT_EQ(endedAt, (Vec2{400, 100}));
    calls.clear();
    StepFrames(2);
    // The same 300 pixel jump arrives with Canceled, and neither a Continue nor a moved event
    // comes of it.
    EXPECT_EQ(calls, (Calls{"Begin 3", "BeganEvent 3", "EndedEvent 3", "End 3"}));
}
