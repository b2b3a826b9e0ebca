#pragma once
#include "story/units/base/BaseProgressUnit.h"

/// Over one second moves the sound between the house's music and the story's.
class MainSoundFadeStoryTimeUnit : public BaseProgressUnit {
public:
    void Definition() override;
    const engine::ControlOutput* Enter(engine::Flow& flow) override;

protected:
    /// True: the house's music comes back and the story's sound goes; false: the other way.
    virtual bool FadesMainIn() const = 0;
};
