/*
 * Creates and plays sounds, and keeps the mixer volumes in line with the player's settings. The
 * Play methods build a SoundObject through MakeSoundObject and start it, while PlayOneShot uses
 * the main camera's source directly. Volume setters store the value, save it and then write the
 * effective level to the mixers, so switching a channel off does not lose its volume. Routines
 * handle whatever takes time: completion callbacks, pitch and volume glides, and the cross-fade
 * between the main and story mixers.
 */
#include "foundation/sound/SoundManager.h"

#include <charconv>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/audio/SoundManifest.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "foundation/screen/CameraExtentions.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/sound/SoundManagerData.h"
#include "foundation/sound/SoundObject.h"
#include "platform/Log.h"

namespace {

/// The double a person means by a float volume (0.8f is saved as 0.8, not 0.800000011920929).
double ToSavedDouble(float value) {
    // to_chars writes the shortest text that reads back as the same float, so 0.8f becomes "0.8",
    // which is then parsed as the double 0.8. If writing fails, the plainly widened value is
    // returned.
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    double result = value;
    if (error == std::errc()) std::from_chars(text, end, result);
    return result;
}

/// A volume that can be applied: NaN is refused (logged); below 0 is 0, which has no decibels of
/// its own; above 1 is a gain and kept.
bool CheckVolume(float& volume, const char* operation) {
    if (std::isnan(volume)) {
        platform::Log::Error(std::string("SoundManager.") + operation + ": the volume is not a number; it is ignored");
        return false;
    }
    volume = std::fmax(0.0f, volume);
    return true;
}

// Exact at the end, so a fade to off ends at exactly −80 dB.
float Lerp(float a, float b, float t) { return t >= 1 ? b : a + (b - a) * t; }

}  // namespace

// ---- life ----

void SoundManager::Awake() {
    // The whole game object goes here, not just the component.
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::KeepAcrossScenes(gameObject());
    // Has to come before the volumes are set: SetParameter skips a null mixer without a word, so
    // the saved levels would not reach it.
    FillUnsetFields();
    // A missing save entry counts as 1, full volume. The setter also writes the value back to the
    // save.
    SetSoundVolume(static_cast<float>(SavedData::GetDouble(SoundsLevelSavedDataString, 1)));
    SetMusicVolume(static_cast<float>(SavedData::GetDouble(MusicLevelSavedDataString, 1)));
    CalculateSourceDistance();
}

void SoundManager::Start() {
    if (Instance.get() != this) return;
    // Without a transition manager at this point nothing is subscribed, and the distances stay as
    // Awake calculated them.
    if (SceneTransitionManager* transitions = SceneTransitionManager::Instance.get())
        sceneLoadedToken_ = transitions->OnSceneLoadedEvent.Add(
            this, [this](const std::string&) { CalculateSourceDistance(); });
}

void SoundManager::OnDestroy() {
    // A duplicate neither became the instance nor subscribed, so it has nothing to undo.
    if (Instance.get() != this) return;
    Instance.reset();
    if (SceneTransitionManager* transitions = SceneTransitionManager::Instance.get())
        transitions->OnSceneLoadedEvent.Remove(sceneLoadedToken_);
}

void SoundManager::FillUnsetFields() {
    // The Main mixer serves as the test for whether the sound manifest is registered; registering
    // has to precede the mixer loads below.
    if (!engine::Resources::Load<engine::AudioMixer>(std::string(engine::AudioMixer::RESOURCE_FOLDER) + "Main"))
        engine::SoundManifest::Register();
    // Each field is filled only when empty, so values assigned beforehand are kept.
    if (!manager) manager = SoundManagerData::LiveOrLoad(SoundManagerData::DEFAULT_PATH);
    if (!mainMixer) mainMixer = engine::AudioMixer::Load("Main");
    if (!storyTimeMixer) storyTimeMixer = engine::AudioMixer::Load("StoryTime");
    if (!audioPrefab.build) audioPrefab = SoundObject::MakeTemplate();
}

// ---- volumes ----

float SoundManager::EffectsLevel() const { return soundsEnabled ? soundsVolume : OFF_VOLUME; }
// The off level replaces the stored volume only in the result, so enabling music again brings back
// the earlier loudness.
float SoundManager::MusicLevel() const { return musicEnabled ? musicVolume : OFF_VOLUME; }

void SoundManager::SetParameter(const std::shared_ptr<engine::AudioMixer>& mixer, const char* parameter,
                                float linear) {
    // Callers work in linear volume, while the mixer parameters are in decibels; this is the point
    // of conversion.
    if (mixer) mixer->SetFloat(parameter, engine::AudioMixer::LinearToDecibels(linear));
}

void SoundManager::ApplySoundVolume() {
    const float level = EffectsLevel();
    SetParameter(mainMixer, "SFXVolume", level);
    SetParameter(storyTimeMixer, "SFXVolume", level);
    // The story mixer's music follows the effects setting here; only the story fades give it the
    // music level.
    SetParameter(storyTimeMixer, "MusicVolume", level);
}

void SoundManager::ApplyMusicVolume() { SetParameter(mainMixer, "MusicVolume", MusicLevel()); }

void SoundManager::SetSoundVolume(float volume) {
    if (!CheckVolume(volume, "SetSoundVolume")) return;
    // Stored before ApplySoundVolume, which reads the field back through EffectsLevel. While
    // sounds are off the new volume is still stored and saved, but the mixers keep the off level.
    soundsVolume = volume;
    SavedData::SetDouble(SoundsLevelSavedDataString, ToSavedDouble(volume));
    ApplySoundVolume();
}

void SoundManager::SetMusicVolume(float volume) {
    if (!CheckVolume(volume, "SetMusicVolume")) return;
    musicVolume = volume;
    SavedData::SetDouble(MusicLevelSavedDataString, ToSavedDouble(volume));
    ApplyMusicVolume();
}

void SoundManager::EnableSounds(bool enabled) {
    // The switch itself is not written to the save here; only the volumes are.
    soundsEnabled = enabled;
    ApplySoundVolume();
}

void SoundManager::EnableMusic(bool enabled) {
    musicEnabled = enabled;
    ApplyMusicVolume();
}

void SoundManager::SetMainMixerGroupVolume(const std::string& name, float value) {
    // Writes straight to the mixer, bypassing the stored and saved volumes. A value set this way
    // for "MusicVolume" lasts only until the next ApplyMusicVolume or story fade writes that
    // parameter.
    if (mainMixer && CheckVolume(value, "SetMainMixerGroupVolume"))
        mainMixer->SetFloat(name, engine::AudioMixer::LinearToDecibels(value));
}

void SoundManager::SetStoryMixerGroupVolume(const std::string& name, float value) {
    // The same bypass for the story mixer: ApplySoundVolume and the story fades overwrite
    // "SFXVolume" and "MusicVolume" here.
    if (storyTimeMixer && CheckVolume(value, "SetStoryMixerGroupVolume"))
        storyTimeMixer->SetFloat(name, engine::AudioMixer::LinearToDecibels(value));
}

void SoundManager::CalculateSourceDistance() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;  // kept until a scene with a camera loads
    const float halfWidth = CameraExtentions::Extents(camera).x;
    const float cameraZ = camera->transform()->position().z;
    // Measures from the camera's depth on the centre line to the side edge of the view at z 4.
    // With the camera at z -10 and a half width of 10.5, that is the root of 10.5² + 14², or 17.5,
    // so minDistance is 17.5 and maxDistance 19.5.
    const float distance = engine::Vec3::Distance({0, 0, cameraZ}, {halfWidth, 0, 4});
    minDistance = distance;
    maxDistance = distance + 2;
    // Full volume at the view's edge falls to silence 2 units further out.
    customRolloff = engine::AnimationCurve{{distance + 2, 0, 0, 0}, {distance, 1, 0, 0}};
}

// ---- making sound objects ----

engine::AudioSource* SoundManager::FindCameraSource() {
    // The source is looked up again only when the kept reference is empty, such as after its
    // camera has gone. A main camera without an audio source gives null, and the next call tries
    // again.
    if (!cameraSource) {
        engine::Camera* camera = engine::Camera::main();
        cameraSource = camera ? camera->GetComponent<engine::AudioSource>() : nullptr;
    }
    return cameraSource.get();
}

// Common path of the Play methods: picks the parent, creates the object from the template, routes
// its source and loads the clip. It does not start playback; the caller does that with PlayLoaded
// or PlayLoadedDelayed. Returns null when there is no item, no clip or no usable template.
SoundObject* SoundManager::MakeSoundObject(Parent parentKind, engine::Transform* parent, engine::Vec3 position,
                                           SoundItem* item, bool loop, const MixerGroup& mixerGroup, bool mono,
                                           Callback onStop) {
    if (parentKind == Parent::MainCamera) {
        FindCameraSource();
        engine::Camera* camera = engine::Camera::main();
        parent = camera ? camera->transform() : nullptr;
    }
    // Checked before anything is created, so a missing clip leaves no empty object in the scene.
    // GetClip also fills item->clip and may rename the item.
    if (!item || !item->GetClip()) return nullptr;
    if (!audioPrefab.build) audioPrefab = SoundObject::MakeTemplate();
    // Only Parent::None uses the position; the other kinds are placed by their parent, which is
    // null if there is no main camera.
    engine::GameObject* object =
        parentKind == Parent::None
            ? engine::Instantiate(audioPrefab, nullptr, position, engine::Quat::identity())
            : engine::Instantiate(audioPrefab, parent);
    auto* sound = object ? object->GetComponent<SoundObject>() : nullptr;
    if (!sound) {
        platform::Log::Error("SoundManager: the sound object template \"" + audioPrefab.name +
                             "\" makes no SoundObject; \"" + item->name + "\" is not played");
        // The object was already created, so it has to be removed here or it would stay in the
        // scene silent.
        if (object) engine::Destroy(object);
        return nullptr;
    }
    if (engine::AudioSource* source = sound->GetAudioSource()) {
        // The item's own mixer group wins over the one passed by the caller.
        source->SetOutputAudioMixerGroup(item->group ? item->group : mixerGroup);
        source->SetMaxDistance(maxDistance);
        source->SetCustomRolloff(customRolloff);
    }
    // The tempo is left unset here because the caller passes bpm when it starts playback.
    sound->Load(*item, loop, NO_BPM, mono, std::move(onStop));
    return sound;
}

SoundObject* SoundManager::Play(SoundItem* item, bool loop, MixerGroup mixerGroup, float bpm, bool mono,
                                Callback onStop) {
    // An immediate sound is a delayed one with delay 0, so both attach to the main camera in the
    // same way.
    return PlayDelayed(item, 0, loop, std::move(mixerGroup), bpm, mono, std::move(onStop));
}

SoundObject* SoundManager::Play(engine::Transform* parent, SoundItem* item, bool loop, MixerGroup mixerGroup,
                                float bpm, bool mono) {
    // Without a manager the call does nothing and returns null, so callers must be ready for a
    // null sound.
    if (!Instance) return nullptr;
    SoundObject* sound = Instance->MakeSoundObject(Parent::Given, parent, {}, item, loop, mixerGroup, mono, {});
    if (sound) sound->PlayLoaded(bpm);
    return sound;
}

SoundObject* SoundManager::Play(engine::Vec3 position, SoundItem* item, bool loop, MixerGroup mixerGroup, float bpm,
                                bool mono) {
    if (!Instance) return nullptr;
    SoundObject* sound = Instance->MakeSoundObject(Parent::None, nullptr, position, item, loop, mixerGroup, mono, {});
    if (sound) sound->PlayLoaded(bpm);
    return sound;
}

SoundObject* SoundManager::PlayDelayed(SoundItem* item, float delay, bool loop, MixerGroup mixerGroup, float bpm,
                                       bool mono, Callback onStop) {
    if (!Instance) return nullptr;
    SoundObject* sound =
        Instance->MakeSoundObject(Parent::MainCamera, nullptr, {}, item, loop, mixerGroup, mono, std::move(onStop));
    // onStop has been handed to the sound object by now; if none was made, it is not called from
    // here.
    if (sound) sound->PlayLoadedDelayed(delay, bpm);
    return sound;
}

SoundItem* SoundManager::Draw(std::vector<SoundItem>& items) {
    if (items.empty()) return nullptr;
    // Range's upper bound must be exclusive for the index to stay inside the list. The pointer
    // refers into the caller's vector, so it is valid only until that vector is resized or
    // destroyed.
    return &items[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
}

SoundObject* SoundManager::PlayRandom(std::vector<SoundItem>& items, bool loop, MixerGroup mixerGroup, float bpm) {
    SoundItem* item = Draw(items);
    // Random picks are played with mono on, whereas Play leaves that choice to the caller.
    return item ? Play(item, loop, std::move(mixerGroup), bpm, true) : nullptr;
}

SoundObject* SoundManager::PlayRandom(engine::Transform* parent, std::vector<SoundItem>& items, bool loop,
                                      MixerGroup mixerGroup, float bpm) {
    SoundItem* item = Draw(items);
    return item ? Play(parent, item, loop, std::move(mixerGroup), bpm, true) : nullptr;
}

SoundObject* SoundManager::PlayRandom(engine::Vec3 position, std::vector<SoundItem>& items, bool loop,
                                      MixerGroup mixerGroup, float bpm) {
    SoundItem* item = Draw(items);
    return item ? Play(position, item, loop, std::move(mixerGroup), bpm, true) : nullptr;
}

// ---- timed routines ----

void SoundManager::ReportMissingClip(const SoundItem* item, const Callback& onComplete,
                                     const ProgressCallback& onProgress) {
    platform::Log::Error((item ? item->name : std::string()) + " is missing the sound clip!");
    // The callbacks still run, so a sequence waiting for this sound carries on without it. Here
    // onComplete comes before the final progress, the reverse of the order in CompleteAfter.
    if (onComplete) onComplete();
    if (onProgress) onProgress(1);
}

engine::RoutineHandle SoundManager::PlayOneShot(SoundItem* item, Callback onComplete, ProgressCallback onProgress,
                                                MixerGroup mixerGroup, bool mono) {
    if (!item || !item->GetClip()) {
        ReportMissingClip(item, onComplete, onProgress);
        // 0 is returned whenever no routine was started; the callbacks have already run by then.
        return 0;
    }
    engine::AudioSource* source = FindCameraSource();
    if (!source) {
        platform::Log::Error("SoundManager.PlayOneShot: the main camera has no audio source; \"" + item->name +
                             "\" is not played");
        if (onComplete) onComplete();
        if (onProgress) onProgress(1);
        return 0;
    }
    // The one-shots share the camera's source: the latest one sets its group and blend.
    source->SetOutputAudioMixerGroup(item->group ? item->group : mixerGroup);
    // Mono here means a fully spatial blend of 1; otherwise the sound is played flat.
    source->SetSpatialBlend(mono ? 1.0f : 0.0f);
    source->PlayOneShot(item->clip);
    // Completion is timed from the clip's length, not observed on the source, so stopping the
    // source early does not bring the callback forward.
    return StartRoutine(CompleteAfter(item->clip->length(), std::move(onComplete), std::move(onProgress)));
}

engine::RoutineHandle SoundManager::PlayOneShotRandom(std::vector<SoundItem>& items, Callback onComplete,
                                                      ProgressCallback onProgress, MixerGroup mixerGroup, bool mono) {
    SoundItem* item = Draw(items);
    // An empty list completes at once and, unlike a missing clip, logs nothing.
    if (!item) {
        if (onComplete) onComplete();
        if (onProgress) onProgress(1);
        return 0;
    }
    return PlayOneShot(item, std::move(onComplete), std::move(onProgress), std::move(mixerGroup), mono);
}

engine::Routine SoundManager::CompleteAfter(float duration, Callback onComplete, ProgressCallback onProgress) {
    // Without a progress listener a single wait is enough; with one, the routine wakes each frame
    // to report.
    if (!onProgress) {
        co_await engine::WaitSeconds{duration};
    } else {
        float elapsed = 0;
        // A duration of 0 or less does not enter the loop, so nothing is divided by it and only
        // the final 1 is reported. With 2 seconds and 0.5 elapsed, the listener gets 0.25.
        while (elapsed < duration) {
            co_await engine::NextFrame{};
            elapsed += engine::Time::deltaTime();
            onProgress(elapsed / duration);
        }
        onProgress(1);
    }
    if (onComplete) onComplete();
}

engine::RoutineHandle SoundManager::PlaySoundFor(SoundItem* item, float duration, Callback onComplete,
                                                 ProgressCallback onProgress, MixerGroup mixerGroup, bool mono) {
    if (!item || !item->GetClip()) {
        ReportMissingClip(item, onComplete, onProgress);
        return 0;
    }
    engine::AudioSource* source = FindCameraSource();
    // Looped, so a clip shorter than the duration repeats until SoundForRoutine stops it. It hangs
    // on the camera source's transform, or goes through the plain Play when there is no such
    // source.
    SoundObject* sound = source ? Play(source->transform(), item, true, std::move(mixerGroup), NO_BPM, mono)
                                : Play(item, true, std::move(mixerGroup), NO_BPM, mono);
    // Started even if no sound was made, so the callbacks still arrive after the full duration.
    return StartRoutine(SoundForRoutine(sound, duration, std::move(onComplete), std::move(onProgress)));
}

engine::Routine SoundManager::SoundForRoutine(engine::Ref<SoundObject> sound, float duration, Callback onComplete,
                                              ProgressCallback onProgress) {
    // Made in a statement of its own: temporaries inside a co_await expression are not safe with
    // this compiler.
    engine::Routine wait = CompleteAfter(duration, {}, std::move(onProgress));
    co_await std::move(wait);
    // The sound may have been destroyed during the wait; the reference is then empty and only the
    // callback remains.
    if (sound) sound->Stop();
    if (onComplete) onComplete();
}

engine::RoutineHandle SoundManager::ChangePitch(SoundObject* obj, float startPitch, float targetPitch,
                                                engine::AnimationCurve curve, float time, Callback onActionComplete,
                                                ProgressCallback onProgress) {
    // The flag chooses what the shared glide changes: true for pitch, false for volume as in
    // ChangeVolume.
    return StartRoutine(GlideRoutine(obj, true, startPitch, targetPitch, std::move(curve), time,
                                     std::move(onActionComplete), std::move(onProgress)));
}

engine::RoutineHandle SoundManager::ChangeVolume(SoundObject* obj, float startVolume, float targetVolume,
                                                 engine::AnimationCurve curve, float time, Callback onActionComplete,
                                                 ProgressCallback onProgress) {
    return StartRoutine(GlideRoutine(obj, false, startVolume, targetVolume, std::move(curve), time,
                                     std::move(onActionComplete), std::move(onProgress)));
}

engine::Routine SoundManager::GlideRoutine(engine::Ref<SoundObject> obj, bool pitch, float start, float target,
                                           engine::AnimationCurve curve, float time, Callback onActionComplete,
                                           ProgressCallback onProgress) {
    // Captures the routine's own reference, so each call sees whether the sound still exists at
    // that moment.
    auto set = [&obj, pitch](float value) {
        if (!obj) return;
        if (pitch)
            obj->SetPitch(value);
        else
            obj->SetVolume(value);
    };
    if (time <= 0) {
        // Even an instant glide waits one frame, so its callbacks come after the caller has
        // received the handle.
        co_await engine::NextFrame{};
    } else {
        set(start);
        float elapsed = 0;
        while (obj) {
            co_await engine::NextFrame{};
            elapsed += engine::Time::deltaTime();
            // Leaving before the report means the end is announced once, by the final progress of
            // 1 below.
            if (elapsed >= time) break;
            // Progress is the plain share of time, while the value follows the curve. From 0.2 to
            // 1 with the curve at 0.5, the value is 0.2 + 0.8 x 0.5 = 0.6. Clamping keeps a curve
            // that overshoots from passing start or target.
            if (onProgress) onProgress(elapsed / time);
            set(start + (target - start) * engine::Mathf::Clamp01(curve.Evaluate(elapsed / time)));
        }
    }
    // A sound that went meanwhile still completes the glide, so its caller is not left waiting.
    set(target);
    if (onProgress) onProgress(1);
    if (onActionComplete) onActionComplete();
}

engine::RoutineHandle SoundManager::SetMixerVolumeStoryTime(float time, bool fadeIn, Callback onFinished,
                                                            ProgressCallback onProgress) {
    return StartRoutine(StoryFadeRoutine(time, fadeIn, std::move(onFinished), std::move(onProgress)));
}

void SoundManager::ApplyStoryFade(bool fadeIn, float t) {
    // A channel switched off has the off level at both ends, so it stays off throughout.
    const float music = MusicLevel();
    // Both levels are read again at each step, so a volume changed or switched off during the fade
    // takes effect in the next frame.
    const float effects = EffectsLevel();
    // Fading out means leaving the main music for the story: main music falls while story effects
    // and music rise. Fading in runs the same three parameters the other way. The main mixer's
    // effects are not touched in either direction.
    if (!fadeIn) {
        // Mixing is done on linear volumes and converted to decibels afterwards. At t 0.25 with
        // music at 0.8, the main music is a quarter of the way from 0.8 to the off level.
        SetParameter(mainMixer, "MusicVolume", Lerp(music, OFF_VOLUME, t));
        SetParameter(storyTimeMixer, "SFXVolume", Lerp(OFF_VOLUME, effects, t));
        SetParameter(storyTimeMixer, "MusicVolume", Lerp(OFF_VOLUME, music, t));
    } else {
        SetParameter(mainMixer, "MusicVolume", Lerp(OFF_VOLUME, music, t));
        SetParameter(storyTimeMixer, "SFXVolume", Lerp(effects, OFF_VOLUME, t));
        SetParameter(storyTimeMixer, "MusicVolume", Lerp(music, OFF_VOLUME, t));
    }
}

engine::Routine SoundManager::StoryFadeRoutine(float time, bool fadeIn, Callback onFinished,
                                               ProgressCallback onProgress) {
    if (time <= 0) {
        // An instant fade also waits a frame before applying its end state and calling back.
        co_await engine::NextFrame{};
    } else {
        float elapsed = 0;
        while (true) {
            co_await engine::NextFrame{};
            elapsed += engine::Time::deltaTime();
            // The last partial step is skipped, since the call after the loop applies the end
            // state.
            if (elapsed >= time) break;
            ApplyStoryFade(fadeIn, elapsed / time);
            if (onProgress) onProgress(elapsed / time);
        }
    }
    // Frame times rarely add up to exactly the fade's length, so t is set to 1 here to land on the
    // end levels. The callbacks follow, so onFinished finds the mixers already in their final
    // state.
    ApplyStoryFade(fadeIn, 1);
    if (onProgress) onProgress(1);
    if (onFinished) onFinished();
}
