#pragma once
#include <functional>

/// The skeleton tracks of a creature: body 0, body-turn blend 1, face 2, then free tracks.
enum class AnimationTrack {
    TrackBody = 0, TrackMixing = 1, TrackFace = 2,
    Track01 = 3, Track02 = 4, Track03 = 5, Track04 = 6, Track05 = 7, Track06 = 8, Track07 = 9, Track08 = 10, Track09 = 11
};

/// The face a creature shows.
enum class Emotion { Neutral = 0, Positive = 1, Negative = 2, Empty = 3 };

/// Which way a creature faces for a talk, a listen or a sleep.
enum class Direction { Right = 0, Left = 1, Neutral = 2 };

/// The stop contract of every animation controller.
class IEndable {
public:
    virtual ~IEndable() = default;
    /// Stops at once (`instant`) or gracefully, then calls `callback` (which may be empty).
    virtual void End(bool instant, std::function<void()> callback) = 0;
};

/// Something whose progress can be read.
class ITrackable {
public:
    virtual ~ITrackable() = default;
    virtual float GetProgress() = 0;
};
