#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

/// A developer's sound check: plays the clip four times, half a second apart.
class AudioSourceTest : public engine::Behaviour {
public:
    static constexpr int PLAYS = 4;
    static constexpr float GAP_SECONDS = 0.5f;

    engine::Ref<engine::AudioSource> source;
    std::shared_ptr<engine::AudioClip> clip;

    void RunTest();

private:
    engine::Routine PlayRepeatedly();
};
