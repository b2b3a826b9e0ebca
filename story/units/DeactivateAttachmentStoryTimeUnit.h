#pragma once
#include "story/units/BaseUnit.h"

/// Hides a slot attachment on an adult or any world skeleton.
class DeactivateAttachmentStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* SkeletonObjectInput = nullptr;
    engine::ValueInput* AttachmentDataInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
