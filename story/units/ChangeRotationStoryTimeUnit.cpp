/*
 * Registers ChangeRotationStoryTimeUnit with the flow-unit types during static initialisation.
 */
#include "story/units/ChangeRotationStoryTimeUnit.h"

static const bool registered = engine::FlowUnitTypes().Register<ChangeRotationStoryTimeUnit>("ChangeRotationStoryTimeUnit");
