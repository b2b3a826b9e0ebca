/*
 * Replaces the height of a point with the floor's and goes on in the same call.
 */
#include "story/units/transform/GetGroundPositionStoryTimeUnit.h"

#include "story/units/base/StoryFloor.h"

void GetGroundPositionStoryTimeUnit::Definition() {
    BaseUnit::Definition();
    PositionOutput = ValueOutputPort("Position", "Vec3");
    PositionInput = ValueInputPort("Position", "Vec3");
}

const engine::ControlOutput* GetGroundPositionStoryTimeUnit::Enter(engine::Flow& flow) {
    if (!HasOwner(flow)) return nullptr;
    const engine::Vec3 p = flow.GetValue(PositionInput).AsVec3();
    // The floor height depends on z alone and the incoming y is dropped: (2, 5, 3) becomes (2,
    // FloorY(3), 3).
    flow.SetValue(PositionOutput, engine::FlowValue(engine::Vec3{p.x, StoryFloor::FloorY(p.z), p.z}));
    return OnComplete;
}

static const bool registered =
    engine::FlowUnitTypes().Register<GetGroundPositionStoryTimeUnit>("GetGroundPositionStoryTimeUnit");
