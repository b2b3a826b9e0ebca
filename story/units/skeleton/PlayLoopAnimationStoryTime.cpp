/*
 * Picks a player for the object and gives it the animation, the loop count and a completion
 * callback. A creature plays through its own method, while a bare skeleton, world or UI, is
 * wrapped in a controller and played by the story services. The entering flow ends at once, and
 * the graph resumes from the callback.
 */
#include "story/units/skeleton/PlayLoopAnimationStoryTime.h"

#include <memory>

#include "creatures/Animal.h"
#include "creatures/animation/SpineAnimationsController.h"
#include "creatures/animation/SpineUIAnimationsController.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "platform/Log.h"
#include "story/units/base/StoryTimeServices.h"
#include "story/units/base/StoryUnitValues.h"

void PlayLoopAnimationStoryTime::Definition() {
    BaseUnit::Definition();
    SkeletonObjectInput = ValueInputPort("Skeleton Object", "GameObject");
    AnimationInput = ValueInputPort("Animation", "string", engine::FlowValue(std::string()));
    TrackInput = ValueInputPort("Track", "AnimationTrack", engine::FlowValue(0));
    LoopAmountInput = ValueInputPort("Loop Amount", "int", engine::FlowValue(1));
}

const engine::ControlOutput* PlayLoopAnimationStoryTime::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    engine::GameObject* object = StoryUnitValues::ObjectOf(flow.GetValue(SkeletonObjectInput));
    const std::string animation = flow.GetValue(AnimationInput).AsString();
    const auto track = static_cast<AnimationTrack>(flow.GetValue(TrackInput).AsInt());
    // Passed on as read; a count of 0 or less is not corrected here.
    const int loops = flow.GetValue(LoopAmountInput).AsInt();
    BaseUnit::Enter(flow);
    StoryTimeServices* services = StoryTimeServices::Instance();
    Animal* animal = object ? object->GetComponent<Animal>() : nullptr;
    // Any creature takes this branch, grown or not, and it needs no story services.
    if (animal) {
        animal->PlayLoopAnimation(animation, loops, track, CompleteOnce());
    } else if (auto* world = object ? object->GetComponent<engine::SkeletonAnimation>() : nullptr; world && services) {
        // The controller is made for this one playback and handed over; the unit keeps no
        // reference to it.
        services->PlayLoopAnimationOnAnimationController(std::make_shared<SpineAnimationsController>(world), animation,
                                                         track, loops, CompleteOnce());
    } else if (auto* ui = object ? object->GetComponent<engine::SkeletonGraphic>() : nullptr; ui && services) {
        services->PlayLoopAnimationOnAnimationController(std::make_shared<SpineUIAnimationsController>(ui), animation,
                                                         track, loops, CompleteOnce());
    } else {
        platform::Log::Warning("PlayLoopAnimationStoryTime: no creature or skeleton to play \"" + animation + "\" on");
        // Reached for a missing object, an object with nothing to play on, or a skeleton without
        // story services. Completing here keeps the graph from waiting for a callback that nobody
        // holds.
        OnActionComplete();
    }
    return nullptr;
}

static const bool registered =
    engine::FlowUnitTypes().Register<PlayLoopAnimationStoryTime>("PlayLoopAnimationStoryTime");
