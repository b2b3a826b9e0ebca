/*
 * Declares the controller that plays animations on numbered tracks of one skeleton component.
 * Calls go through State(), which follows a Ref to the component, while per-track entries and
 * speeds live in the tracks map. Subclasses can override single calls and reuse State() and
 * RefreshPose().
 */
#pragma once
#include <map>
#include <memory>

#include "creatures/animation/ISpineAnimationsController.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonComponent.h"

/// The animation wrapper of a skeleton in the world.
class SpineAnimationsController : public ISpineAnimationsController {
public:
    explicit SpineAnimationsController(engine::SkeletonComponent* skeleton);

    // Creates the record on first use, so it also changes the track the first time an index is
    // asked for.
    SpineTrack& GetTrackByIndex(int ind) override;
    std::shared_ptr<engine::TrackEntry> AddToPlaySequence(const SpineAni& animation, bool loop, float delay) override;
    std::shared_ptr<engine::TrackEntry> AddToPlaySequence(const AnimationReferenceAsset& animation, int trackIndex,
                                                          bool loop, float delay) override;
    void TrackEntry(std::shared_ptr<engine::TrackEntry> entry) override { trackableEntry = std::move(entry); }
    std::shared_ptr<engine::TrackEntry> SetAnimation(const SpineAni& animation, bool loop) override;
    std::shared_ptr<engine::TrackEntry> SetAnimation(const AnimationReferenceAsset& animation, int trackIndex,
                                                     bool loop) override;
    // Replaces what plays here; a subclass may queue instead, so callers should not count on an
    // immediate stop.
    std::shared_ptr<engine::TrackEntry> PlayEmptyAnimation(int trackIndex) override;
    void StopCurrentAnimation(int trackIndex) override;
    void RemoveAnimation(const SpineAni& animation) override;
    void ResetTrack(int track) override;
    SpineAni AddRef(const AnimationReferenceAsset& reference, int trackInd) override;
    engine::Event<engine::TrackEntry&, const engine::SkeletonEvent&>::Token AddListener(
        SkeletonEventHandler handler) override;
    // Takes the token that AddListener returned; does nothing once the state is gone.
    void RemoveListener(engine::Event<engine::TrackEntry&, const engine::SkeletonEvent&>::Token token) override;

    engine::Ref<engine::SkeletonComponent> skeletonAnimation;
    // References returned by GetTrackByIndex point into this map and stay valid while other tracks
    // are added.
    std::map<int, SpineTrack> tracks;
    std::shared_ptr<engine::TrackEntry> trackableEntry;

protected:
    engine::AnimationState* State() const;
    /// Back to the setup pose and one update by the frame time.
    void RefreshPose();
};
