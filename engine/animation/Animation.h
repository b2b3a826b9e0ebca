#pragma once
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine {

/// A plain clip player: plays one of its clips at a time by scaled time, calls the clip's events
/// on this object's behaviours by name (AnimationEventRegistry), and raises `ended` when a
/// non-looping clip reaches its end. Plays its default clip when enabled if `playAutomatically`.
/// Disabling it stops playback without `ended`.
class Animation : public Behaviour {
public:
    /// Adds a clip, replacing one of the same name; the first clip added becomes the default.
    void AddClip(AnimationClip clip);
    /// The clip called `name`, or nullptr.
    const AnimationClip* GetClip(const std::string& name) const;
    /// Name of the default clip ("" when there are no clips).
    const std::string& defaultClip() const { return defaultClip_; }
    /// Makes `name` the default clip; an unknown name is logged and ignored.
    void SetDefaultClip(const std::string& name);
    bool playAutomatically() const { return playAutomatically_; }
    void SetPlayAutomatically(bool play) { playAutomatically_ = play; }

    /// Plays the default clip from its start; false (logged) when there is none.
    bool Play();
    /// Plays `clipName` from its start; false (logged) when there is no such clip.
    bool Play(const std::string& clipName);
    /// Stops at once; `ended` is not raised.
    void Stop();
    bool isPlaying() const { return playing_; }
    bool IsPlaying(const std::string& clipName) const { return playing_ && current_ == clipName; }
    /// Name of the clip playing or last played.
    const std::string& currentClip() const { return current_; }
    double normalizedTime() const { return playhead_.normalizedTime(); }

    /// Raised once with the clip's name when a non-looping clip plays to its end.
    Event<const std::string&> ended;

    /// Advances by `deltaTime` seconds; the animation module calls this each frame.
    void Advance(float deltaTime);

    /// Joins the animation module; plays the default clip when asked to.
    void OnEnable() override;
    /// Stops playback.
    void OnDisable() override;

private:
    friend class AnimationModule;
    bool FireEvents(const std::vector<const AnimationEvent*>& events);

    std::deque<AnimationClip> clips_;  // a deque keeps the playing clip in place as clips are added
    std::string defaultClip_;
    std::string current_;
    ClipPlayhead playhead_;
    long long generation_ = 0;  // counts Play calls, so event handlers that restart are noticed
    bool playing_ = false;
    bool playAutomatically_ = true;
    bool registered_ = false;
    std::set<std::string> reported_;
};

/// A routine wait that resumes when `animation` is no longer playing (its clip ended or it was
/// stopped), or it is gone.
WaitUntil WaitForClipEnd(Ref<Animation> animation);

}  // namespace engine
