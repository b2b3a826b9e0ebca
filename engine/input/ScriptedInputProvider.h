#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "engine/input/IInputProvider.h"

namespace engine {

/// Input written as a script, for tests and headless scenarios. Each finger has a track of
/// steps, one step per frame (poll); the provider works out phases and deltas from the positions,
/// so a script says where fingers are, not which phase they are in. A finger whose track has run
/// out stays where it is: held (Stationary) when down, absent when up.
///
///   input->Finger(0).Press({100, 100}).MoveTo({160, 100}, 3).Hold(2).Release();
class ScriptedInputProvider final : public IInputProvider {
public:
    /// The track of one finger; each call appends steps.
    class FingerTrack {
    public:
        /// Frames with the finger up (before a press, or between taps).
        FingerTrack& Wait(int frames = 1);
        /// Touches down at `position` (Began).
        FingerTrack& Press(Vec2 position, int tapCount = 1);
        /// Moves to `position` in even steps over `frames` frames (Moved).
        FingerTrack& MoveTo(Vec2 position, int frames = 1);
        FingerTrack& MoveBy(Vec2 delta, int frames = 1);
        /// Stays still for `frames` frames (Stationary).
        FingerTrack& Hold(int frames = 1);
        /// Lifts where it is (Ended).
        FingerTrack& Release();
        /// The system takes the finger away (Canceled).
        FingerTrack& Cancel();
        /// No steps left to play.
        bool finished() const { return steps_.empty(); }

    private:
        friend class ScriptedInputProvider;
        enum class Kind { Up, Press, Move, Release, Cancel };
        struct Step {
            Kind kind = Kind::Up;
            Vec2 position;
            int tapCount = 1;
        };
        explicit FingerTrack(int fingerId) : fingerId_(fingerId) {}
        bool CheckDown(const char* step, bool wantDown) const;
        bool CheckFrames(const char* step, int frames) const;

        int fingerId_;
        std::deque<Step> steps_;
        bool scriptDown_ = false;  // state after the last scripted step
        Vec2 scriptPosition_;
        bool down_ = false;  // state during play
        Vec2 position_;
        int tapCount_ = 1;
        long long downOrder_ = 0;
    };

    /// The track of `fingerId`, made on first use; tracks play in the order they were made.
    FingerTrack& Finger(int fingerId);
    /// Every track has played out.
    bool finished() const;

    /// A mouse at `position` with its main button held or not, from the next poll on.
    void SetMouse(Vec2 position, bool buttonHeld);
    /// No mouse (the default).
    void RemoveMouse();
    /// Holds or lets go of `key` from the next poll on.
    void SetKeyHeld(KeyCode key, bool held);
    /// Holds `key` for the next poll only.
    void TapKey(KeyCode key);
    /// Types `text` in the next poll.
    void TypeText(const std::string& text) { typed_ += text; }

    /// Plays one step of every track.
    void Poll(InputFrame& frame) override;

private:
    std::vector<std::unique_ptr<FingerTrack>> tracks_;
    long long nextDownOrder_ = 1;
    bool mousePresent_ = false;
    Vec2 mousePosition_;
    bool mouseHeld_ = false;
    std::vector<KeyCode> keysHeld_;
    std::vector<KeyCode> keysTapped_;
    std::string typed_;
};

}  // namespace engine
