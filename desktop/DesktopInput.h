#pragma once
#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "engine/input/IInputProvider.h"

namespace desktop {

/// Touches, mouse, wheel and keys from SDL's events, as the engine polls them once a frame. The
/// mouse's left button is finger 0; each real touch is a finger with its own id from 1 up (the
/// lowest free one, as phones number them). A press and release inside one frame still give a
/// Began frame and then an Ended frame, so no tap is lost. The wheel scrolls what is under the
/// mouse; Escape is the platform's back key.
class DesktopInput final : public engine::IInputProvider {
public:
    /// Feeds one SDL event; `windowHeight` turns SDL's top-down pixels into the engine's bottom-up ones.
    void HandleEvent(const SDL_Event& event, int windowWidth, int windowHeight);
    /// Lifts every finger (the window lost focus or was hidden mid-gesture).
    void CancelAll();
    void Poll(engine::InputFrame& frame) override;

private:
    struct Finger {
        engine::Vec2 position;
        engine::Vec2 reported;
        bool began = false;      // Began not yet delivered
        bool ended = false;      // lifted; Ended still to deliver
        bool canceled = false;
        bool delivered = false;  // Began was delivered
        long long order = 0;     // when it went down
        // Pressed again before its lift arrived: the new press begins once Ended was delivered.
        bool pressPending = false;
        engine::Vec2 pendingAt;   // where the new press went down
        engine::Vec2 pendingNow;  // where it is now
        bool pendingLifted = false;
    };
    Finger& Press(int id, engine::Vec2 position);
    void Lift(int id, engine::Vec2 position, bool canceled);
    int TouchId(SDL_FingerID finger, bool allocate);

    std::map<int, Finger> fingers_;
    std::map<SDL_FingerID, int> touchIds_;
    long long nextOrder_ = 0;
    engine::Vec2 mouse_;
    bool mousePresent_ = false;
    bool mouseHeld_ = false;
    engine::Vec2 wheel_;
    std::vector<engine::KeyCode> keysHeld_;
    /// Keys pressed since the last poll: a press and release between two polls still counts once.
    std::vector<engine::KeyCode> keysPressed_;
    /// Text typed since the last poll.
    std::string text_;
};

}  // namespace desktop
