/*
 * Registers the unit during static initialisation; the inherited Enter runs the animation.
 */
#include "story/units/transform/ChangePositionStoryTimeUnit.h"

static const bool registered = engine::FlowUnitTypes().Register<ChangePositionStoryTimeUnit>("ChangePositionStoryTimeUnit");
