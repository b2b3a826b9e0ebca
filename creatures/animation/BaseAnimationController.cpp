/*
 * Chooses the animation controller that fits the object's skeleton component and turns authored
 * animation references into weighted lists for a given track.
 */
#include "creatures/animation/BaseAnimationController.h"

#include "creatures/animation/SpineAnimationsController.h"
#include "creatures/animation/SpineUIAnimationsController.h"
#include "engine/core/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"

void BaseAnimationController::Init() {
    // The world skeleton is tried first and wins when an object carries both kinds. With neither,
    // an earlier controller is dropped and `controller` is null.
    if (auto* world = gameObject()->GetComponent<engine::SkeletonAnimation>())
        controller = std::make_unique<SpineAnimationsController>(world);
    else if (auto* ui = gameObject()->GetComponent<engine::SkeletonGraphic>())
        controller = std::make_unique<SpineUIAnimationsController>(ui);
    else
        controller.reset();
}

void BaseAnimationController::AddRefs(WeightedAnimList& list, const std::vector<WeightedAsset>& refs, int track) {
    // Starting from an empty list makes a repeated call replace the entries instead of doubling
    // them.
    list = WeightedAnimList();
    for (const WeightedAsset& ref : refs) list.Add(SpineAni{ref.asset, track}, ref.weight);
}

void BaseAnimationController::AddRefs(WeightedAnimSoundList& list, const std::vector<WeightedAssetSound>& refs,
                                      int track) {
    list = WeightedAnimSoundList();
    for (const WeightedAssetSound& ref : refs) list.Add(SpineAni{ref.asset, track}, ref.weight, ref.sounds);
}
