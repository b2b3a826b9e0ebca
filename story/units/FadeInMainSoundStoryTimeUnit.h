#pragma once
#include "story/units/BaseProgressUnit.h"

/// Over one second brings the house's music back and the story's sound down to silence.
class FadeInMainSoundStoryTimeUnit : public BaseProgressUnit {
public:
    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
