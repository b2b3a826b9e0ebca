/*
 * Enters a listener in the audio module while it is enabled, and forwards the master volume to and
 * from that module.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"

namespace engine {

float AudioListener::volume() {
    if (!Engine::HasCurrent()) return 1;
    return Engine::Current().Module<AudioModule>().masterVolume();
}

void AudioListener::SetVolume(float volume) { Engine::Current().Module<AudioModule>().SetMasterVolume(volume); }

void AudioListener::OnEnable() { Engine::Current().Module<AudioModule>().Add(this); }

void AudioListener::OnDisable() {
    // Uses the lookup that can return null, so disabling without an audio module does nothing.
    if (auto* audio = Engine::Current().FindModule<AudioModule>()) audio->Remove(this);
}

}  // namespace engine
