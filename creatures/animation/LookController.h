#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "creatures/animation/AnimationTrack.h"
#include "creatures/animation/BaseAnimationController.h"
#include "engine/core/Math.h"

/// Turns the body toward a point by blending two of four diagonal poses on tracks 0 and 1.
class LookController : public BaseAnimationController, public IEndable {
public:
    /// The four poses in diagonal order: 45°, 135°, -135°, -45°.
    std::vector<WeightedAsset> bodyTurnRefs;
    WeightedAnimList bodyTurns1, bodyTurns2;
    float previousAnim1 = 0, previousAnim2 = 0;
    std::shared_ptr<engine::TrackEntry> animationForBlending;

    void Init() override;
    void RotateAt(engine::Vec3 worldPos);
    void End(bool instant, std::function<void()> callback) override;

    /// The indices and the blend for a signed angle in degrees (counter-clockwise positive).
    struct Choice {
        int i1, i2;
        float mix;
    };
    static Choice Choose(float angle);
};
