/*
 * Plays one clip at a time and calls methods by name as the clip passes its events. Play points
 * the playhead at a clip in clips_ and, if the component is enabled, joins the animation module,
 * which calls Advance each frame. Advance walks from one event or loop end to the next and hands
 * each batch to FireEvents. Receivers may restart, stop, disable or destroy the component in
 * mid-walk, so generation_ and a Ref to itself show whether the walk may go on.
 */
#include "engine/animation/Animation.h"

#include "engine/animation/AnimationEventRegistry.h"
#include "engine/animation/AnimationModule.h"
#include "engine/core/Engine.h"
#include "platform/Log.h"

namespace engine {
namespace {

constexpr double kSlack = 1e-6;
constexpr int kMaxStepsPerAdvance = 10000;

}  // namespace

void Animation::AddClip(AnimationClip clip) {
    clip.SortEvents();
    for (AnimationClip& existing : clips_)
        if (existing.name == clip.name) {
            bool wasPlaying = playing_ && current_ == clip.name;
            existing = std::move(clip);
            // The playhead's place in the old clip means nothing in the new one.
            if (wasPlaying) Play(existing.name);
            return;
        }
    if (clips_.empty()) defaultClip_ = clip.name;
    clips_.push_back(std::move(clip));
}

const AnimationClip* Animation::GetClip(const std::string& name) const {
    for (const AnimationClip& clip : clips_)
        if (clip.name == name) return &clip;
    return nullptr;
}

void Animation::SetDefaultClip(const std::string& name) {
    if (!GetClip(name)) {
        platform::Log::Error("Animation on '" + this->name() + "' has no clip \"" + name + "\" to make the default.");
        return;
    }
    defaultClip_ = name;
}

bool Animation::Play() {
    if (defaultClip_.empty()) {
        platform::Log::Error("Animation on '" + name() + "' has no clip to play; add one with AddClip.");
        return false;
    }
    return Play(defaultClip_);
}

// On a disabled component this sets the playing state, but time does not move until OnEnable joins
// the module; with playAutomatically_ set, OnEnable restarts the default clip instead.
bool Animation::Play(const std::string& clipName) {
    const AnimationClip* clip = GetClip(clipName);
    if (!clip) {
        platform::Log::Error("Animation on '" + name() + "' has no clip \"" + clipName + "\" to play.");
        return false;
    }
    current_ = clipName;
    playhead_.Start(clip);
    playing_ = true;
    ++generation_;
    if (isActiveAndEnabled()) Engine::Current().Module<AnimationModule>().Add(this);
    return true;
}

void Animation::Stop() {
    playing_ = false;
    // Stopping changes the generation too, so a FireEvents call in progress drops the rest of its
    // batch.
    ++generation_;
}

void Animation::OnEnable() {
    Engine::Current().Module<AnimationModule>().Add(this);
    if (playAutomatically_ && !defaultClip_.empty()) Play();
}

void Animation::OnDisable() { Stop(); }

bool Animation::FireEvents(const std::vector<const AnimationEvent*>& events) {
    Ref<Animation> self(this);
    const long long generation = generation_;
    for (const AnimationEvent* event : events) {
        int called = AnimationEventRegistry::Send(*gameObject(), event->function);
        // The receiver may have destroyed this component, so no member may be touched before this
        // check.
        if (!self) return false;
        if (called == 0 && reported_.insert(event->function).second)
            platform::Log::Error("Animation event \"" + event->function + "\" of clip \"" + current_ + "\" on '" +
                                 name() + "' reached no method: no behaviour of the object registered \"" +
                                 event->function + "\" with AnimationEventRegistry.");
        if (!isActiveAndEnabled() || generation_ != generation) return false;
    }
    return true;
}

void Animation::Advance(float deltaTime) {
    if (!playing_) return;
    Ref<Animation> self(this);
    double budget = deltaTime;
    for (int step = 0; step < kMaxStepsPerAdvance; ++step) {
        const long long generation = generation_;
        if (!FireEvents(playhead_.TakeStartEvents())) {
            if (self && generation_ != generation && playing_) continue;  // restarted by an event
            return;
        }
        if (playhead_.finished()) {
            // Cleared before `ended` is raised, so a handler's Play is not undone here; the name
            // is copied because that Play overwrites current_.
            playing_ = false;
            std::string clipName = current_;
            ended.Invoke(clipName);
            return;
        }
        // Tested after the start events and the end, so a frame landing exactly on a loop or clip
        // end still delivers them.
        if (budget <= 1e-12) return;
        double now = playhead_.time();
        double target = now + budget;
        // The limit lies past target so that an event a hair after it is still seen and taken
        // within kSlack. With 0.25 s to spend from time 0 and an event at 0.1, the first stop is
        // 0.1 and 0.15 s remain.
        double next = playhead_.NextStop(target + 1);
        double stop = next <= target + kSlack ? next : target;
        budget = stop >= target ? 0 : budget - (stop - now);
        if (!FireEvents(playhead_.MoveTo(stop))) {
            if (self && generation_ != generation && playing_) continue;
            return;
        }
    }
    platform::Log::Error("Animation on '" + name() + "': clip \"" + current_ +
                         "\" needs too many steps in one frame (a loop much shorter than a frame?).");
}

}  // namespace engine

namespace engine {

// Looks at playback as a whole, not at one clip: switching clips keeps it waiting, and a looping
// clip holds it until stopped.
WaitUntil WaitForClipEnd(Ref<Animation> ref) {
    return WaitUntil{[ref] { return !ref || !ref->isPlaying(); }};
}

}  // namespace engine
