#pragma once
#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "foundation/currency/CurrencyItem.h"

namespace engine {
class Collider;
class GameObject;
}

/// The house-scene hub, reached through `Instance`. Only what the creatures need so far lives
/// here: the floor rule, the active-area confiner, the creature objects by key and the star
/// currency; the house's own work adds the rest.
class HouseController : public engine::Behaviour {
public:
    /// tan 20°, the tilt of the house floor.
    static constexpr float FLOOR_TANGENT = 0.36397022f;

    static inline engine::Ref<HouseController> Instance;

    /// The reachable house area; its bounds keep falling creatures inside.
    engine::Ref<engine::Collider> activeAreaConfiner;

    /// The star currency of the growth rewards.
    CurrencyItem rewardStarCurrency{"star"};
    /// The scene object of each creature in the house, by key (kept by whoever spawns them).
    std::map<std::string, engine::Ref<engine::GameObject>> animalObjects;

    /// The creature's scene object, or null.
    engine::GameObject* GetAnimalObject(const std::string& animalKey) const;

    /// Floor height at depth z, and the depth of a floor height.
    static float GetFloorYFromZStatic(float z) { return z * FLOOR_TANGENT; }
    static float GetFloorZFromYStatic(float y) { return y / FLOOR_TANGENT; }
    float GetFloorYFromZ(float z) const { return GetFloorYFromZStatic(z); }

    void Awake() override;
    void OnDestroy() override;
};
