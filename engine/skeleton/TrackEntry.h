#pragma once
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/skeleton/SkeletonClip.h"

namespace engine {

class SkeletonData;

/// One animation played on a track of an AnimationState, from SetAnimation or AddAnimation.
/// Held by shared pointer: callers may keep an entry after it ended (it then stays inert).
///
/// Notifications (all raised during AnimationState::Update, entry listeners before the state's):
///   start      when it begins playing (after its delay);
///   interrupt  when another entry replaces it (it may still fade out after this);
///   end        when it stops for good: replaced and faded out, cleared, or past its trackEnd;
///   dispose    after end, or alone for a queued entry dropped before it began; listeners are
///              dropped afterwards;
///   complete   each time a loop finishes (once for a non-looping entry);
///   event      at each event key the entry's animation time passes.
class TrackEntry : public std::enable_shared_from_this<TrackEntry> {
public:
    /// Made by AnimationState.
    TrackEntry(std::shared_ptr<const SkeletonData> data, const SkeletonClip& clip, int trackIndex, bool loop);

    /// The animation this entry plays.
    const SkeletonClip& animation() const { return *clip_; }
    /// Its name ("<empty>" for the empty animation).
    const std::string& animationName() const { return clip_->name; }
    /// Whether this entry plays the empty animation.
    bool isEmptyAnimation() const { return clip_ == &SkeletonClip::Empty(); }
    /// The track it plays on, 0..11.
    int trackIndex() const { return trackIndex_; }

    /// Whether the animation repeats; a non-looping entry holds its last pose after its end.
    bool loop = false;
    /// Multiplies the state's time for this entry; 0 pauses it (negative counts as 0).
    float timeScale = 1;
    /// Weight 0..1 of this entry over what the tracks below it pose.
    float alpha = 1;
    /// Seconds (state time) over which this entry fades in and the entry it replaced fades out.
    float mixDuration = 0;
    /// For the current entry: seconds still to wait before it plays. For a queued entry: the
    /// previous entry's track time at which this one takes over.
    float delay = 0;
    /// The played part of the animation, seconds of animation time (default: all of it).
    float animationStart = 0;
    float animationEnd = 0;
    /// Track time at which the entry ends and its track empties when nothing is queued; never by
    /// default (the empty animation ends at its mix duration).
    double trackEnd = std::numeric_limits<double>::infinity();

    /// Seconds played since it began, scaled by its time scale.
    double trackTime() const { return trackTime_; }
    /// Seconds (state time) this entry has been fading in.
    float mixTime() const { return mixTime_; }
    /// Position in the animation: wraps for a loop, stops at animationEnd otherwise.
    float animationTime() const;
    /// Whether at least one full pass of the animation has played.
    bool isComplete() const;
    /// The weight the entry poses with now: alpha times its share of the track's mix, so an entry
    /// fading out weighs alpha × (1 − mixTime / mixDuration) of the entry replacing it; 0 when
    /// it is queued, waiting for its delay, or ended.
    float effectiveAlpha() const;
    /// How many complete notifications it has raised.
    int completedLoops() const { return completions_; }
    /// Whether its start notification was raised.
    bool hasStarted() const { return startRaised_; }
    /// Whether it is finished with: disposed, or its state is gone.
    bool isDisposed() const { return disposed_; }

    /// The entry queued after this one, or null.
    std::shared_ptr<TrackEntry> next() const { return next_; }
    /// The entry this one replaced while that one still fades out, or null.
    std::shared_ptr<TrackEntry> mixingFrom() const { return mixingFrom_; }
    /// The entry replacing this one while this one fades out, or null.
    std::shared_ptr<TrackEntry> mixingTo() const { return mixingTo_.lock(); }

    /// Raised when the entry begins playing.
    Event<TrackEntry&> start;
    /// Raised when another entry replaces it.
    Event<TrackEntry&> interrupt;
    /// Raised when it stops for good.
    Event<TrackEntry&> end;
    /// Raised last; the entry's listeners are dropped after it.
    Event<TrackEntry&> dispose;
    /// Raised at the end of every loop (once when not looping).
    Event<TrackEntry&> complete;
    /// Raised at every event key its animation time passes.
    Event<TrackEntry&, const SkeletonEvent&> event;

private:
    friend class AnimationState;
    float MixFraction() const;
    void ClearListeners();

    std::shared_ptr<const SkeletonData> data_;  // keeps clip_ alive as long as the entry
    const SkeletonClip* clip_;
    int trackIndex_;
    double trackTime_ = 0;
    double eventHorizon_ = -std::numeric_limits<double>::infinity();  // track time already scanned
    float mixTime_ = 0;
    bool playing_ = false;  // began (delay over); its start is queued
    bool advanced_ = false;  // an Update has moved it
    bool startRaised_ = false;
    bool disposed_ = false;
    int completions_ = 0;
    std::shared_ptr<TrackEntry> next_, mixingFrom_;
    std::weak_ptr<TrackEntry> mixingTo_;
};

/// A routine wait that resumes once `entry` has completed (its first loop, or its end for a
/// non-looping entry), or was disposed without completing (replaced, cleared, its skeleton
/// gone), so a waiting routine never hangs; check `isComplete()` afterwards when it matters.
/// A null entry resumes at the next frame.
WaitUntil WaitForComplete(std::shared_ptr<TrackEntry> entry);

}  // namespace engine
