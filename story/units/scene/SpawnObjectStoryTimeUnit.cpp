/*
 * Reads the template and the placement from its ports, has the story services make the object, and
 * publishes the result before the same flow goes on. A missing template does not stop the step; it
 * leads to an empty object instead.
 */
#include "story/units/scene/SpawnObjectStoryTimeUnit.h"

#include "engine/core/GameObject.h"
#include "platform/Log.h"
#include "story/units/base/StoryTimeServices.h"
#include "story/units/base/StoryValueTypes.h"

void SpawnObjectStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    ObjectInput = ValueInputPort("Object", "template");
    PositionInput = ValueInputPort("Position", "Vec3", engine::FlowValue(engine::Vec3{0, 0, 0}));
    RotationInput = ValueInputPort("Rotation", "Vec3", engine::FlowValue(engine::Vec3{0, 0, 0}));
    // The default is one on each axis, so an unwired port leaves the size alone; zero would
    // collapse the object.
    ScaleInput = ValueInputPort("Scale", "Vec3", engine::FlowValue(engine::Vec3{1, 1, 1}));
    IsActiveInput = ValueInputPort("Is Active", "bool", engine::FlowValue(true));
    SpawnedOutput = ValueOutputPort("Spawned", "GameObject");
}

const engine::ControlOutput* SpawnObjectStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    const engine::FlowValue templateValue = flow.GetValue(ObjectInput);
    const std::optional<engine::Template> original = StoryValueTypes::TemplateOf(templateValue);
    // Only a value that has text but resolves to no template is logged. Empty text passes
    // silently.
    if (!original && !templateValue.AsString().empty())
        platform::Log::Warning("SpawnObjectStoryTimeUnit: there is no template \"" + templateValue.AsString() +
                               "\"; an empty object stands in");
    const engine::Vec3 position = flow.GetValue(PositionInput).AsVec3();
    const engine::Vec3 rotation = flow.GetValue(RotationInput).AsVec3();
    const engine::Vec3 scale = flow.GetValue(ScaleInput).AsVec3();
    const bool active = flow.GetValue(IsActiveInput).AsBool();
    StoryTimeServices* services = StoryTimeServices::Instance();
    // The pointer refers to the local optional and is valid for this call only.
    engine::GameObject* spawned =
        services ? services->SpawnObject(original ? &*original : nullptr, position, rotation, scale) : nullptr;
    if (spawned) spawned->SetActive(active);
    // Set before returning, because units further down the flow read it. It holds null when
    // nothing was spawned.
    flow.SetValue(SpawnedOutput, engine::FlowValue(static_cast<engine::Object*>(spawned)));
    return OnComplete;
}

static const bool registered = engine::FlowUnitTypes().Register<SpawnObjectStoryTimeUnit>("SpawnObjectStoryTimeUnit");
