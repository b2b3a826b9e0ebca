#pragma once
#include "creatures/animation/AnimationTrack.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "story/units/base/IStoryTimeAction.h"

class Animal;
namespace engine {
class Transform;
}

/// A walk set up on a scene object: the creature walks to the target object's position plus the
/// offset; progress is the covered share of the ground distance, and completion comes on arrival.
class MoveAction : public engine::Behaviour, public IStoryTimeAction, public ITrackable {
public:
    engine::Ref<Animal> animal;
    engine::Ref<engine::Transform> targetObject;
    engine::Vec3 targetOffset;
    /// A share of the creature's top walking speed; -1 leaves it its own pace.
    float speed = -1;
    engine::Vec3 startPos;
    float progress = 0;

    /// Starts the walk; `onComplete` runs once when the walk ends (arrived or not), `onProgress`
    /// every frame while it lasts.
    void Begin(std::function<void()> onComplete, std::function<void(float)> onProgress) override;
    float GetProgress() override { return progress; }
    void Update() override;

private:
    engine::Vec3 destination_;
    bool walking_ = false;
    std::function<void(float)> onProgress_;
};
