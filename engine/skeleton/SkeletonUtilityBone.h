#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/skeleton/SkeletonComponent.h"

namespace engine {

/// An object tied to one bone in one of two directions. Follow: the object sits on the animated
/// bone each frame (like a BoneFollower, position only). Override: the bone is put at the
/// object's world position after the animation is applied, and its child bones move with it
/// (how the eyes look at a point while the body animates).
class SkeletonUtilityBone : public Behaviour {
public:
    /// Which side leads.
    enum class Mode { Follow, Override };

    /// The skeleton whose bone is tied.
    Ref<SkeletonComponent> skeleton;
    /// Name of the tied bone.
    std::string boneName;
    /// Follow (default) or Override.
    Mode mode = Mode::Follow;

    /// Follow mode: puts the object on the bone now.
    void Follow();
    /// Override mode: moves the bone of `target` to the object (the caller refreshes world transforms).
    void Override(SkeletonComponent& target);

    void Awake() override;

private:
    Bone* FindBone(SkeletonComponent& target);
    std::string reported_;
};

}  // namespace engine
