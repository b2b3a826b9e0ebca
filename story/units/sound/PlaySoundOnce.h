#pragma once
#include "foundation/sound/SoundItem.h"
#include "story/units/base/BaseUnit.h"

/// Plays a sound once and goes on at "OnComplete" when it has played to its end (at once when
/// it cannot be played).
class PlaySoundOnce : public BaseUnit {
public:
    engine::ValueInput* SoundInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;

protected:
    engine::FlowContinuation InputContinuation() const override { return engine::FlowContinuation::Later; }

private:
    SoundItem sound_;
};
