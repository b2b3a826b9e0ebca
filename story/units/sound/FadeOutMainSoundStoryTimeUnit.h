#pragma once
#include "story/units/sound/MainSoundFadeStoryTimeUnit.h"

/// Over one second takes the house's music down and brings the story's sound up.
class FadeOutMainSoundStoryTimeUnit : public MainSoundFadeStoryTimeUnit {
protected:
    bool FadesMainIn() const override { return false; }
};
