/*
 * Applies one flag to the obstacles found under an object and goes on in the same call. Enabling
 * and disabling share this path, so a graph uses the unit twice to lift an obstacle and put it
 * back.
 */
#include "story/units/transform/EnableNavMeshObstacleStoryTimeUnit.h"

#include "engine/navigation/NavMeshObstacle.h"
#include "story/units/base/StoryUnitValues.h"

void EnableNavMeshObstacleStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    ObjectInput = ValueInputPort("Object", "GameObject");
    EnableInput = ValueInputPort("Enable", "bool", engine::FlowValue(true));
}

const engine::ControlOutput* EnableNavMeshObstacleStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    engine::GameObject* object = StoryUnitValues::ObjectOf(flow.GetValue(ObjectInput));
    const bool enable = flow.GetValue(EnableInput).AsBool();
    // A missing object, or one without obstacles, changes nothing and does not stop the graph.
    if (object)
        for (engine::NavMeshObstacle* obstacle : object->GetComponentsInChildren<engine::NavMeshObstacle>())
            obstacle->SetEnabled(enable);
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<EnableNavMeshObstacleStoryTimeUnit>("EnableNavMeshObstacleStoryTimeUnit");
