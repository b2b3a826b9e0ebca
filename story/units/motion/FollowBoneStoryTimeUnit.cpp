/*
 * Makes an object ride on a skeleton bone by putting a holder between it and its parent. Enter
 * creates the holder, gives it a BoneFollower bound to the bone, and then moves the follower under
 * it. The graph goes on in the same entry.
 */
#include "story/units/motion/FollowBoneStoryTimeUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/BoneFollower.h"
#include "story/units/base/StoryUnitValues.h"

void FollowBoneStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    SkeletonToFollowInput = ValueInputPort("Skeleton To Follow", "SkeletonComponent");
    FollowerObjectInput = ValueInputPort("Follower Object", "GameObject");
    BoneNameInput = ValueInputPort("Bone Name", "string", engine::FlowValue(std::string()));
    OffsetInput = ValueInputPort("Offset", "Vec3", engine::FlowValue(engine::Vec3{0, 0, 0}));
}

const engine::ControlOutput* FollowBoneStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    auto* skeleton = StoryUnitValues::ComponentOf<engine::SkeletonComponent>(flow.GetValue(SkeletonToFollowInput));
    engine::GameObject* follower = StoryUnitValues::ObjectOf(flow.GetValue(FollowerObjectInput));
    const std::string bone = flow.GetValue(BoneNameInput).AsString();
    const engine::Vec3 offset = flow.GetValue(OffsetInput).AsVec3();
    if (!follower) return OnComplete;
    // The holder takes the follower's present parent, so it must be created before the follower is
    // moved below. A follower named Hat gets "BoneFollowerParent_Hat".
    engine::GameObject* holder =
        engine::GameObject::Create("BoneFollowerParent_" + follower->name(), follower->transform()->parent());
    auto* bones = holder->AddComponent<engine::BoneFollower>();
    if (skeleton) bones->SetBone(skeleton, bone);
    bones->Follow();
    follower->transform()->SetParent(holder->transform(), false);
    // Set after the parent change so that the offset counts from the holder; a zero offset puts
    // the follower at the holder's origin.
    follower->transform()->SetLocalPosition(offset);
    return OnComplete;
}

static const bool registered = engine::FlowUnitTypes().Register<FollowBoneStoryTimeUnit>("FollowBoneStoryTimeUnit");
