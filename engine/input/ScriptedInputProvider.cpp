/*
 * Plays scripted finger tracks, mouse and keys as input frames. The chained calls append steps and
 * check them against scriptDown_ and scriptPosition_, the state at the end of the script, while
 * Poll takes one step per track and updates down_ and position_, the state during play. The two
 * differ while steps are waiting, so a script can be extended in the middle of play. Mouse and
 * held keys last until changed; tapped keys and typed text are used up by one poll.
 */
#include "engine/input/ScriptedInputProvider.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/Log.h"

namespace engine {

using FingerTrack = ScriptedInputProvider::FingerTrack;

// On a mismatch it logs and returns false, and the caller returns the track unchanged, so the rest
// of the chain still runs.
bool FingerTrack::CheckDown(const char* step, bool wantDown) const {
    if (scriptDown_ == wantDown) return true;
    platform::Log::Error(fmt::format("ScriptedInputProvider: finger {} cannot {} while it is {}; the step was "
                                     "skipped ({} it first).",
                                     fingerId_, step, scriptDown_ ? "down" : "up",
                                     scriptDown_ ? "release" : "press"));
    return false;
}

bool FingerTrack::CheckFrames(const char* step, int frames) const {
    if (frames >= 1) return true;
    platform::Log::Error(fmt::format("ScriptedInputProvider: finger {} {} for {} frames; a step lasts 1 frame or "
                                     "more, so it was skipped.",
                                     fingerId_, step, frames));
    return false;
}

FingerTrack& FingerTrack::Wait(int frames) {
    if (!CheckDown("wait with the finger up", false) || !CheckFrames("waits", frames)) return *this;
    // One step per frame: Wait(3) keeps the finger absent for three polls.
    for (int i = 0; i < frames; ++i) steps_.push_back({Kind::Up, {}, 1});
    return *this;
}

FingerTrack& FingerTrack::Press(Vec2 position, int tapCount) {
    if (!CheckDown("press", false)) return *this;
    // A tap count below 1 is raised to 1.
    steps_.push_back({Kind::Press, position, std::max(1, tapCount)});
    scriptDown_ = true;
    scriptPosition_ = position;
    return *this;
}

FingerTrack& FingerTrack::MoveTo(Vec2 position, int frames) {
    if (!CheckDown("move", true) || !CheckFrames("moves", frames)) return *this;
    // Starts from the end of the script, not from position_, because earlier steps may not have
    // been played yet.
    Vec2 start = scriptPosition_;
    // From x = 100 to 160 in 3 frames gives 120, 140 and 160. The last step uses the target
    // itself, so float rounding cannot leave the finger beside it.
    for (int i = 1; i <= frames; ++i)
        steps_.push_back({Kind::Move, i == frames ? position : start + (position - start) * (float(i) / frames), 1});
    scriptPosition_ = position;
    return *this;
}

FingerTrack& FingerTrack::MoveBy(Vec2 delta, int frames) { return MoveTo(scriptPosition_ + delta, frames); }

FingerTrack& FingerTrack::Hold(int frames) {
    if (!CheckDown("hold", true) || !CheckFrames("holds", frames)) return *this;
    // A move to the same spot has a zero delta, which Poll reports as Stationary.
    for (int i = 0; i < frames; ++i) steps_.push_back({Kind::Move, scriptPosition_, 1});
    return *this;
}

FingerTrack& FingerTrack::Release() {
    if (!CheckDown("release", true)) return *this;
    // Lifting takes a frame of its own, after the last move or hold.
    steps_.push_back({Kind::Release, scriptPosition_, 1});
    scriptDown_ = false;
    return *this;
}

FingerTrack& FingerTrack::Cancel() {
    if (!CheckDown("be cancelled", true)) return *this;
    steps_.push_back({Kind::Cancel, scriptPosition_, 1});
    scriptDown_ = false;
    return *this;
}

FingerTrack& ScriptedInputProvider::Finger(int fingerId) {
    for (auto& track : tracks_)
        if (track->fingerId_ == fingerId) return *track;
    // The unique_ptr keeps references returned earlier valid when tracks_ grows. The constructor
    // is private to this friend class, so std::make_unique could not call it.
    tracks_.push_back(std::unique_ptr<FingerTrack>(new FingerTrack(fingerId)));
    return *tracks_.back();
}

// True when there are no tracks, and also while a finger whose steps have run out is still held
// down.
bool ScriptedInputProvider::finished() const {
    return std::all_of(tracks_.begin(), tracks_.end(), [](const auto& track) { return track->finished(); });
}

void ScriptedInputProvider::SetMouse(Vec2 position, bool buttonHeld) {
    mousePresent_ = true;
    mousePosition_ = position;
    mouseHeld_ = buttonHeld;
}

void ScriptedInputProvider::RemoveMouse() {
    mousePresent_ = false;
    mouseHeld_ = false;
}

void ScriptedInputProvider::SetKeyHeld(KeyCode key, bool held) {
    // Removing the key first keeps it in the list at most once, however often it is set as held.
    std::erase(keysHeld_, key);
    if (held) keysHeld_.push_back(key);
}

void ScriptedInputProvider::TapKey(KeyCode key) { keysTapped_.push_back(key); }

void ScriptedInputProvider::Poll(InputFrame& frame) {
    std::vector<std::pair<long long, Touch>> touches;
    for (auto& owned : tracks_) {
        FingerTrack& track = *owned;
        bool hasStep = !track.steps_.empty();
        FingerTrack::Step step = hasStep ? track.steps_.front() : FingerTrack::Step{};
        if (hasStep) track.steps_.pop_front();
        // Out of steps and up, the finger is absent; out of steps but down, it goes on as
        // Stationary.
        if (!hasStep && !track.down_) continue;

        Touch touch;
        touch.fingerId = track.fingerId_;
        if (!hasStep) {
            touch.phase = TouchPhase::Stationary;
        } else {
            switch (step.kind) {
                // Continues the loop over tracks: the step is used up and no touch is reported.
                case FingerTrack::Kind::Up: continue;
                case FingerTrack::Kind::Press:
                    track.down_ = true;
                    track.position_ = step.position;
                    track.tapCount_ = step.tapCount;
                    // Numbered at each press, so a finger that lifts and presses again gets a
                    // later place.
                    track.downOrder_ = nextDownOrder_++;
                    touch.phase = TouchPhase::Began;
                    break;
                case FingerTrack::Kind::Move:
                    // The delta needs the old position, so it is taken before position_ is
                    // overwritten.
                    touch.deltaPosition = step.position - track.position_;
                    track.position_ = step.position;
                    touch.phase = touch.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
                    break;
                case FingerTrack::Kind::Release:
                case FingerTrack::Kind::Cancel:
                    track.down_ = false;
                    touch.phase = step.kind == FingerTrack::Kind::Release ? TouchPhase::Ended : TouchPhase::Canceled;
                    break;
            }
        }
        touch.position = track.position_;
        touch.tapCount = track.tapCount_;
        touches.emplace_back(track.downOrder_, touch);
    }
    // Tracks are visited in creation order, but a frame lists fingers in the order they went down.
    // If finger 1 pressed before finger 0, it comes first even when the track of 0 is older.
    std::stable_sort(touches.begin(), touches.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [order, touch] : touches) frame.touches.push_back(touch);

    frame.mousePresent = mousePresent_;
    frame.mousePosition = mousePosition_;
    frame.mouseButtonHeld = mouseHeld_;
    frame.keysHeld = keysHeld_;
    // A tapped key that is also held is not listed twice. Clearing the taps afterwards makes the
    // key go up in the next poll unless it is held or tapped again.
    for (KeyCode key : keysTapped_)
        if (std::find(frame.keysHeld.begin(), frame.keysHeld.end(), key) == frame.keysHeld.end())
            frame.keysHeld.push_back(key);
    keysTapped_.clear();
    frame.text = std::move(typed_);
    // A moved-from string has an unspecified value, so it is cleared explicitly before more text
    // is added.
    typed_.clear();
}

}  // namespace engine
