/*
 * Registers the hiding variant by name, so graphs can create it.
 */
#include "story/units/skeleton/DeactivateAttachmentStoryTimeUnit.h"

static const bool registered =
    engine::FlowUnitTypes().Register<DeactivateAttachmentStoryTimeUnit>("DeactivateAttachmentStoryTimeUnit");
