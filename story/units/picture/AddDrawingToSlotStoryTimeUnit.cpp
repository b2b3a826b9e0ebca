/*
 * Passes a picture index and a slot index to the story services, which hang the drawing, and goes
 * on in the same flow.
 */
#include "story/units/picture/AddDrawingToSlotStoryTimeUnit.h"

#include "story/units/base/StoryTimeServices.h"

void AddDrawingToSlotStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    PictureIndexInput = ValueInputPort("Picture Index", "int", engine::FlowValue(0));
    SlotIndexInput = ValueInputPort("Slot Index", "int", engine::FlowValue(0));
}

const engine::ControlOutput* AddDrawingToSlotStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    const int picture = flow.GetValue(PictureIndexInput).AsInt();
    const int slot = flow.GetValue(SlotIndexInput).AsInt();
    // Without the services nothing is hung, but the graph still goes on at OnComplete, so a
    // missing drawing does not stop the story.
    if (StoryTimeServices* services = StoryTimeServices::Instance()) services->AddDrawingToSlot(picture, slot);
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<AddDrawingToSlotStoryTimeUnit>("AddDrawingToSlotStoryTimeUnit");
