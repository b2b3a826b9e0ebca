/*
 * Registers ChangePositionStoryTimeUnit with the flow-unit types during static initialisation.
 */
#include "story/units/ChangePositionStoryTimeUnit.h"

static const bool registered = engine::FlowUnitTypes().Register<ChangePositionStoryTimeUnit>("ChangePositionStoryTimeUnit");
