/*
 * Starts a looping animation on "Start" and lets the graph go on at "Stop". "Start" normally ends
 * its flow and leaves a trace, either a controller or the nothing-to-play flag, by which "Stop"
 * knows that it has run. A "Stop" that finds neither leaves a flag of its own for "Start" to find.
 */
#include "story/units/skeleton/PlayAnimationUntilStoryTimeAction.h"

#include "creatures/Animal.h"
#include "creatures/animation/SpineAnimationsController.h"
#include "creatures/animation/SpineUIAnimationsController.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "platform/Log.h"
#include "story/units/base/StoryCreatures.h"
#include "story/units/base/StoryUnitValues.h"

void PlayAnimationUntilStoryTimeAction::Definition() {
    BaseDoUntilUnit::Definition();
    SkeletonObjectInput = ValueInputPort("Skeleton Object", "GameObject");
    AnimationInput = ValueInputPort("Animation", "string", engine::FlowValue(std::string()));
    TrackInput = ValueInputPort("Track", "AnimationTrack", engine::FlowValue(0));
}

const engine::ControlOutput* PlayAnimationUntilStoryTimeAction::StartInputEnter(engine::Flow& flow) {
    // Checked before anything else, so after an early "Stop" no animation is started at all.
    if (stopEntered) return OnComplete;
    if (!HasOwner(flow)) return nullptr;
    engine::GameObject* object = StoryUnitValues::ObjectOf(flow.GetValue(SkeletonObjectInput));
    const std::string animation = flow.GetValue(AnimationInput).AsString();
    const auto track = static_cast<AnimationTrack>(flow.GetValue(TrackInput).AsInt());
    this->track = track;
    Animal* animal = object ? object->GetComponent<Animal>() : nullptr;
    // A creature that is not grown falls through to the skeleton branches and is animated through
    // its bare skeleton, if it has one on the same object.
    if (StoryCreatures::IsGrown(animal)) {
        controller = animal->PlayAnimationUntil(animation, track);
    } else if (auto* world = object ? object->GetComponent<engine::SkeletonAnimation>() : nullptr) {
        controller = std::make_shared<SpineAnimationsController>(world);
        controller->SetAnimation(animation, static_cast<int>(track), true);
    } else if (auto* ui = object ? object->GetComponent<engine::SkeletonGraphic>() : nullptr) {
        controller = std::make_shared<SpineUIAnimationsController>(ui);
        controller->SetAnimation(animation, static_cast<int>(track), true);
    } else {
        platform::Log::Warning("PlayAnimationUntilStoryTimeAction: no creature or skeleton to play \"" + animation +
                               "\" on");
        // Without this flag "Stop" would take the missing controller to mean that "Start" is still
        // to come, and the graph would wait.
        nothingToPlay_ = true;
    }
    return nullptr;
}

const engine::ControlOutput* PlayAnimationUntilStoryTimeAction::StopInputEnter(engine::Flow& flow) {
    if (controller || nothingToPlay_) return OnComplete;
    stopEntered = true;
    return nullptr;
}

static const bool registered =
    engine::FlowUnitTypes().Register<PlayAnimationUntilStoryTimeAction>("PlayAnimationUntilStoryTimeAction");
