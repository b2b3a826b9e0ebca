#pragma once
#include "story/units/skeleton/SwitchAttachmentStoryTimeUnit.h"

/// Shows a slot attachment on an adult or any world skeleton.
class ActivateAttachmentStoryTimeUnit : public SwitchAttachmentStoryTimeUnit {
protected:
    bool Shows() const override { return true; }
};
