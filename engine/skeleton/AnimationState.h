#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/TrackEntry.h"

namespace engine {

/// Plays animations of one skeleton data on tracks 0..11 and poses skeletons with them.
///
/// Each track has a current entry and a queue after it. Update(dt) advances time, starts queued
/// entries when their delay is reached, fades replaced entries out over the new entry's
/// mixDuration, and raises every notification (see TrackEntry) in time order: events and loop
/// completions land on exactly the keys passed, whatever the split of dt into frames. Calls made
/// between updates (SetAnimation, ClearTrack...) queue their notifications for the next Update,
/// so listeners added to a returned entry still hear its start.
///
/// Apply(skeleton) poses bones from the setup pose: track 0 first, each higher track blended over
/// the result with its entries' effective alpha; the current entries' attachment keys override
/// the slots' own attachments.
///
/// Bad calls (track outside 0..11, unknown animation name) are logged and return null.
class AnimationState {
public:
    /// Number of tracks.
    static constexpr int kTrackCount = 12;
    /// Slack (seconds) when comparing stepped times with key times, so ten 0.1 s frames reach 1 s.
    static constexpr double kTimeSlack = 1e-5;

    /// A state over `data`; skeletons it applies to must share that data.
    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    /// Entries still held elsewhere count as disposed (without notifications).
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    /// Multiplies every Update's time (0 freezes every track).
    float timeScale = 1;
    /// Mix duration new entries start with (seconds).
    float defaultMix = 0;

    /// The skeleton data.
    const SkeletonData& data() const { return *data_; }

    /// Plays an animation at once: the track's queue is dropped (disposed), the current entry is
    /// interrupted and fades out over the new entry's mixDuration, then ends.
    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& animationName, bool loop);
    /// Queues an animation after the track's last entry. delay > 0: that entry's track time at
    /// which this one starts; delay <= 0: from its end (a loop: its next loop end) minus this
    /// entry's mix duration, shifted by `delay`. On an empty track it becomes current at once and
    /// waits `delay` seconds.
    std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& animationName, bool loop, float delay);
    /// Fades the track out over `mixDuration` seconds; the track is then empty.
    std::shared_ptr<TrackEntry> SetEmptyAnimation(int track, float mixDuration);
    /// Queues a fade-out like AddAnimation; with delay <= 0 the fade ends when the last entry ends.
    std::shared_ptr<TrackEntry> AddEmptyAnimation(int track, float mixDuration, float delay);
    /// Empties a track at once: its entries end (queued ones are disposed); no fade.
    void ClearTrack(int track);
    /// ClearTrack on every track.
    void ClearTracks();
    /// The current entry of a track, or null.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;

    /// Advances every track by `deltaTime` × timeScale seconds and raises the notifications.
    void Update(float deltaTime);
    /// Poses `skeleton` and refreshes its world transforms.
    void Apply(Skeleton& skeleton) const;

    // State-wide listeners, raised after the entry's own, for every entry of every track.
    /// Any entry began playing.
    Event<TrackEntry&> start;
    /// Any entry was replaced.
    Event<TrackEntry&> interrupt;
    /// Any entry stopped for good.
    Event<TrackEntry&> end;
    /// Any entry was disposed.
    Event<TrackEntry&> dispose;
    /// Any entry finished a loop (or its only pass).
    Event<TrackEntry&> complete;
    /// Any entry passed an event key ("sound", "loader", "step"...).
    Event<TrackEntry&, const SkeletonEvent&> event;

private:
    enum class Notice { Start, Interrupt, End, Dispose, Complete, Event };
    struct Pending {
        Notice kind;
        std::shared_ptr<TrackEntry> entry;
        SkeletonEvent payload;
    };

    bool CheckTrack(int track, const char* operation) const;
    const SkeletonClip* FindClip(const std::string& name, int track, const char* operation) const;
    std::shared_ptr<TrackEntry> Set(int track, const SkeletonClip& clip, bool loop);
    std::shared_ptr<TrackEntry> Add(int track, const SkeletonClip& clip, bool loop, float delay, float mixDuration);
    void Begin(const std::shared_ptr<TrackEntry>& entry);
    void DropQueue(TrackEntry& entry);
    void EndChain(std::shared_ptr<TrackEntry> entry);
    void UpdateTrack(int track, double delta);
    void Play(const std::shared_ptr<TrackEntry>& entry, double seconds);
    void QueueCrossings(const std::shared_ptr<TrackEntry>& entry, double after, double upTo);
    void Queue(Notice kind, const std::shared_ptr<TrackEntry>& entry, SkeletonEvent payload = {});
    void Drain();

    std::shared_ptr<const SkeletonData> data_;
    std::shared_ptr<TrackEntry> tracks_[kTrackCount];
    std::vector<Pending> pending_;
    bool draining_ = false;
};

}  // namespace engine
