#pragma once
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Object.h"

namespace engine {

class Animation;
class Animator;

/// Advances animators and clip players in the animate stage, by scaled time, in the order they
/// were enabled. Components add themselves when enabled; disabled or destroyed ones are dropped.
class AnimationModule : public EngineModule {
public:
    /// Adds an enabled component once; it stays until it is disabled or destroyed.
    void Add(Animator* animator);
    void Add(Animation* animation);
    /// Advances every animator, then every clip player.
    void OnAnimate(float deltaTime, float unscaledDeltaTime) override;

private:
    template <class T> static void AdvanceAll(std::vector<Ref<T>>& list, float deltaTime);

    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> animations_;
};

}  // namespace engine
