/*
 * Has the story services make a picture object, switches it on or off, and publishes it on an
 * output port. All of it happens inside Enter, so units after OnComplete can read the picture
 * straight away.
 */
#include "story/units/picture/GetSelectedPictureStoryTimeUnit.h"

#include "engine/core/GameObject.h"
#include "story/units/base/StoryTimeServices.h"

void GetSelectedPictureStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    PictureIndexInput = ValueInputPort("Picture Index", "int", engine::FlowValue(0));
    PositionInput = ValueInputPort("Position", "Vec3", engine::FlowValue(engine::Vec3{0, 0, 0}));
    RotationInput = ValueInputPort("Rotation", "Vec3", engine::FlowValue(engine::Vec3{0, 0, 0}));
    IsActiveInput = ValueInputPort("Is Active", "bool", engine::FlowValue(true));
    PictureOutput = ValueOutputPort("Picture", "GameObject");
}

const engine::ControlOutput* GetSelectedPictureStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    const int index = flow.GetValue(PictureIndexInput).AsInt();
    const engine::Vec3 position = flow.GetValue(PositionInput).AsVec3();
    const engine::Vec3 rotation = flow.GetValue(RotationInput).AsVec3();
    const bool active = flow.GetValue(IsActiveInput).AsBool();
    StoryTimeServices* services = StoryTimeServices::Instance();
    // Position and rotation are given at creation; the active state is applied afterwards, and
    // only if a picture was made.
    engine::GameObject* picture = services ? services->InstantiateFakePicture(position, rotation, index) : nullptr;
    if (picture) picture->SetActive(active);
    // Set on every run that gets this far, so without a picture the port holds a null object. It
    // must come before the return, as the next units read it.
    flow.SetValue(PictureOutput, engine::FlowValue(static_cast<engine::Object*>(picture)));
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<GetSelectedPictureStoryTimeUnit>("GetSelectedPictureStoryTimeUnit");
