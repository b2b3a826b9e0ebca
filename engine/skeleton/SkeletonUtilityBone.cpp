/*
 * Ties an object's position to a named bone, copying in the direction the caller picks. Follow
 * converts the bone's position to world space for the object, and Override converts the object's
 * world position into bone coordinates. Both look the bone up by name on each call and do nothing
 * when it is missing.
 */
#include "engine/skeleton/SkeletonUtilityBone.h"

#include "engine/core/Engine.h"
#include "engine/skeleton/SkeletonModule.h"
#include "platform/Log.h"

namespace engine {

void SkeletonUtilityBone::Awake() { Engine::Current().Module<SkeletonModule>().Register(this); }

Bone* SkeletonUtilityBone::FindBone(SkeletonComponent& target) {
    Bone* bone = target.skeleton() ? target.skeleton()->FindBone(boneName) : nullptr;
    // Remembering the last missing name logs it once instead of on each call.
    if (!bone && target.skeleton() && reported_ != boneName) {
        reported_ = boneName;
        platform::Log::Error("SkeletonUtilityBone on \"" + name() + "\": skeleton \"" + target.name() +
                             "\" has no bone \"" + boneName + "\"");
    }
    return bone;
}

void SkeletonUtilityBone::Follow() {
    SkeletonComponent* target = skeleton.get();
    if (!target) return;
    if (Bone* bone = FindBone(*target)) transform()->SetPosition(target->SkeletonToWorld(bone->worldPosition()));
}

void SkeletonUtilityBone::Override(SkeletonComponent& target) {
    Bone* bone = FindBone(target);
    if (!bone) return;
    Vec2 point = target.WorldToSkeleton(transform()->position());
    // A bone's x and y are in its parent's space; a root bone takes the skeleton-space point
    // unchanged.
    if (Bone* parent = bone->parent()) point = parent->WorldToLocal(point);
    bone->x = point.x;
    bone->y = point.y;
}

}  // namespace engine
