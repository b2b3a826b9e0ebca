#pragma once
#include "story/units/base/BaseUnit.h"

/// Shows or hides a slot attachment on an adult or any world skeleton.
class SwitchAttachmentStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* SkeletonObjectInput = nullptr;
    engine::ValueInput* AttachmentDataInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;

protected:
    /// True to show the attachment, false to hide it.
    virtual bool Shows() const = 0;
};
