#pragma once
#include <vector>

#include "creatures/animation/BaseAnimationController.h"
#include "creatures/animation/WeightedAnimList.h"
#include "engine/core/Routine.h"

/// A developer's animation check: plays its animations one after the other on track 0, each once
/// to its end, round and round for as long as `play` stays set.
class DynamicAnimationsTestScript : public BaseAnimationController {
public:
    /// Seconds before the first animation.
    static constexpr float START_DELAY = 0.5f;

    std::vector<WeightedAsset> animationRefs;
    bool play = true;

    void Start() override;

private:
    engine::Routine PlayAll();
};
