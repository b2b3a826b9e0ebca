#pragma once
#include "foundation/sound/SoundItem.h"
#include "story/units/base/BaseProgressUnit.h"

/// Plays a sound looped for "Time" seconds, then goes on at "OnComplete".
class PlaySoundForStoryTimeUnit : public BaseProgressUnit {
public:
    engine::ValueInput* SoundInput = nullptr;
    engine::ValueInput* TimeInput = nullptr;
    engine::ValueInput* UseMonoInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;

private:
    SoundItem sound_;
};
