/*
 * Hands the picture and its duration to the story services together with a callback that resumes
 * the graph. The entering flow stops here, and "OnComplete" follows when that callback runs.
 */
#include "story/units/scene/ShowInstructionsStoryTimeUnit.h"

#include "engine/render/Sprite.h"
#include "story/units/base/StoryTimeServices.h"

void ShowInstructionsStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    TimeInput = ValueInputPort("Time", "float", engine::FlowValue(5.0f));
    ImageInput = ValueInputPort("Image", "sprite");
}

const engine::ControlOutput* ShowInstructionsStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    BaseUnit::Enter(flow);
    float time = flow.GetValue(TimeInput).AsFloat();
    engine::FlowValue image = flow.GetValue(ImageInput);
    // The value stays in a named local so that the pointer taken from it does not outlive a
    // temporary. No sprite gives a null picture.
    const auto* sprite = image.AsCustom<std::shared_ptr<engine::Sprite>>();
    if (auto* services = StoryTimeServices::Instance())
        services->ShowInstructions(time, sprite ? *sprite : nullptr, WhileGraphLives([this] { OnActionComplete(); }));
    return nullptr;
}

static const bool registered =
    engine::FlowUnitTypes().Register<ShowInstructionsStoryTimeUnit>("ShowInstructionsStoryTimeUnit");
