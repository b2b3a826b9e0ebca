/*
 * Shows an emoticon bubble over a creature and holds the graph meanwhile. Enter returns no output;
 * CompleteOnce goes to ShowBubble as the callback that lets the story go on.
 */
#include "story/units/creature/ShowDialogBubbleStoryTimeUnit.h"

#include "creatures/Animal.h"
#include "platform/Log.h"
#include "story/units/base/StoryUnitValues.h"

void ShowDialogBubbleStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    AnimalInput = ValueInputPort("Animal", "Animal");
    TimeInput = ValueInputPort("Time", "float", engine::FlowValue(1.0f));
    EmoticonItemInput = ValueInputPort("Emoticon Item", "EmoticonItem");
}

const engine::ControlOutput* ShowDialogBubbleStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    Animal* animal = StoryUnitValues::ComponentOf<Animal>(flow.GetValue(AnimalInput));
    const float time = flow.GetValue(TimeInput).AsFloat();
    // The item pointer below is taken from this value, so the value is kept in a local until the
    // pointer has been read.
    const engine::FlowValue itemValue = flow.GetValue(EmoticonItemInput);
    const EmoticonItem* item = itemValue.AsCustom<EmoticonItem>();
    BaseUnit::Enter(flow);
    // With no creature there is no bubble to call back, so the unit completes itself here.
    if (!animal) {
        platform::Log::Warning("ShowDialogBubbleStoryTimeUnit: no creature to show the bubble; the story goes on");
        OnActionComplete();
        return nullptr;
    }
    animal->ShowBubble(item ? *item : EmoticonItem(), time, CompleteOnce());
    return nullptr;
}

static const bool registered =
    engine::FlowUnitTypes().Register<ShowDialogBubbleStoryTimeUnit>("ShowDialogBubbleStoryTimeUnit");
