/*
 * Registers FadeInMainSoundStoryTimeUnit with the flow-unit types during static initialisation.
 */
#include "story/units/FadeInMainSoundStoryTimeUnit.h"

static const bool registered =
    engine::FlowUnitTypes().Register<FadeInMainSoundStoryTimeUnit>("FadeInMainSoundStoryTimeUnit");
