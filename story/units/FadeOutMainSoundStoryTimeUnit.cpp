/*
 * Registers FadeOutMainSoundStoryTimeUnit with the flow-unit types during static initialisation.
 */
#include "story/units/FadeOutMainSoundStoryTimeUnit.h"

static const bool registered =
    engine::FlowUnitTypes().Register<FadeOutMainSoundStoryTimeUnit>("FadeOutMainSoundStoryTimeUnit");
