/*
 * Has a creature play one dialog item and holds the graph meanwhile. Enter returns no output;
 * CompleteOnce goes to PlayDialog as the callback, and without a creature the unit completes
 * itself so that the story does not stall.
 */
#include "story/units/creature/ShowDialogStoryTimeUnit.h"

#include "creatures/Animal.h"
#include "platform/Log.h"
#include "story/units/base/StoryUnitValues.h"

void ShowDialogStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    AnimalInput = ValueInputPort("Animal", "Animal");
    TimeInput = ValueInputPort("Time", "float", engine::FlowValue(1.0f));
    DirectionInput = ValueInputPort("Direction", "Direction", engine::FlowValue(1));
    DialogItemInput = ValueInputPort("Dialog Item", "DialogItem");
}

const engine::ControlOutput* ShowDialogStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    Animal* animal = StoryUnitValues::ComponentOf<Animal>(flow.GetValue(AnimalInput));
    const float time = flow.GetValue(TimeInput).AsFloat();
    // The port carries a plain int, 1 by default, so a graph must supply a number that Direction
    // defines.
    const auto direction = static_cast<Direction>(flow.GetValue(DirectionInput).AsInt());
    const engine::FlowValue itemValue = flow.GetValue(DialogItemInput);
    const DialogItem* item = itemValue.AsCustom<DialogItem>();
    BaseUnit::Enter(flow);
    if (!animal) {
        platform::Log::Warning("ShowDialogStoryTimeUnit: no creature to talk; the story goes on");
        OnActionComplete();
        return nullptr;
    }
    // When the port gives no DialogItem, a default-constructed one is played, so the timing still
    // runs through PlayDialog.
    animal->PlayDialog(item ? *item : DialogItem(), direction, time, CompleteOnce());
    return nullptr;
}

static const bool registered = engine::FlowUnitTypes().Register<ShowDialogStoryTimeUnit>("ShowDialogStoryTimeUnit");
