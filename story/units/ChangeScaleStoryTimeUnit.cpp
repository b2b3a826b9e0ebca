/*
 * Registers ChangeScaleStoryTimeUnit with the flow-unit types during static initialisation.
 */
#include "story/units/ChangeScaleStoryTimeUnit.h"

static const bool registered = engine::FlowUnitTypes().Register<ChangeScaleStoryTimeUnit>("ChangeScaleStoryTimeUnit");
