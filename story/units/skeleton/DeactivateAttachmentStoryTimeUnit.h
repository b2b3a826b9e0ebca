#pragma once
#include "story/units/skeleton/SwitchAttachmentStoryTimeUnit.h"

/// Hides a slot attachment on an adult or any world skeleton.
class DeactivateAttachmentStoryTimeUnit : public SwitchAttachmentStoryTimeUnit {
protected:
    bool Shows() const override { return false; }
};
