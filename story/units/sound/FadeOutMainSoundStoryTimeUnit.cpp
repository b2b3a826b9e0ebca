/*
 * Registers the unit during static initialisation; the inherited Enter runs the fade.
 */
#include "story/units/sound/FadeOutMainSoundStoryTimeUnit.h"

static const bool registered =
    engine::FlowUnitTypes().Register<FadeOutMainSoundStoryTimeUnit>("FadeOutMainSoundStoryTimeUnit");
