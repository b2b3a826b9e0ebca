/*
 * Releases an object from the bone it follows and goes on in the same flow, whether or not there
 * was anything to release.
 */
#include "story/units/motion/StopFollowingBoneStoryTimeUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/skeleton/BoneFollower.h"
#include "story/units/base/StoryTimeServices.h"
#include "story/units/base/StoryUnitValues.h"

void StopFollowingBoneStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    FollowerObjectInput = ValueInputPort("Follower Object", "GameObject");
}

const engine::ControlOutput* StopFollowingBoneStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    engine::GameObject* follower = StoryUnitValues::ObjectOf(flow.GetValue(FollowerObjectInput));
    if (!follower) return OnComplete;
    engine::Transform* parent = follower->transform()->parent();
    // The BoneFollower is looked for on the parent, not on the object itself: an object rides a
    // bone by hanging under a carrier. An object with no parent, or with an ordinary one, stays
    // where it is.
    if (parent && parent->gameObject()->GetComponent<engine::BoneFollower>())
        if (StoryTimeServices* services = StoryTimeServices::Instance()) services->RemoveFollower(follower);
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<StopFollowingBoneStoryTimeUnit>("StopFollowingBoneStoryTimeUnit");
