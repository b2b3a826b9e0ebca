/*
 * Steps the registered skeletons, follow-mode utility bones and bone followers once per animate
 * stage. Components add themselves to one of three lists, and entries whose object is gone are
 * dropped just before a list is walked. Skeletons advance first, so the other two read finished
 * poses. Override-mode bones sit out that pass and are applied to one skeleton at a time through
 * ApplyOverrides.
 */
#include "engine/skeleton/SkeletonModule.h"

#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonComponent.h"
#include "engine/skeleton/SkeletonUtilityBone.h"

namespace engine {
namespace {

template <class T>
void Prune(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& ref) { return !ref; });
}

// Runs `step` over a snapshot: components may be added or destroyed by the listeners it triggers.
template <class T, class Step>
void ForEachActive(std::vector<Ref<T>>& list, Step step) {
    Prune(list);
    // A Register call made inside a step can reallocate `list`, so the walk uses a copy; a
    // component added that way waits for the next walk of this list.
    std::vector<Ref<T>> snapshot = list;
    // Existence and enabled state are tested right before each step, which skips a component that
    // an earlier step destroyed or disabled.
    for (const Ref<T>& ref : snapshot)
        if (T* component = ref.get(); component && component->isActiveAndEnabled()) step(*component);
}

}  // namespace

void SkeletonModule::Register(SkeletonComponent* skeleton) { skeletons_.emplace_back(skeleton); }

void SkeletonModule::Register(BoneFollower* follower) { followers_.emplace_back(follower); }

void SkeletonModule::Register(SkeletonUtilityBone* utilityBone) { utilityBones_.emplace_back(utilityBone); }

void SkeletonModule::ApplyOverrides(SkeletonComponent& skeleton) {
    bool moved = false;
    for (const Ref<SkeletonUtilityBone>& ref : utilityBones_) {
        SkeletonUtilityBone* bone = ref.get();
        if (!bone || !bone->isActiveAndEnabled() || bone->mode != SkeletonUtilityBone::Mode::Override ||
            bone->skeleton.get() != &skeleton)
            continue;
        bone->Override(skeleton);
        moved = true;
    }
    // One refresh after the loop serves all the moved bones.
    if (moved && skeleton.skeleton()) skeleton.skeleton()->UpdateWorldTransform();
}

void SkeletonModule::OnAnimate(float deltaTime, float unscaledDeltaTime) {
    ForEachActive(skeletons_, [deltaTime](SkeletonComponent& skeleton) { skeleton.Advance(deltaTime); });
    ForEachActive(utilityBones_, [](SkeletonUtilityBone& bone) {
        if (bone.mode == SkeletonUtilityBone::Mode::Follow) bone.Follow();
    });
    ForEachActive(followers_, [](BoneFollower& follower) { follower.Follow(); });
}

}  // namespace engine
