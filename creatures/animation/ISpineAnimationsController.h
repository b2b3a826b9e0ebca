#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/skeleton/TrackEntry.h"

/// One animation of a skeleton data, named by its path in the skeleton ("idle/bodyFrontIdle01").
using AnimationReferenceAsset = std::string;

/// An animation with the track it plays on.
struct SpineAni {
    AnimationReferenceAsset referenceAnimation;
    int index = 0;
};

/// A wrapper's record of one track: the entry it set last there and the track's time scale.
struct SpineTrack {
    int index = 0;
    std::shared_ptr<engine::TrackEntry> track;
    float timeScale = 1;

    /// Keeps the entry and gives it the record's time scale.
    void setAnimation(std::shared_ptr<engine::TrackEntry> entry);
    /// Entry time scale 0.
    void pause();
    /// Entry time scale back to the record's.
    void continueT();
    /// Record and entry time scale.
    void setTimeScale(float scale);
};

/// Handler of a skeleton's animation events (all tracks).
using SkeletonEventHandler = std::function<void(engine::TrackEntry&, const engine::SkeletonEvent&)>;

/// The multi-track animation wrapper every animation controller plays through. Several wrappers
/// may drive one skeleton: they share its animation state and keep their own track records.
/// Entries are null when the skeleton has no animation state or the name is unknown (logged).
class ISpineAnimationsController {
public:
    virtual ~ISpineAnimationsController() = default;

    /// The record of a track; on first use it takes the empty animation queued on the track.
    virtual SpineTrack& GetTrackByIndex(int ind) = 0;
    /// Queues after the track's last entry; the record keeps its entry.
    virtual std::shared_ptr<engine::TrackEntry> AddToPlaySequence(const SpineAni& animation, bool loop, float delay) = 0;
    virtual std::shared_ptr<engine::TrackEntry> AddToPlaySequence(const AnimationReferenceAsset& animation,
                                                                  int trackIndex, bool loop, float delay) = 0;
    /// Keeps an entry for a caller (not read by the wrapper).
    virtual void TrackEntry(std::shared_ptr<engine::TrackEntry> entry) = 0;
    /// Replaces what plays and is queued on the track; the record takes the new entry.
    virtual std::shared_ptr<engine::TrackEntry> SetAnimation(const SpineAni& animation, bool loop) = 0;
    virtual std::shared_ptr<engine::TrackEntry> SetAnimation(const AnimationReferenceAsset& animation, int trackIndex,
                                                             bool loop) = 0;
    virtual std::shared_ptr<engine::TrackEntry> PlayEmptyAnimation(int trackIndex) = 0;
    virtual void StopCurrentAnimation(int trackIndex) = 0;
    virtual void RemoveAnimation(const SpineAni& animation) = 0;
    /// Clears the track, back to the setup pose, one update, the empty animation queued.
    virtual void ResetTrack(int track) = 0;
    /// A record of the animation and the track; nothing is played.
    virtual SpineAni AddRef(const AnimationReferenceAsset& reference, int trackInd) = 0;
    /// Subscribes to the animation events of every track; the token unsubscribes.
    virtual engine::Event<engine::TrackEntry&, const engine::SkeletonEvent&>::Token AddListener(
        SkeletonEventHandler handler) = 0;
    virtual void RemoveListener(engine::Event<engine::TrackEntry&, const engine::SkeletonEvent&>::Token token) = 0;
};
