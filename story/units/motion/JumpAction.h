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

/// A jump set up on a scene object: the creature jumps to the target object's position plus the
/// offset, and the progress follows the share of the ground distance it has covered.
class JumpAction : public engine::Behaviour, public IStoryTimeAction, public ITrackable {
public:
    engine::Ref<Animal> animal;
    /// Where it jumps to; when unset, its own position.
    engine::Ref<engine::Transform> targetObject;
    engine::Vec3 targetOffset;
    /// Handed to the jump; -1 takes the creature's own.
    float time = -1;
    float height = -1;
    /// The creature's position when the jump began.
    engine::Vec3 startPos;
    /// Share of the way done, 0 until the jump begins; no longer updated once it reaches 1.
    float progress = 0;

    /// Starts the jump; neither callback is called (the creature's jump reports nothing here).
    void Begin(std::function<void()> onComplete, std::function<void(float)> onProgress) override;
    float GetProgress() override { return progress; }
    void Update() override;

private:
    engine::Vec3 destination_;
    bool begun_ = false;
};
