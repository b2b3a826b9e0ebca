#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
}

/// The house-scene hub, reached through `Instance`. Only what the creatures need so far lives
/// here: the floor rule and the active-area confiner; the house's own work adds the rest.
class HouseController : public engine::Behaviour {
public:
    /// tan 20°, the tilt of the house floor.
    static constexpr float FLOOR_TANGENT = 0.36397022f;

    static inline engine::Ref<HouseController> Instance;

    /// The reachable house area; its bounds keep falling creatures inside.
    engine::Ref<engine::Collider> activeAreaConfiner;

    /// Floor height at depth z, and the depth of a floor height.
    static float GetFloorYFromZStatic(float z) { return z * FLOOR_TANGENT; }
    static float GetFloorZFromYStatic(float y) { return y / FLOOR_TANGENT; }
    float GetFloorYFromZ(float z) const { return GetFloorYFromZStatic(z); }

    void Awake() override;
    void OnDestroy() override;
};
