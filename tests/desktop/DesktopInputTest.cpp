/*
 * Feeds hand-made SDL mouse, finger and key events to a DesktopInput and checks the engine input
 * frames that Poll fills from them. HandleEvent only changes the input's state, and each Poll
 * stands for one engine frame, which also moves the touches on to their next phase. The number and
 * place of the Poll calls is therefore part of what each test says. SDL counts y from the top,
 * while the frames count it from the bottom.
 */
#include <gtest/gtest.h>

#include "desktop/DesktopInput.h"
#include "tests/desktop/MouseEvents.h"

namespace {

using desktop::DesktopInput;
using engine::TouchPhase;

// The window size goes in with every event, as positions depend on it: a mouse y of 100 becomes
// 600 - 100 = 500, and a finger x of 0.25 becomes 0.25 * 800 = 200.
constexpr int kWidth = 800, kHeight = 600;

// A `which` of 0 stands for a real mouse; SDL_TOUCH_MOUSEID marks the mouse events SDL makes up
// from touches.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) { return desktoptest::MouseEvent(type, x, y, which); }

// SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not as pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.tfinger.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

struct Seen {
    int finger;
    TouchPhase phase;
    float x, y;
};

// Plays one frame and returns its touches in the order reported. It is not a plain read: a second
// call with no event between gives the next phase.
std::vector<Seen> Poll(DesktopInput& input) {
    engine::InputFrame frame;
    input.Poll(frame);
    std::vector<Seen> seen;
    for (const auto& t : frame.touches) seen.push_back({t.fingerId, t.phase, t.position.x, t.position.y});
    return seen;
}

TEST(DesktopInput, TheMouseIsFingerZeroThroughEveryPhase) {
    DesktopInput input;
    input.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100), kWidth, kHeight);
    auto began = Poll(input);
    ASSERT_EQ(began.size(), 1u);
    EXPECT_EQ(began[0].finger, 0);
    EXPECT_EQ(began[0].phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(began[0].y, 500);  // pixels from the bottom
    input.HandleEvent(Mouse(SDL_MOUSEMOTION, 130, 100), kWidth, kHeight);
    auto moved = Poll(input);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(moved[0].x, 130);
    // No event came since the last frame, so the held button is still a touch, now at rest.
    EXPECT_EQ(Poll(input)[0].phase, TouchPhase::Stationary);
    input.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 140, 100), kWidth, kHeight);
    auto ended = Poll(input);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].phase, TouchPhase::Ended);
    // Ended is reported in one frame only; after it the touch is gone.
    EXPECT_TRUE(Poll(input).empty());
    // Moving without the button is no touch, but the pointer position follows.
    input.HandleEvent(Mouse(SDL_MOUSEMOTION, 10, 10), kWidth, kHeight);
    engine::InputFrame frame;
    input.Poll(frame);
    EXPECT_TRUE(frame.touches.empty());
    EXPECT_TRUE(frame.mousePresent);
    EXPECT_FALSE(frame.mouseButtonHeld);
    // 600 - 10 = 590, followed although no button is down.
    EXPECT_FLOAT_EQ(frame.mousePosition.y, 590);
}

TEST(DesktopInput, AQuickTapInsideOneFrameStillBeginsAndEnds) {
    DesktopInput input;
    input.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 50, 60), kWidth, kHeight);
    input.HandleEvent(Mouse(SDL_MOUSEMOTION, 70, 60), kWidth, kHeight);
    input.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 70, 60), kWidth, kHeight);
    // A finger has one phase a frame, so three events spread over two frames: Began where the
    // press was (50), then Ended where the lift was (70). The motion between gets no Moved of its
    // own.
    auto first = Poll(input);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(first[0].x, 50);
    auto second = Poll(input);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].phase, TouchPhase::Ended);
    EXPECT_FLOAT_EQ(second[0].x, 70);
}

TEST(DesktopInput, APressWhoseEarlierLiftWasLostEndsTheOldTouchAndThenBegins) {
    struct Case {
        const char* name;
        bool liftsInTheSameFrame;
    };
    for (const Case& c : {Case{"held on", false}, Case{"a quick tap", true}}) {
        SCOPED_TRACE(c.name);
        DesktopInput input;
        input.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 100), kWidth, kHeight);
        // This frame reports Began, so the first touch is already known to the game when the
        // second press comes.
        Poll(input);
        // The button-up never came (let go outside the window); the next press must not be lost.
        input.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 300, 100), kWidth, kHeight);
        input.HandleEvent(Mouse(SDL_MOUSEMOTION, 320, 100), kWidth, kHeight);
        if (c.liftsInTheSameFrame) input.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 320, 100), kWidth, kHeight);
        auto ended = Poll(input);
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0].phase, TouchPhase::Ended);
        // The old touch ends at its own last position, not at the new press's 300.
        EXPECT_FLOAT_EQ(ended[0].x, 100);
        auto began = Poll(input);
        ASSERT_EQ(began.size(), 1u);
        EXPECT_EQ(began[0].finger, 0);
        EXPECT_EQ(began[0].phase, TouchPhase::Began);
        EXPECT_FLOAT_EQ(began[0].x, 300);
        auto next = Poll(input);
        ASSERT_EQ(next.size(), 1u);
        // The new press waited one frame behind the old touch's end, and what followed it waits
        // one more: 100 Ended, 300 Began, then 320 as Moved or, after a lift, as Ended.
        EXPECT_EQ(next[0].phase, c.liftsInTheSameFrame ? TouchPhase::Ended : TouchPhase::Moved);
        EXPECT_FLOAT_EQ(next[0].x, 320);
    }
}

TEST(DesktopInput, TouchesAreFingersNumberedFromOneAndSdlsMouseCopiesAreIgnored) {
    DesktopInput input;
    input.HandleEvent(Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f), kWidth, kHeight);
    // The mouse copy of the first finger; if it counted, a third touch with finger 0 would appear
    // below.
    input.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 200, 300, SDL_TOUCH_MOUSEID), kWidth, kHeight);
    input.HandleEvent(Finger(SDL_FINGERDOWN, 77, 0.75f, 0.5f), kWidth, kHeight);
    auto down = Poll(input);
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(down[0].finger, 1);
    EXPECT_EQ(down[1].finger, 2);
    EXPECT_FLOAT_EQ(down[0].x, 200);
    EXPECT_FLOAT_EQ(down[1].y, 300);
    input.HandleEvent(Finger(SDL_FINGERUP, 9001, 0.25f, 0.5f), kWidth, kHeight);
    auto up = Poll(input);
    ASSERT_EQ(up.size(), 2u);
    EXPECT_EQ(up[0].phase, TouchPhase::Ended);
    EXPECT_EQ(up[1].phase, TouchPhase::Stationary);
    // SDL's own ids (9001, 77, 5) are arbitrary. 77 still holds finger 2, so the new touch takes 1
    // and is listed after it.
    input.HandleEvent(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f), kWidth, kHeight);
    auto again = Poll(input);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].finger, 1);  // the lowest free id again
    EXPECT_EQ(again[1].phase, TouchPhase::Began);
    // Focus lost mid-gesture: every finger is taken away.
    input.CancelAll();
    auto canceled = Poll(input);
    ASSERT_EQ(canceled.size(), 2u);
    for (const Seen& s : canceled) EXPECT_EQ(s.phase, TouchPhase::Canceled);
    EXPECT_TRUE(Poll(input).empty());
}

TEST(DesktopInput, EscapeIsTheBackKey) {
    DesktopInput input;
    SDL_Event key{};
    key.key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    input.HandleEvent(key, kWidth, kHeight);
    engine::InputFrame held;
    input.Poll(held);
    // keysHeld is a state, not an event: the key stays listed until its release has been handled.
    ASSERT_EQ(held.keysHeld.size(), 1u);
    EXPECT_EQ(held.keysHeld[0], engine::KeyCode::Escape);
    key.key.type = SDL_KEYUP;
    input.HandleEvent(key, kWidth, kHeight);
    engine::InputFrame released;
    input.Poll(released);
    EXPECT_TRUE(released.keysHeld.empty());
}

// A quick key tap (down and up between two frames, as a scripted or quick press gives) still
// counts as held for one frame, so GetKeyDown sees it.
TEST(DesktopInput, AKeyPressedAndReleasedBetweenTwoFramesIsHeldForOne) {
    DesktopInput input;
    SDL_Event key{};
    key.key.keysym.sym = SDLK_LEFT;
    key.key.type = SDL_KEYDOWN;
    input.HandleEvent(key, kWidth, kHeight);
    key.key.type = SDL_KEYUP;
    input.HandleEvent(key, kWidth, kHeight);
    engine::InputFrame tapped;
    // Both key events came before this first Poll, so the release must wait for the next frame.
    input.Poll(tapped);
    ASSERT_EQ(tapped.keysHeld.size(), 1u);
    EXPECT_EQ(tapped.keysHeld[0], engine::KeyCode::LeftArrow);
    engine::InputFrame after;
    input.Poll(after);
    EXPECT_TRUE(after.keysHeld.empty());
}

}  // namespace
