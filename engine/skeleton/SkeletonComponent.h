#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/skeleton/AnimationState.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

/// A skeleton with its animation state on an object; base of the world skeleton
/// (SkeletonAnimation) and the UI skeleton (SkeletonGraphic), which share this whole API.
///
/// The engine advances it in the animate stage of each frame (after routines, before LateUpdate):
/// state.Update(deltaTime × timeScale), state.Apply(skeleton), utility-bone overrides; bone
/// followers move after every skeleton has advanced. Skeleton space maps to the scene through the
/// object's transform, scaled by unitsPerSkeletonUnit().
class SkeletonComponent : public Behaviour {
public:
    /// Made with its data, or with none to be given later (then call Initialize).
    explicit SkeletonComponent(std::shared_ptr<const SkeletonData> data = nullptr);

    /// The skeleton data; a change takes effect at Initialize(true).
    std::shared_ptr<const SkeletonData> skeletonData;
    /// Skin worn from initialisation on; empty or "default" wears none (the default skin shows).
    std::string initialSkinName;
    /// Whether the animation set through SetAnimationName loops.
    bool loop = false;
    /// Multiplies the frame time given to the animation state.
    float timeScale = 1;

    /// Builds the skeleton and state from `skeletonData` (only when none exist yet, unless
    /// `overwrite`): initial skin, setup pose, the starting animation on track 0. A rebuilt state
    /// starts without listeners.
    void Initialize(bool overwrite);
    /// Whether a skeleton and state exist.
    bool valid() const { return skeleton_ != nullptr; }
    /// The skeleton (initialised on first use, so an object not yet awake has one too), or
    /// nullptr while there is no data.
    Skeleton* skeleton() {
        if (!skeleton_ && skeletonData) Initialize(false);
        return skeleton_.get();
    }
    /// The animation state, made like skeleton().
    AnimationState* state() {
        if (!state_ && skeletonData) Initialize(false);
        return state_.get();
    }

    /// Name of track 0's current animation ("" when the track is empty); before initialisation,
    /// the starting animation.
    std::string AnimationName() const;
    /// Plays `name` on track 0 with `loop` unless it already plays there ("" clears the track);
    /// before initialisation it becomes the starting animation.
    void SetAnimationName(const std::string& name);

    /// Advances the state by `deltaTime` (scaled by timeScale) and poses the skeleton now.
    void Advance(float deltaTime);

    /// Units of the object's local space per skeleton unit: 1 in the world, 100 in the UI.
    virtual float unitsPerSkeletonUnit() const { return 1; }
    /// A skeleton-space point in world coordinates.
    Vec3 SkeletonToWorld(Vec2 point) const;
    /// A world point in skeleton space (depth dropped).
    Vec2 WorldToSkeleton(Vec3 point) const;
    /// World box of what the current pose draws: every shown attachment that has an area, through
    /// its bone and the object's transform (depth: the object's). None when nothing shown has an area.
    std::optional<Bounds> DrawnBounds() const;
    /// World position of a bone of the current pose; an unknown bone is logged and gives none.
    std::optional<Vec3> BoneWorldPosition(const std::string& boneName) const;

    void Awake() override;

private:
    std::shared_ptr<Skeleton> skeleton_;
    std::shared_ptr<AnimationState> state_;
    std::string animationName_;
};

}  // namespace engine
