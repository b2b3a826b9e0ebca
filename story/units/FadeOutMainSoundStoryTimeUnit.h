#pragma once
#include "story/units/BaseProgressUnit.h"

/// Over one second takes the house's music down and brings the story's sound up.
class FadeOutMainSoundStoryTimeUnit : public BaseProgressUnit {
public:
    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
