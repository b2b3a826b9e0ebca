#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/skeleton/SkeletonComponent.h"

namespace engine {

/// Keeps its object on a bone of a skeleton: every frame, after every skeleton has advanced, it
/// takes the bone's world position (and, as asked, rotation and scale). Without a skeleton it
/// stays where it is; an unknown bone is logged once and the object stays.
class BoneFollower : public Behaviour {
public:
    /// The skeleton followed (world or UI); none stops following.
    Ref<SkeletonComponent> skeleton;
    /// Name of the bone followed.
    std::string boneName;
    /// Take the bone's x and y.
    bool followXYPosition = true;
    /// Take the skeleton's depth (z); otherwise keep the object's own.
    bool followZPosition = true;
    /// Take the bone's world rotation (about z, on top of the skeleton object's rotation).
    bool followBoneRotation = true;
    /// Take the bone's local scale as the object's local x and y scale.
    bool followLocalScale = false;

    /// Follows `bone` of `target`; false (logged) when the skeleton has no such bone.
    bool SetBone(SkeletonComponent* target, const std::string& bone);
    /// Moves the object onto the bone now.
    void Follow();

    void Awake() override;

private:
    std::string reported_;  // bone last logged as missing, so a bad name logs once
};

}  // namespace engine
