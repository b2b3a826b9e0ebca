/*
 * Resets one animation track on whichever skeleton component the object carries, then goes on in
 * the same flow. There is no branch for creatures: one is reached only through a skeleton
 * component on its own object.
 */
#include "story/units/skeleton/ResetAnimationTrackStoryTimeUnit.h"

#include "creatures/animation/SpineAnimationsController.h"
#include "creatures/animation/SpineUIAnimationsController.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "story/units/base/StoryUnitValues.h"

void ResetAnimationTrackStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    AnimationTrackInput = ValueInputPort("Animation Track", "AnimationTrack", engine::FlowValue(0));
    SkeletonObjectInput = ValueInputPort("Skeleton Object", "GameObject");
}

const engine::ControlOutput* ResetAnimationTrackStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    const int track = flow.GetValue(AnimationTrackInput).AsInt();
    engine::GameObject* object = StoryUnitValues::ObjectOf(flow.GetValue(SkeletonObjectInput));
    // Nothing to reset is no error, so the graph simply goes on.
    if (!object) return OnComplete;
    // The controller is a temporary that lives for this one call. A world skeleton wins over a UI
    // one, so at most one of them is reset.
    if (auto* world = object->GetComponent<engine::SkeletonAnimation>())
        SpineAnimationsController(world).ResetTrack(track);
    else if (auto* ui = object->GetComponent<engine::SkeletonGraphic>())
        SpineUIAnimationsController(ui).ResetTrack(track);
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<ResetAnimationTrackStoryTimeUnit>("ResetAnimationTrackStoryTimeUnit");
