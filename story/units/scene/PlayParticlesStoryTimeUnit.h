#pragma once
#include "story/units/base/BaseUnit.h"

/// Starts the particle effect of an object and its children, or stops it emitting (the
/// particles already out live their life).
class PlayParticlesStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* ParticlesInput = nullptr;
    engine::ValueInput* OnOffInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
