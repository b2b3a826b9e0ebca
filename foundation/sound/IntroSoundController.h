#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

/// Plays the intro clip through its audio source when its scene starts.
class IntroSoundController : public engine::Behaviour {
public:
    /// The source that plays it, and the clip.
    engine::Ref<engine::AudioSource> audioPlayer;
    std::shared_ptr<engine::AudioClip> intro;

    /// Sets the clip and plays it.
    void Start() override;
};
