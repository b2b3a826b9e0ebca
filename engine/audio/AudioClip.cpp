/*
 * Checks clip settings before building a shared clip from them, and looks up registered clips by
 * name below the sound folder; both log and return nullptr on failure.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

#include "engine/core/Resources.h"
#include "platform/Log.h"

namespace engine {

AudioClip::AudioClip(AudioClipDef def) : def_(std::move(def)) {}

std::shared_ptr<AudioClip> AudioClip::Create(AudioClipDef def) {
    if (def.name.empty()) {
        platform::Log::Error("AudioClip: a clip needs a name; nothing was made");
        return nullptr;
    }
    // The finite test is needed besides the sign test, because NaN < 0 is false. A length of 0
    // passes.
    if (!std::isfinite(def.length) || def.length < 0) {
        platform::Log::Error("AudioClip \"" + def.name + "\": the length must be a number of seconds of 0 or more");
        return nullptr;
    }
    // Negative counts become 0, the value for unknown, instead of failing the clip.
    if (def.channels < 0) def.channels = 0;
    if (def.frequency < 0) def.frequency = 0;
    return std::make_shared<AudioClip>(std::move(def));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) {
    std::string path = std::string(RESOURCE_FOLDER) + name;
    auto clip = Resources::Load<AudioClip>(path);
    if (!clip)
        platform::Log::Error("AudioClip: no clip is registered at \"" + path +
                             "\"; add it to the sound manifest or register it first");
    return clip;
}

}  // namespace engine
