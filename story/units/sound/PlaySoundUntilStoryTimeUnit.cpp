/*
 * Runs a looped sound between two entries of the graph. Start reads all ports and keeps the stop
 * type, fade time, curve and beat in members, and Stop works from these, so port changes after
 * Start do not affect it. Three flags link the two entries: stopEntered for a Stop that came
 * first, started_ for a Start that ran, and soundMissing for a Start that got no sound. Normally
 * Start returns no output and the graph goes on from Stop.
 */
#include "story/units/sound/PlaySoundUntilStoryTimeUnit.h"

#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundObject.h"
#include "platform/Log.h"
#include "story/units/base/StoryTimeServices.h"

void PlaySoundUntilStoryTimeUnit::Definition() {
    BaseDoUntilUnit::Definition();
    SoundInput = ValueInputPort("Sound", "SoundItem");
    StopTypeInput = ValueInputPort("Stop Type", "SoundStopType", engine::FlowValue(0));
    BPMInput = ValueInputPort("BPM", "int", engine::FlowValue(-1));
    CurveInput = ValueInputPort("Curve", "curve", engine::FlowValue::Custom(defaultAnimationCurve));
    FadeTimeInput = ValueInputPort("fade time", "float", engine::FlowValue(-1.0f));
    UseMonoInput = ValueInputPort("use mono", "bool", engine::FlowValue(true));
}

const engine::ControlOutput* PlaySoundUntilStoryTimeUnit::StartInputEnter(engine::Flow& flow) {
    // An earlier Stop returned no output, so Start is the one to let the graph go on, before any
    // port is read.
    if (stopEntered) return OnComplete;
    if (!HasOwner(flow)) return nullptr;
    // Kept for Stop, whose callback starts the flow at OnComplete after its own call has returned.
    graphHandle = flow.graphHandle();
    type = static_cast<SoundStopType>(flow.GetValue(StopTypeInput).AsInt());
    time = flow.GetValue(FadeTimeInput).AsFloat();
    const engine::FlowValue curveValue = flow.GetValue(CurveInput);
    curve = StoryValueTypes::CurveOf(curveValue, defaultAnimationCurve);
    const bool mono = flow.GetValue(UseMonoInput).AsBool();
    const engine::FlowValue soundValue = flow.GetValue(SoundInput);
    const SoundItem* item = soundValue.AsCustom<SoundItem>();
    sound_ = item ? *item : SoundItem();
    bpm_ = flow.GetValue(BPMInput).AsInt();
    started_ = true;
    if (sound_.GetClip()) {
        playedSound =
            engine::Ref<SoundObject>(SoundManager::Play(&sound_, true, sound_.group, static_cast<float>(bpm_), mono));
        if (playedSound)
            if (StoryTimeServices* services = StoryTimeServices::Instance()) services->AddStorySound(playedSound.get());
    }
    // Reached both for an item without a clip and for a Play that returned null. The flag lets the
    // later Stop go on at once.
    if (!playedSound) {
        platform::Log::Error(sound_.name + " is missing the sound clip!");
        soundMissing = true;
    }
    return nullptr;
}

const engine::ControlOutput* PlaySoundUntilStoryTimeUnit::StopInputEnter(engine::Flow& flow) {
    if (soundMissing) return OnComplete;
    if (!started_) {
        stopEntered = true;
        return nullptr;
    }
    // Gone already (its parent went, or the story's end stopped it): nothing left to stop.
    if (!playedSound) return OnComplete;
    SoundObject* sound = playedSound.get();
    // Taken off the story's list before any kind of stop, since a fade or beat stop ends only
    // after this call.
    if (StoryTimeServices* services = StoryTimeServices::Instance()) services->RemoveStorySound(sound);
    auto goOn = WhileGraphLives([this] { graphHandle.StartFlow(OnComplete); });
    switch (type) {
        case SoundStopType::FadeOut:
            sound->FadeStop(time, curve, goOn);
            return nullptr;
        // A beat of 120 takes the delayed stop and returns no output; the default of -1 falls
        // through to the immediate one.
        case SoundStopType::BPMStop:
            // Without a beat the stop would never come: stop now instead.
            if (bpm_ != -1) {
                sound->BPMStop(goOn);
                return nullptr;
            }
            [[fallthrough]];
        // A port number outside the enum also ends here, so the graph still goes on.
        case SoundStopType::Instant:
        default:
            sound->Stop();
            return OnComplete;
    }
}

static const bool registered =
    engine::FlowUnitTypes().Register<PlaySoundUntilStoryTimeUnit>("PlaySoundUntilStoryTimeUnit");
