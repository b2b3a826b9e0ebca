#pragma once
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Object.h"

namespace engine {

class BoneFollower;
class SkeletonComponent;
class SkeletonUtilityBone;

/// Advances the skeletons in the animate stage: every active skeleton in registration order,
/// then the utility bones in follow mode and the bone followers, so followers see this frame's pose.
class SkeletonModule : public EngineModule {
public:
    /// Called by each skeleton when it wakes; destroyed ones drop out by themselves.
    void Register(SkeletonComponent* skeleton);
    /// Called by each bone follower when it wakes.
    void Register(BoneFollower* follower);
    /// Called by each utility bone when it wakes.
    void Register(SkeletonUtilityBone* utilityBone);

    /// Every skeleton registered so far, in the order they woke: a switched-off one stays, a
    /// destroyed one tests false until the next animate stage drops it. The desktop draws the
    /// world skeletons from here.
    const std::vector<Ref<SkeletonComponent>>& skeletons() const { return skeletons_; }

    /// Moves the bones that override-mode utility bones hold on `skeleton`, then refreshes its world transforms.
    void ApplyOverrides(SkeletonComponent& skeleton);

    /// Advances the skeletons by the scaled frame time, then moves the followers.
    void OnAnimate(float deltaTime, float unscaledDeltaTime) override;

private:
    std::vector<Ref<SkeletonComponent>> skeletons_;
    std::vector<Ref<SkeletonUtilityBone>> utilityBones_;
    std::vector<Ref<BoneFollower>> followers_;
};

}  // namespace engine
