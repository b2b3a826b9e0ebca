#pragma once
#include "foundation/sound/SoundItem.h"
#include "story/units/base/BaseUnit.h"

/// Starts a lasting sound (at the camera, following "Location", or left at its current point),
/// keeps it among the story's sounds and hands it on at "Sound Object".
class PlaySoundObjectStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* SoundInput = nullptr;
    engine::ValueInput* LoopInput = nullptr;
    engine::ValueInput* FollowTransformInput = nullptr;
    engine::ValueInput* LocationInput = nullptr;
    engine::ValueOutput* SoundObjectOutput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;

private:
    SoundItem sound_;
};
