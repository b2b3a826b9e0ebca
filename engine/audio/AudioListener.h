#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

/// The ears of the scene, on the main camera's object: positional sounds fade with their
/// distance from it. With several enabled listeners the first one enabled is used; with none,
/// positional sounds play as if at the listener.
class AudioListener : public Behaviour {
public:
    /// Master volume 0..1, applied to every voice after the mixers; it never changes a mixer
    /// parameter. 1 until set; belongs to the current engine.
    static float volume();
    /// Clamped to 0..1; a value that is not a number is logged and ignored.
    static void SetVolume(float volume);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
