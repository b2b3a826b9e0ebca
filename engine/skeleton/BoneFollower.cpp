/*
 * Makes an object copy the place, turn and scale of a bone, each part switched by its own flag.
 * Awake registers the follower with the SkeletonModule, SetBone picks the bone, and Follow copies
 * its current pose. Both look the bone up by name and share reported_, so a missing bone is logged
 * once and not on every call.
 */
#include "engine/skeleton/BoneFollower.h"

#include "engine/core/Engine.h"
#include "engine/skeleton/SkeletonModule.h"
#include "platform/Log.h"

namespace engine {

void BoneFollower::Awake() { Engine::Current().Module<SkeletonModule>().Register(this); }

// The target and name are kept even on failure. True can also mean the skeleton is not there yet;
// Follow then does the check.
bool BoneFollower::SetBone(SkeletonComponent* target, const std::string& bone) {
    skeleton = target;
    boneName = bone;
    reported_.clear();
    if (target && target->skeleton() && !target->skeleton()->FindBone(bone)) {
        reported_ = bone;
        platform::Log::Error("BoneFollower on \"" + name() + "\": skeleton \"" + target->name() + "\" has no bone \"" +
                             bone + "\"");
        return false;
    }
    return true;
}

void BoneFollower::Follow() {
    SkeletonComponent* target = skeleton.get();
    if (!target || !target->skeleton()) return;
    const Bone* bone = target->skeleton()->FindBone(boneName);
    if (!bone) {
        if (reported_ != boneName) {
            reported_ = boneName;
            platform::Log::Error("BoneFollower on \"" + name() + "\": skeleton \"" + target->name() +
                                 "\" has no bone \"" + boneName + "\"");
        }
        return;
    }
    Transform* self = transform();
    if (followXYPosition || followZPosition) {
        Vec3 onBone = target->SkeletonToWorld(bone->worldPosition());
        Vec3 current = self->position();
        self->SetPosition({followXYPosition ? onBone.x : current.x, followXYPosition ? onBone.y : current.y,
                           followZPosition ? onBone.z : current.z});
    }
    // The bone's angle is relative to its skeleton, so the skeleton object's own rotation is
    // applied outside it.
    if (followBoneRotation)
        self->SetRotation(target->transform()->rotation() * Quat::Euler(0, 0, bone->worldRotation()));
    if (followLocalScale) self->SetLocalScale({bone->scaleX, bone->scaleY, self->localScale().z});
}

}  // namespace engine
