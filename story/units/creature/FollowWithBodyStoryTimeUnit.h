#pragma once
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "story/units/base/BaseDoUntilUnit.h"

class Animal;
class LookController;
namespace engine {
class Transform;
}

/// Keeps a creature's body turned toward a moving object (through its body-turn poses) from
/// "Start" until "Stop", which lets the graph go on.
class FollowWithBodyStoryTimeUnit : public BaseDoUntilUnit {
public:
    engine::ValueInput* AnimalInput = nullptr;
    engine::ValueInput* ObjectToFollowInput = nullptr;
    bool stopEntered = false;
    engine::Ref<Animal> animal;

    void Definition() override;
    const engine::ControlOutput* StartInputEnter(engine::Flow& flow) override;
    const engine::ControlOutput* StopInputEnter(engine::Flow& flow) override;

private:
    static constexpr const char* kRoutineKey = "story body follow";
    static engine::Routine Turn(engine::Ref<LookController> look, engine::Ref<engine::Transform> target);
};
