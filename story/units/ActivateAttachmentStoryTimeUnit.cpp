/*
 * Registers ActivateAttachmentStoryTimeUnit with the flow-unit types during static initialisation.
 */
#include "story/units/ActivateAttachmentStoryTimeUnit.h"

static const bool registered =
    engine::FlowUnitTypes().Register<ActivateAttachmentStoryTimeUnit>("ActivateAttachmentStoryTimeUnit");
