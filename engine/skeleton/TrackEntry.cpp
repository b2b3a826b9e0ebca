/*
 * Derives an entry's pose time, completion and blend weight from its track time and mix time.
 * Weights depend on neighbours: an entry fades in over the one it mixes from, and loses share to
 * those that follow it.
 */
#include "engine/skeleton/TrackEntry.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/AnimationState.h"

namespace engine {

// `clip_` is a bare pointer, so `clip` must belong to `data`, which this entry keeps alive.
TrackEntry::TrackEntry(std::shared_ptr<const SkeletonData> data, const SkeletonClip& clip, int trackIndex, bool loop)
    : loop(loop), animationEnd(clip.duration), data_(std::move(data)), clip_(&clip), trackIndex_(trackIndex) {}

float TrackEntry::animationTime() const {
    double duration = static_cast<double>(animationEnd) - animationStart;
    // With a range of 0.5 to 1.5 and track time 2.25, this gives 0.5 + 0.25 = 0.75. An empty range
    // skips fmod, which would yield NaN.
    if (loop && duration > 0) return static_cast<float>(animationStart + std::fmod(trackTime_, duration));
    return static_cast<float>(std::min<double>(animationStart + trackTime_, animationEnd));
}

bool TrackEntry::isComplete() const {
    return trackTime_ + AnimationState::kTimeSlack >= static_cast<double>(animationEnd) - animationStart;
}

float TrackEntry::MixFraction() const {
    if (!mixingFrom_ || mixDuration <= 0) return 1;
    return Mathf::Clamp01(mixTime_ / mixDuration);
}

float TrackEntry::effectiveAlpha() const {
    if (!playing_ || disposed_) return 0;
    float share = MixFraction();
    // A fully mixed entry whose successors are at 0.25 and 0.5 keeps 0.75 * 0.5 = 0.375 of its
    // alpha.
    for (auto to = mixingTo_.lock(); to; to = to->mixingTo_.lock()) share *= 1 - to->MixFraction();
    return Mathf::Clamp01(alpha) * share;
}

void TrackEntry::ClearListeners() {
    start.Clear();
    interrupt.Clear();
    end.Clear();
    dispose.Clear();
    complete.Clear();
    event.Clear();
}

WaitUntil WaitForComplete(std::shared_ptr<TrackEntry> entry) {
    return WaitUntil{[entry = std::move(entry)] {
        return !entry || entry->completedLoops() > 0 || entry->isDisposed();
    }};
}

}  // namespace engine
