#pragma once
#include "engine/core/Object.h"
#include "engine/curve/AnimationCurve.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/sound/SoundObject.h"
#include "story/units/base/BaseDoUntilUnit.h"
#include "story/units/base/StoryValueTypes.h"

/// How "Stop" ends a sound played until stopped.
enum class SoundStopType { Instant = 0, FadeOut = 1, BPMStop = 2 };

/// Plays a sound looped from "Start" on; "Stop" ends it at once, by a fade or on its next beat,
/// then the graph goes on. A "Stop" before "Start" makes "Start" go on at once without a sound.
class PlaySoundUntilStoryTimeUnit : public BaseDoUntilUnit {
public:
    engine::ValueInput* SoundInput = nullptr;
    engine::ValueInput* StopTypeInput = nullptr;
    engine::ValueInput* BPMInput = nullptr;
    engine::ValueInput* CurveInput = nullptr;
    engine::ValueInput* FadeTimeInput = nullptr;
    engine::ValueInput* UseMonoInput = nullptr;
    /// Made for each unit, the default of its curve port.
    engine::AnimationCurve defaultAnimationCurve = StoryValueTypes::DefaultCurve();
    bool stopEntered = false;
    engine::Ref<SoundObject> playedSound;
    SoundStopType type = SoundStopType::Instant;
    /// The fade time in seconds.
    float time = -1;
    engine::AnimationCurve curve;
    bool soundMissing = false;

    void Definition() override;
    const engine::ControlOutput* StartInputEnter(engine::Flow& flow) override;
    const engine::ControlOutput* StopInputEnter(engine::Flow& flow) override;

private:
    SoundItem sound_;
    int bpm_ = -1;
    bool started_ = false;
};
