#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

/// Draws the eye to a button: every few seconds of real time it squeezes and pops once. Stops for
/// good the first time it finds its object inactive.
class PulsateButton : public engine::Behaviour {
public:
    /// Seconds of the squeeze, the pop and the return; the pause after each pulse.
    static constexpr float kSqueezeTime = 0.075f;
    static constexpr float kPopTime = 0.15f;
    static constexpr float kReturnTime = 0.15f;
    static constexpr float kPause = 2.5f;

    engine::Vec3 originalScale{1, 1, 1};

    void Start() override;

private:
    engine::Routine Pulse();
};
