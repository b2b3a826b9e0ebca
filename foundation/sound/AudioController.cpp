/*
 * Plays catalogue clips by key and keeps a shared list of the audio sources used for it. Both play
 * methods check the key first, then pick a source: entry 0 for global sounds, or a registered
 * source on the given object. Start fills entry 0 from the main camera, and LateUpdate runs
 * CleanList from time to time.
 */
#include "foundation/sound/AudioController.h"

#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "foundation/sound/AudioReferences.h"
#include "platform/Log.h"

void AudioController::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(this);
        return;
    }
    Instance = this;
}

void AudioController::Start() {
    // A duplicate waiting to be destroyed must not reset the list that the instance is using.
    if (Instance.get() != this) return;
    // The list is static, so it can still hold sources from an earlier controller.
    audioSources.clear();
    audioSources.emplace_back(CameraSource());
    cleanupTimer = 0;
}

void AudioController::LateUpdate() {
    if (Instance.get() != this) return;
    cleanupTimer += engine::Time::deltaTime();
    if (cleanupTimer > CLEANUP_TIME) {
        CleanList();
        cleanupTimer = 0;
    }
}

void AudioController::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

engine::AudioSource* AudioController::CameraSource() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return nullptr;
    auto* source = camera->GetComponent<engine::AudioSource>();
    if (!source) {
        source = camera->gameObject()->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
    }
    return source;
}

// Loads the catalogue on first use, so a key can be checked without any set-up; the result is null
// if loading leaves no instance.
AudioReferences* AudioController::References() {
    if (!AudioReferences::Instance()) AudioReferences::Load(AudioReferences::DEFAULT_PATH);
    return AudioReferences::Instance();
}

bool AudioController::CheckAudioReference(const std::string& key) {
    AudioReferences* references = References();
    if (references && references->ReferenceExists(key)) return true;
    platform::Log::Error("AudioController - Reference does not exist. Key: " + key);
    return false;
}

void AudioController::PlayOneShotGlobal(const std::string& key) {
    if (!CheckAudioReference(key)) return;
    // The camera's source is found again after a scene change took the old camera.
    if (audioSources.empty()) audioSources.emplace_back();
    if (!audioSources[0]) audioSources[0] = CameraSource();
    if (engine::AudioSource* source = audioSources[0].get()) source->PlayOneShot(References()->GetAudioClip(key));
}

void AudioController::PlayOneShotFromObject(engine::GameObject* audioSourceObject, const std::string& key) {
    if (!CheckAudioReference(key)) return;
    if (!audioSourceObject) {
        platform::Log::Error("AudioController.PlayOneShotFromObject: no object was given for \"" + key + "\"");
        return;
    }
    engine::AudioSource* registered = nullptr;
    // Only a source already in the list is reused. An object whose sources are all unlisted gets a
    // new one, which leaves the settings of its other sources alone.
    for (engine::AudioSource* source : audioSourceObject->GetComponents<engine::AudioSource>())
        for (const auto& listed : audioSources)
            if (listed.get() == source) registered = source;
    if (!registered) {
        registered = audioSourceObject->AddComponent<engine::AudioSource>();
        registered->SetPlayOnAwake(false);
        // Entry 0 is reserved for the camera, so it is filled before an object's source is
        // appended, even if with null.
        if (audioSources.empty()) audioSources.emplace_back(CameraSource());
        audioSources.emplace_back(registered);
    }
    registered->PlayOneShot(References()->GetAudioClip(key));
}

void AudioController::CleanList() {
    // Going backwards means an erase does not shift entries still to be visited. With three
    // entries, i takes 2 and then 1; entry 0 is skipped because its index has to stay the
    // camera's.
    for (std::size_t i = audioSources.size(); i-- > 1;)
        if (!audioSources[i]) audioSources.erase(audioSources.begin() + static_cast<long>(i));
    if (!audioSources.empty() && !audioSources[0]) audioSources[0] = CameraSource();
}
