#pragma once
#include "story/units/base/BaseUnit.h"

/// Makes an object ride on a bone of a skeleton: a holder "BoneFollowerParent_<name>" under the
/// follower's parent follows the bone, and the follower sits in it at "Offset".
class FollowBoneStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* SkeletonToFollowInput = nullptr;
    engine::ValueInput* FollowerObjectInput = nullptr;
    engine::ValueInput* BoneNameInput = nullptr;
    engine::ValueInput* OffsetInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
