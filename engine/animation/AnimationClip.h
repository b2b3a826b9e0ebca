#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

/// A timed point of a clip that calls a method of the animated object's behaviours by name
/// (see AnimationEventRegistry).
struct AnimationEvent {
    /// Seconds of clip time, 0..length.
    double time = 0;
    std::string function;
};

/// A headless animation clip: only its timing matters (length, looping, events).
///
/// JSON: {"name": "Bounce", "length": 0.5, "loop": false,
///        "events": [{"time": 0.1, "function": "BounceStartEvent"}, ...]}
/// "loop" and "events" are optional. An event at 0 fires when the clip (or each loop) starts; an
/// event at `length` fires when it (or each loop) ends.
struct AnimationClip {
    std::string name;
    /// Seconds; a looping clip needs a positive length.
    double length = 0;
    bool loop = false;
    /// Sorted by time; ties keep their authored order.
    std::vector<AnimationEvent> events;

    /// Sorts events; call after editing `events` by hand.
    void SortEvents();
    /// Reads a clip; on a bad value logs an error naming `source` and returns nothing.
    static std::optional<AnimationClip> FromJson(const nlohmann::json& json, const std::string& source);
};

/// The playback position within one clip, with the events still due in the current loop.
class ClipPlayhead {
public:
    /// Starts `clip` (not owned; must outlive the playhead) at time 0.
    void Start(const AnimationClip* clip);
    const AnimationClip* clip() const { return clip_; }
    /// Seconds into the current loop.
    double time() const { return time_; }
    /// Completed loops plus the fraction of the current one; a non-looping clip stops at 1.
    double normalizedTime() const;
    /// A non-looping clip reached its end.
    bool finished() const { return finished_; }
    /// Loops completed so far.
    long long loops() const { return loops_; }
    /// The start events of the clip or of a new loop have not been taken yet.
    bool startPending() const { return startPending_; }

    /// The next clip time (in the current loop) at which something happens: the next due event, the
    /// loop or clip end, or `limit`, whichever is first.
    double NextStop(double limit) const;
    /// Moves to `time` (not beyond NextStop) and returns the events now due, in order. Reaching the
    /// end of a loop wraps to the next loop; its start events come from the next call.
    std::vector<const AnimationEvent*> MoveTo(double time);
    /// Events due at the start of the clip or of a new loop (time 0); empty once taken.
    std::vector<const AnimationEvent*> TakeStartEvents();

private:
    const AnimationClip* clip_ = nullptr;
    double time_ = 0;
    long long loops_ = 0;
    size_t nextEvent_ = 0;
    bool startPending_ = false;
    bool finished_ = false;
};

}  // namespace engine
