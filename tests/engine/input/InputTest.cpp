/*
 * Drives the Input class with scripted fingers, keys and a mouse, and checks what game code would
 * see frame by frame. A test queues steps on the scripted provider and then steps the engine; each
 * frame uses up one step per finger, and Input turns the resulting state into phases, deltas and
 * one-frame edges. Touches are recorded from inside Update, while pointer and key tests read Input
 * directly after a step. Frames have to be counted with care, because the expected lists rely on
 * the exact frame in which a finger goes down or lifts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "tests/support/EngineTest.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"

using namespace engine;

namespace {

using FrameTouches = std::vector<std::pair<int, TouchPhase>>;

// Reads the touches where game code does: in Update, after the frame's poll.
class TouchRecorder : public Behaviour {
public:
    // Holds one entry per Update, empty ones included, so the index is the frame number within a
    // run.
    std::vector<FrameTouches> frames;
    // Run does not clear this list, so its indexes count touches from the start of the test.
    std::vector<Touch> all;
    void Update() override {
        FrameTouches frame;
        for (int i = 0; i < Input::touchCount(); ++i) {
            Touch touch = Input::GetTouch(i);
            frame.emplace_back(touch.fingerId, touch.phase);
            all.push_back(touch);
        }
        frames.push_back(frame);
    }
};

class InputTest : public testsupport::EngineTest {
protected:
    // The member initializers below run before this body, so the script already exists when it is
    // installed.
    InputTest() { Input::SetProvider(script); }

    /// Runs `count` frames and returns what the recorder saw in each.
    std::vector<FrameTouches> Run(int count) {
        // Drops frames from earlier steps, so the result lines up with the frames stepped here.
        recorder->frames.clear();
        StepFrames(count);
        return recorder->frames;
    }

    std::shared_ptr<ScriptedInputProvider> script = std::make_shared<ScriptedInputProvider>();
    TouchRecorder* recorder = GameObject::Create("recorder")->AddComponent<TouchRecorder>();
};

constexpr TouchPhase Began = TouchPhase::Began, Moved = TouchPhase::Moved, Stationary = TouchPhase::Stationary,
                     Ended = TouchPhase::Ended, Canceled = TouchPhase::Canceled;

}  // namespace

TEST_F(InputTest, ScriptedFingerGivesPhasesAndDeltasFromPositions) {
    StepFrames(1);  // the recorder's first frame
    // Press, Hold, three frames of movement, Hold and Release make seven frames; the eighth shows
    // that a lifted finger leaves nothing behind.
    script->Finger(3).Press({100, 100}).Hold().MoveTo({130, 100}, 3).Hold().Release();
    EXPECT_EQ(Run(8), (std::vector<FrameTouches>{{{3, Began}},
                                                  {{3, Stationary}},
                                                  {{3, Moved}},
                                                  {{3, Moved}},
                                                  {{3, Moved}},
                                                  {{3, Stationary}},
                                                  {{3, Ended}},
                                                  {}}));
    const auto& touches = recorder->all;
    EXPECT_EQ(touches[0].position, (Vec2{100, 100}));
    EXPECT_EQ(touches[0].deltaPosition, (Vec2{0, 0}));
    // The 30 units are spread over three frames, so the first movement step lands on 100 + 10.
    EXPECT_EQ(touches[2].position, (Vec2{110, 100}));
    EXPECT_EQ(touches[2].deltaPosition, (Vec2{10, 0}));
    // The ending touch keeps the last position and reports no movement.
    EXPECT_EQ(touches[6].position, (Vec2{130, 100}));
    EXPECT_EQ(touches[6].deltaPosition, (Vec2{0, 0}));
    EXPECT_TRUE(script->finished());
}

TEST_F(InputTest, TouchesComeInTheOrderFingersWentDown) {
    StepFrames(1);
    // Neither the finger's number nor the order of these lines decides the outcome: finger 2 goes
    // down in frame 1, finger 5 in frame 2 and finger 7 in frame 3.
    script->Finger(5).Wait().Press({10, 10}).Hold(2).Release();
    script->Finger(2).Press({50, 50}).Hold(2).Cancel();
    script->Finger(7).Wait(2).Press({90, 90}, 2).Release();
    EXPECT_EQ(Run(5), (std::vector<FrameTouches>{{{2, Began}},
                                                  {{2, Stationary}, {5, Began}},
                                                  {{2, Stationary}, {5, Stationary}, {7, Began}},
                                                  {{2, Canceled}, {5, Stationary}, {7, Ended}},
                                                  {{5, Ended}}}));
    // The first three frames hold 1, 2 and 3 touches, so index 5 is the last touch of frame 3,
    // where finger 7 begins.
    EXPECT_EQ(recorder->all[5].tapCount, 2);  // finger 7's double tap
}

TEST_F(InputTest, MultiTouchOffDeliversOnlyTheFirstFinger) {
    StepFrames(1);
    Input::SetMultiTouchEnabled(false);
    EXPECT_FALSE(Input::multiTouchEnabled());
    script->Finger(0).Press({10, 10}).Hold(2).Release();
    // Finger 1 goes down in frame 2 while finger 0 is being delivered. It is not promoted when
    // finger 0 lifts, which leaves frame 5 empty although finger 1 is still down.
    script->Finger(1).Wait().Press({40, 40}).Hold(4).Release().Press({40, 40}).Release();
    // The refused press leaves finger 2 as it was, so it stays down through the last frames until
    // a later Release.
    script->Finger(2).Wait(5).Press({70, 70}).Press({70, 70});  // the second press is a script error
    EXPECT_EQ(Run(9), (std::vector<FrameTouches>{{{0, Began}},
                                                  {{0, Stationary}},
                                                  {{0, Stationary}},
                                                  {{0, Ended}},
                                                  {},  // finger 1 went down beside finger 0: left out until it lifts
                                                  {{2, Began}},
                                                  {{2, Stationary}},  // finger 1 presses again beside finger 2
                                                  {{2, Stationary}},
                                                  {{2, Stationary}}}));
    EXPECT_TRUE(log.HasContaining("finger 2 cannot press while it is down"));

    // Two fingers down on the same frame: the first in provider order wins.
    script->Finger(2).Release();
    // The wait moves both presses to the frame after finger 2 ends, when a new first finger can be
    // chosen.
    script->Finger(8).Wait().Press({1, 1}).Release();
    script->Finger(9).Wait().Press({2, 2}).Release();
    EXPECT_EQ(Run(3), (std::vector<FrameTouches>{{{2, Ended}}, {{8, Began}}, {{8, Ended}}}));
}

TEST_F(InputTest, SwitchingMultiTouchOffCancelsTheOtherFingersOnce) {
    StepFrames(1);
    script->Finger(0).Press({10, 10}).Hold(5).Release();
    script->Finger(1).Press({40, 40}).Hold(6).Release();
    EXPECT_EQ(Run(1), (std::vector<FrameTouches>{{{0, Began}, {1, Began}}}));
    Input::SetMultiTouchEnabled(false);
    // The dropped finger gets one Canceled, so game code can end its gesture, and is absent from
    // then on.
    EXPECT_EQ(Run(2), (std::vector<FrameTouches>{{{0, Stationary}, {1, Canceled}}, {{0, Stationary}}}));

    // Back on: finger 1 stays out until it lifts, but a new finger joins at once.
    Input::SetMultiTouchEnabled(true);
    script->Finger(4).Press({90, 90}).Release();
    // Finger 1's script holds it down through these four frames, so turning the setting back on
    // must not bring it back halfway through a touch.
    EXPECT_EQ(Run(4), (std::vector<FrameTouches>{{{0, Stationary}, {4, Began}},
                                                  {{0, Stationary}, {4, Ended}},
                                                  {{0, Stationary}},
                                                  {{0, Ended}}}));
}

TEST_F(InputTest, PrimaryPointerIsTheFirstTouchOrElseTheMouse) {
    struct Expect {
        bool pressed, held, released;
        Vec2 position;
    };
    auto check = [](const Expect& e) {
        EXPECT_EQ(Input::primaryPointerPressed(), e.pressed);
        EXPECT_EQ(Input::primaryPointerHeld(), e.held);
        EXPECT_EQ(Input::primaryPointerReleased(), e.released);
        EXPECT_EQ(Input::primaryPointerPosition(), e.position);
    };
    // No warm-up frame is needed, because this test reads Input itself and not the recorder.
    script->Finger(0).Press({10, 20}).MoveTo({30, 20}).Release();
    script->SetMouse({500, 500}, false);  // ignored while a finger touches
    // The first frame counts as pressed and held at once. In the release frame held is already
    // false, but the position is still the finger's and not yet the mouse's.
    const Expect touchFrames[] = {{true, true, false, {10, 20}}, {false, true, false, {30, 20}},
                                  {false, false, true, {30, 20}}};
    for (const Expect& e : touchFrames) {
        StepFrames(1);
        check(e);
    }
    // With the finger gone the pointer falls back to the mouse, without a false press or release
    // at the changeover.
    StepFrames(1);
    check({false, false, false, {500, 500}});
    // The mouse state stays until it is set again, so the second frame is held but no longer
    // pressed.
    script->SetMouse({60, 70}, true);
    StepFrames(1);
    check({true, true, false, {60, 70}});
    StepFrames(1);
    check({false, true, false, {60, 70}});
    script->SetMouse({65, 70}, false);
    StepFrames(1);
    check({false, false, true, {65, 70}});
}

TEST_F(InputTest, KeyDownAndUpLastOneFrame) {
    // A tap spans two frames: down and held in the first, up in the second.
    script->TapKey(KeyCode::Space);
    StepFrames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    StepFrames(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    script->SetKeyHeld(KeyCode::Escape, true);
    // The second step moves past the frame in which Escape goes down, leaving only the held state.
    StepFrames(2);
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(InputTest, BadRequestsAreLoggedAndSkipped) {
    StepFrames(1);
    // An index out of range gives a harmless touch with an id of -1 and logs an error instead of
    // throwing.
    Touch none = Input::GetTouch(0);
    EXPECT_EQ(none.fingerId, -1);
    EXPECT_EQ(none.phase, Canceled);
    EXPECT_TRUE(log.Has("Input::GetTouch(0): there are 0 touches this frame; check touchCount() first."));

    // The finger was never pressed, so none of these calls leaves a step in the queue and the
    // script counts as finished.
    script->Finger(1).MoveTo({5, 5}).Release().Hold(0);
    EXPECT_TRUE(log.HasContaining("finger 1 cannot move while it is up"));
    EXPECT_TRUE(script->finished());

    // Without a provider there is simply no input.
    script->Finger(2).Press({1, 1});
    // The press queued just above never reaches Input once the provider is detached.
    Input::SetProvider(nullptr);
    StepFrames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::primaryPointerHeld());
}
