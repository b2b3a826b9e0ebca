#pragma once
#include <memory>
#include <optional>
#include <string>

#include "creatures/hats/IHatStore.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Material;
class Renderer;
class Texture;
class Transform;
}  // namespace engine

/// Puts a crafted hat on an adult's head, remembers it under "Hat_" + key, and shows a drop hint
/// over the head while a hat is dragged out of the inventory.
class HatController : public engine::Behaviour {
public:
    static constexpr const char* HatString = "Hat_";
    /// A 512-pixel picture is this many units wide and high on the head.
    static constexpr float HAT_UNITS_PER_512 = 7.66f;
    /// The rig's bone the hat rides on, at the top of the head.
    static constexpr const char* HAT_BONE = "hat";
    /// The hat's point under that bone. Hat sizes count in rig units of 7.66 per 512 px, our rigs
    /// draw 100 px per unit: a quarter makes a decorated hat about a head wide. A little down
    /// from the bone, so the brim sits on the head.
    static constexpr float HAT_POINT_SCALE = 0.4f;
    static constexpr engine::Vec3 HAT_POINT_OFFSET{0, -0.3f, 0};

    /// The stored crafted hat of that id (the `IHatStore` service's), or none.
    static std::optional<WearableHat> FindHat(int itemID);

    std::string animalKey;
    engine::Ref<engine::GameObject> hatGO;
    std::shared_ptr<engine::Material> defaultHatMaterial;
    std::shared_ptr<engine::Material> hatMaterial;
    engine::Ref<engine::Renderer> meshRend;
    std::optional<WearableHat> hatItem;
    engine::Ref<engine::Transform> hintObject;
    bool hintShown = false;

    void Awake() override;
    void Start() override;

    void HideHat();
    void LoadHat();
    /// Frees the worn hat, then wears `hat` (none: bare head, "Hat_" + key = -1).
    void SetHat(std::optional<WearableHat> hat);
    void ShowHat();
    engine::Vec3 GetPosition() const;
    void OnDragStart();
    void OnDragEnd();

private:
    /// The creature that wore the hat before takes it off.
    static void TakeOffOtherWearer(const WearableHat& hat, const std::string& newWearer);
};
