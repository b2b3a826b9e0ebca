#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "creatures/animation/AnimationTrack.h"
#include "creatures/animation/AttachmentData.h"
#include "creatures/animation/BaseAnimationController.h"
#include "creatures/animation/SkinController.h"
#include "engine/core/Routine.h"
#include "engine/skeleton/SkeletonAnimation.h"

/// A self-contained eating sequence (start, eat loop for a time, end) with food attachments.
class EatingController : public BaseAnimationController, public IEndable {
public:
    std::vector<WeightedAsset> bodyFrontEatStartRefs, bodyFrontEatRefs, bodyFrontEatEndRefs;
    WeightedAnimList bodyFrontEatStarts, bodyFrontEats, bodyFrontEatEnds;
    /// Skin composers by the instance id of the skeleton's object.
    std::map<int, std::unique_ptr<SkinController<engine::SkeletonAnimation>>> skinControllers;

    void Init() override;
    void StartEatFor(float time, std::function<void()> onEnd);
    /// Only calls back; a running eat sequence goes on.
    void End(bool instant, std::function<void()> callback) override;
    void ActivateAttachment(engine::SkeletonAnimation* skeleton, const AttachmentData& data);
    void DeactivateAttachment(engine::SkeletonAnimation* skeleton, const AttachmentData& data);

private:
    engine::Routine EatRoutine(float time, std::function<void()> onEnd);
    SkinController<engine::SkeletonAnimation>& SkinsOf(engine::SkeletonAnimation* skeleton);
};
