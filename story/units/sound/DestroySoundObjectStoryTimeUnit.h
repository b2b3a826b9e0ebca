#pragma once
#include "story/units/base/BaseUnit.h"

/// Stops the given sound object at once.
class DestroySoundObjectStoryTimeUnit : public BaseUnit {
public:
    engine::ValueInput* SoundObjectInput = nullptr;

    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;
};
