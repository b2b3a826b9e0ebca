#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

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

/// A crafted hat as its wearer sees it; the crafted-item store hands these out.
struct WearableHat {
    int itemID = -1;
    /// x and y place the hat on the wearer's head.
    engine::Vec3 hatOffset;
    std::function<std::shared_ptr<engine::Texture>()> texture;
    /// The key of the creature that wears the hat (empty: nobody), read and written.
    std::function<std::string()> wearer;
    std::function<void(const std::string&)> setWearer;
};

/// Puts a crafted hat on an adult's head, remembers it under "Hat_" + key, and shows a drop hint
/// over the head while a hat is dragged out of the inventory.
class HatController : public engine::Behaviour {
public:
    static constexpr const char* HatString = "Hat_";
    /// A 512-pixel picture is this many units wide and high on the head.
    static constexpr float HAT_UNITS_PER_512 = 7.66f;

    /// Replaces the crafted-item store's lookup of a hat by id (for tests).
    static inline std::function<std::optional<WearableHat>(int itemID)> findHat;
    /// The stored crafted hat of that id, or none.
    static std::optional<WearableHat> FindHat(int itemID);
    /// Stand-ins for the house's slot-hint pool (unset: the live house's pool).
    static inline std::function<void(engine::Transform*)> showHint, hideHints;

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
