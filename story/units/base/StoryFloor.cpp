/*
 * Finds floor points with a downward ray, falling back on a height worked out from depth.
 */
#include "story/units/base/StoryFloor.h"

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "story/IStoryHouse.h"

// The target's own height is ignored. With the standard rule, a miss at z = 10 gives y of about
// 3.64.
engine::Vec3 StoryFloor::PointBelow(engine::Vec3 target) {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast({target.x, 50, target.z}, {0, -1, 0}, hit, engine::Mathf::Infinity,
                                 engine::Layers::GetMask({"Background"}), engine::QueryTriggerInteraction::Ignore))
        return hit.point;
    return {target.x, FloorY(target.z), target.z};
}

float StoryFloor::FloorY(float z) {
    if (IStoryHouse* house = engine::Service<IStoryHouse>::Get()) return house->FloorY(z);
    return StandardFloorY(z);
}
