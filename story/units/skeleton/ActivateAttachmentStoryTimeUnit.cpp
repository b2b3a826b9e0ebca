/*
 * Registers the showing variant by name, so graphs can create it.
 */
#include "story/units/skeleton/ActivateAttachmentStoryTimeUnit.h"

static const bool registered =
    engine::FlowUnitTypes().Register<ActivateAttachmentStoryTimeUnit>("ActivateAttachmentStoryTimeUnit");
