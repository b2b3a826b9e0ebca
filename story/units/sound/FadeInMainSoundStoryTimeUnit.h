#pragma once
#include "story/units/sound/MainSoundFadeStoryTimeUnit.h"

/// Over one second brings the house's music back and the story's sound down to silence.
class FadeInMainSoundStoryTimeUnit : public MainSoundFadeStoryTimeUnit {
protected:
    bool FadesMainIn() const override { return true; }
};
