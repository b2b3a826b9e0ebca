/*
 * Plays an animation once and feeds two callbacks back into the unit, one for progress while it
 * runs and one for completion. The target is tried in a fixed order: creature, world skeleton, UI
 * skeleton. Skeletons are played by the story services through a controller made for the occasion.
 * The entering flow ends here, and the completion callback moves the graph on.
 */
#include "story/units/skeleton/PlaySingleAnimationStoryTimeUnit.h"

#include <memory>

#include "creatures/Animal.h"
#include "creatures/animation/SpineAnimationsController.h"
#include "creatures/animation/SpineUIAnimationsController.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "platform/Log.h"
#include "story/units/base/StoryTimeServices.h"
#include "story/units/base/StoryUnitValues.h"

void PlaySingleAnimationStoryTimeUnit::Definition() {
    BaseProgressUnit::Definition();
    SkeletonObjectInput = ValueInputPort("Skeleton Object", "GameObject");
    AnimationInput = ValueInputPort("Animation", "string", engine::FlowValue(std::string()));
    TrackInput = ValueInputPort("Track", "AnimationTrack", engine::FlowValue(0));
}

const engine::ControlOutput* PlaySingleAnimationStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    engine::GameObject* object = StoryUnitValues::ObjectOf(flow.GetValue(SkeletonObjectInput));
    const std::string animation = flow.GetValue(AnimationInput).AsString();
    // The port carries a plain number, which is cast to the enum without a range check.
    const auto track = static_cast<AnimationTrack>(flow.GetValue(TrackInput).AsInt());
    BaseProgressUnit::Enter(flow);
    StoryTimeServices* services = StoryTimeServices::Instance();
    Animal* animal = object ? object->GetComponent<Animal>() : nullptr;
    // The creature branch comes first, so a creature that also has a skeleton component on the
    // same object is still played through its own method.
    if (animal) {
        animal->PlayAnimation(animation, false, track, CompleteOnce(),
                              WhileGraphLives<float>([this](float p) { OnProgress(p); }));
    } else if (auto* world = object ? object->GetComponent<engine::SkeletonAnimation>() : nullptr; world && services) {
        services->PlayAnimationOnAnimationController(std::make_shared<SpineAnimationsController>(world), animation,
                                                     track, CompleteOnce(),
                                                     WhileGraphLives<float>([this](float p) { OnProgress(p); }));
    } else if (auto* ui = object ? object->GetComponent<engine::SkeletonGraphic>() : nullptr; ui && services) {
        services->PlayAnimationOnAnimationController(std::make_shared<SpineUIAnimationsController>(ui), animation,
                                                     track, CompleteOnce(),
                                                     WhileGraphLives<float>([this](float p) { OnProgress(p); }));
    } else {
        // Nothing can play it: say so and go on rather than leave the story waiting.
        platform::Log::Warning("PlaySingleAnimationStoryTimeUnit: no creature or skeleton to play \"" + animation +
                               "\" on");
        // Progress is brought to its end before completion, the order a listener would expect from
        // a real playback.
        OnProgress(1);
        OnActionComplete();
    }
    return nullptr;
}

static const bool registered =
    engine::FlowUnitTypes().Register<PlaySingleAnimationStoryTimeUnit>("PlaySingleAnimationStoryTimeUnit");
