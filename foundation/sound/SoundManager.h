#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/curve/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
class Transform;
}  // namespace engine
class SoundItem;
class SoundManagerData;
class SoundObject;

/// All game sound: a new sound object per play, routed to a mixer group, positional or flat; the
/// player's effect and music volumes and switches applied to the main and story-time mixers in
/// decibels; the cross-fade into and out of story time; timed routines for one-shots, timed loops
/// and pitch or volume glides. A program-lifetime singleton; a second copy destroys its object.
///
/// Volumes are linear gains (0..1 from the settings) sent as 20·log10(v) dB; 0.0001 (−80 dB) is
/// off, and lower values are sent as off. Fields left unset when the object wakes take the game's content: the catalogue
/// at SoundManagerData::DEFAULT_PATH, the manifest's "Main" and "StoryTime" mixers and the
/// standard sound object template.
class SoundManager : public engine::Behaviour {
public:
    using Callback = std::function<void()>;
    using ProgressCallback = std::function<void(float)>;
    using MixerGroup = std::shared_ptr<engine::AudioMixerGroup>;

    /// Saved linear volumes (doubles, default 1).
    static constexpr const char* SoundsLevelSavedDataString = "Sounds_Level";
    static constexpr const char* MusicLevelSavedDataString = "Music_Level";
    /// The bpm that means "no beat routine".
    static constexpr float NO_BPM = -1.0f;
    /// The linear value that stands for off (−80 dB).
    static constexpr float OFF_VOLUME = 0.0001f;

    /// The live manager.
    static inline engine::Ref<SoundManager> Instance;

    /// The sound catalogue.
    std::shared_ptr<SoundManagerData> manager;
    /// Audio source of the current main camera; found again whenever it is gone.
    engine::Ref<engine::AudioSource> cameraSource;
    /// Template of a sound object (audio source, SoundObject, DestroySelf).
    engine::Template audioPrefab;
    std::shared_ptr<engine::AudioMixer> mainMixer;
    std::shared_ptr<engine::AudioMixer> storyTimeMixer;
    /// Linear gains, 0..1 from the settings.
    float soundsVolume = 1;
    float musicVolume = 1;
    /// The player's switches (GameManager applies the saved settings on its first frame).
    bool soundsEnabled = true;
    bool musicEnabled = true;
    /// World distances of the positional roll-off, and its curve (gain by distance).
    float minDistance = 1;
    float maxDistance = 500;
    engine::AnimationCurve customRolloff;

    /// The sound catalogue.
    const std::shared_ptr<SoundManagerData>& Manager() const { return manager; }

    // Playing. Each returns the new sound object (hold it as a Ref beyond the call), or nullptr
    // when the item is none or has no clip. `mixerGroup` is used when the item has no group;
    // `mono` makes the sound positional; `onStop` runs when a non-looping sound ends or at a beat stop.

    /// A sound object under the main camera.
    static SoundObject* Play(SoundItem* item, bool loop = false, MixerGroup mixerGroup = nullptr, float bpm = NO_BPM,
                             bool mono = false, Callback onStop = {});
    /// A sound object under `parent`, which it follows and dies with; no stop callback.
    static SoundObject* Play(engine::Transform* parent, SoundItem* item, bool loop = false,
                             MixerGroup mixerGroup = nullptr, float bpm = NO_BPM, bool mono = false);
    /// A free-standing sound object at a world position; no stop callback.
    static SoundObject* Play(engine::Vec3 position, SoundItem* item, bool loop = false,
                             MixerGroup mixerGroup = nullptr, float bpm = NO_BPM, bool mono = false);
    /// The matching Play of one item drawn uniformly, positional, without stop callback; nullptr
    /// for an empty list.
    static SoundObject* PlayRandom(std::vector<SoundItem>& items, bool loop = false, MixerGroup mixerGroup = nullptr,
                                   float bpm = NO_BPM);
    static SoundObject* PlayRandom(engine::Transform* parent, std::vector<SoundItem>& items, bool loop = false,
                                   MixerGroup mixerGroup = nullptr, float bpm = NO_BPM);
    static SoundObject* PlayRandom(engine::Vec3 position, std::vector<SoundItem>& items, bool loop = false,
                                   MixerGroup mixerGroup = nullptr, float bpm = NO_BPM);
    /// As the first Play, the clip starting after `delay` seconds.
    static SoundObject* PlayDelayed(SoundItem* item, float delay, bool loop = false, MixerGroup mixerGroup = nullptr,
                                    float bpm = NO_BPM, bool mono = false, Callback onStop = {});

    // Timed routines, run on the manager. A missing clip logs name + " is missing the sound clip!"
    // and reports completion at once, then progress 1.

    /// One play of the clip through the camera's audio source; `onProgress` gets elapsed / length
    /// each frame, then 1; `onComplete` after the clip's length.
    engine::RoutineHandle PlayOneShot(SoundItem* item, Callback onComplete = {}, ProgressCallback onProgress = {},
                                      MixerGroup mixerGroup = nullptr, bool mono = false);
    /// PlayOneShot of one item drawn uniformly; an empty list completes at once.
    engine::RoutineHandle PlayOneShotRandom(std::vector<SoundItem>& items, Callback onComplete = {},
                                            ProgressCallback onProgress = {}, MixerGroup mixerGroup = nullptr,
                                            bool mono = false);
    /// Plays the item looped at the camera for `duration` seconds, then stops it and completes.
    engine::RoutineHandle PlaySoundFor(SoundItem* item, float duration, Callback onComplete = {},
                                       ProgressCallback onProgress = {}, MixerGroup mixerGroup = nullptr,
                                       bool mono = false);
    /// Glides the sound's pitch from start to target along `curve` (0..1 to a blend factor) over
    /// `time` seconds; completes (also when the sound goes first) with onProgress(1).
    engine::RoutineHandle ChangePitch(SoundObject* obj, float startPitch, float targetPitch,
                                      engine::AnimationCurve curve, float time, Callback onActionComplete = {},
                                      ProgressCallback onProgress = {});
    /// The same for the sound's volume.
    engine::RoutineHandle ChangeVolume(SoundObject* obj, float startVolume, float targetVolume,
                                       engine::AnimationCurve curve, float time, Callback onActionComplete = {},
                                       ProgressCallback onProgress = {});
    /// Cross-fades over `time` seconds: `fadeIn` false fades the main music out and the story mixer
    /// in (effects to the effect volume, music to the music volume); true fades back. A channel
    /// switched off stays at −80 dB throughout.
    engine::RoutineHandle SetMixerVolumeStoryTime(float time, bool fadeIn, Callback onFinished = {},
                                                  ProgressCallback onProgress = {});

    // Volumes and mixers.

    /// Sets and saves the effect volume; sends it to the main "SFXVolume" and both story parameters.
    void SetSoundVolume(float volume);
    /// Sets and saves the music volume; sends it to the main "MusicVolume".
    void SetMusicVolume(float volume);
    /// The linear volumes.
    float GetSoundVolume() const { return soundsVolume; }
    float GetMusicVolume() const { return musicVolume; }
    /// Switches effects on or off (as SetSoundVolume sends, without saving).
    void EnableSounds(bool enabled);
    /// Switches music on or off (as SetMusicVolume sends, without saving).
    void EnableMusic(bool enabled);
    /// Sets an exposed parameter of the main / story mixer to a linear volume.
    void SetMainMixerGroupVolume(const std::string& name, float value);
    void SetStoryMixerGroupVolume(const std::string& name, float value);
    /// The two mixers.
    const std::shared_ptr<engine::AudioMixer>& GetMainMixer() const { return mainMixer; }
    const std::shared_ptr<engine::AudioMixer>& GetStoryMixer() const { return storyTimeMixer; }
    /// Fits the roll-off to the main camera's view: full volume up to the distance d from the
    /// camera's axis to the view's side edge at depth 4, silent from d + 2.
    void CalculateSourceDistance();

    /// Becomes the instance (or destroys its object), reads the saved volumes, fits the roll-off.
    void Awake() override;
    /// Refits the roll-off on every scene the transition manager loads (the transition manager
    /// must exist by then).
    void Start() override;
    /// Stops following scene loads.
    void OnDestroy() override;

private:
    enum class Parent { MainCamera, Given, None };
    SoundObject* MakeSoundObject(Parent parentKind, engine::Transform* parent, engine::Vec3 position, SoundItem* item,
                                 bool loop, const MixerGroup& mixerGroup, bool mono, Callback onStop);
    SoundObject* PlayMade(SoundObject* sound, SoundItem* item, bool loop, float bpm, bool mono, Callback onStop,
                          float delay);
    engine::AudioSource* FindCameraSource();
    void FillUnsetFields();
    void ApplySoundVolume();
    void ApplyMusicVolume();
    float EffectsLevel() const;
    float MusicLevel() const;
    static void SetParameter(const std::shared_ptr<engine::AudioMixer>& mixer, const char* parameter, float linear);
    static SoundItem* Draw(std::vector<SoundItem>& items);

    /// Logs the missing clip and reports completion, then progress 1, as the timed routines do.
    static void ReportMissingClip(const SoundItem* item, const Callback& onComplete, const ProgressCallback& onProgress);
    engine::Routine CompleteAfter(float duration, Callback onComplete, ProgressCallback onProgress);
    engine::Routine SoundForRoutine(engine::Ref<SoundObject> sound, float duration, Callback onComplete,
                                    ProgressCallback onProgress);
    engine::Routine GlideRoutine(engine::Ref<SoundObject> obj, bool pitch, float start, float target,
                                 engine::AnimationCurve curve, float time, Callback onActionComplete,
                                 ProgressCallback onProgress);
    engine::Routine StoryFadeRoutine(float time, bool fadeIn, Callback onFinished, ProgressCallback onProgress);
    void ApplyStoryFade(bool fadeIn, float t);

    int sceneLoadedToken_ = 0;
};
