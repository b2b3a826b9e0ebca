/*
 * Registers DeactivateAttachmentStoryTimeUnit with the flow-unit types during static
 * initialisation.
 */
#include "story/units/DeactivateAttachmentStoryTimeUnit.h"

static const bool registered =
    engine::FlowUnitTypes().Register<DeactivateAttachmentStoryTimeUnit>("DeactivateAttachmentStoryTimeUnit");
