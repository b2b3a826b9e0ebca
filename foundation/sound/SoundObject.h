#pragma once
#include <functional>
#include <memory>

#include "engine/curve/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"

namespace engine {
class AudioSource;
}
class DestroySelf;
class SoundItem;

/// One playing sound: the component on every object the sound manager makes. A non-looping sound
/// removes its object when its clip has played (calling `onStop`); a looping one lives until Stop,
/// FadeStop, a beat stop or the end of its parent.
class SoundObject : public engine::Behaviour {
public:
    /// Its object's audio source.
    engine::Ref<engine::AudioSource> source;
    /// Its object's self-removal.
    engine::Ref<DestroySelf> destroy;
    /// Called when a non-looping sound ends or a beat stop happens; may be empty.
    std::function<void()> onStop;
    /// A stop at the next beat was asked for.
    bool stopBpm = false;

    /// The standard sound object: an audio source that does not play by itself, this component
    /// and a DestroySelf.
    static engine::Template MakeTemplate();

    /// Prepares the source: positional (blend 1) when `mono`, else flat; the item's clip; `onStop`
    /// kept. `loop` true makes the source loop; false leaves its setting as it was.
    void Load(SoundItem& item, bool loop, float bpm, bool mono, std::function<void()> onStop);
    /// Starts the sound (and the beat routine when `bpm` is not −1). A non-looping sound removes
    /// itself after its clip's length in scaled seconds (at once without a clip).
    void PlayLoaded(float bpm);
    /// As PlayLoaded, the clip starting after `delay` seconds; a non-looping sound removes itself
    /// after delay + clip length.
    void PlayLoadedDelayed(float delay, float bpm);
    /// Load then PlayLoaded, to play again on an existing object.
    void Play(SoundItem& item, bool loop, float bpm, bool mono, std::function<void()> onStop);

    /// The source's playback rate and linear volume.
    float pitch() const;
    void SetPitch(float pitch);
    float volume() const;
    void SetVolume(float volume);
    engine::AudioSource* GetAudioSource() const { return source.get(); }
    /// Seconds of the loaded clip; 0 without one.
    float clipLength() const;

    /// Silences the sound and removes its object at the end of the frame; `onStop` is not called.
    void Stop();
    /// Lowers the volume to 0 over `time` seconds along `curve` (0..1 to a blend factor), then
    /// calls `onEnd` and stops. A time of 0 or less does both at once.
    void FadeStop(float time, engine::AnimationCurve curve, std::function<void()> onEnd);
    /// Ends the sound at the next beat, calling `onStop` (which replaces the stored one) first.
    /// A sound without a beat routine (bpm −1) is not stopped by it.
    void BPMStop(std::function<void()> onStop);

    /// Finds its audio source and DestroySelf (adding them when the template lacks them).
    void Awake() override;

private:
    engine::Routine BeatRoutine(float bpm);
    engine::Routine FadeRoutine(float time, engine::AnimationCurve curve, std::function<void()> onEnd);
    void StartBeat(float bpm);
    bool looping() const;

    bool stopped_ = false;
};
