#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "foundation/touch/IDraggable.h"

namespace engine {
class Collider;
class SpriteRenderer;
class Transform;
struct Sprite;
}  // namespace engine
class Food;
class Fridge;

/// One shelf of the fridge. A filled shelf shows its food's picture; a drag takes the food off as
/// a new piece of floor food under the finger. An empty shelf does not react to a drag.
class FoodItemSlot : public engine::Behaviour, public IDraggable {
public:
    /// A food lies on the shelf.
    bool spawnedItem = false;
    /// The shelf's food template (its key and who may eat it); copied on every drag.
    engine::Ref<Food> foodObject;
    /// Builds the food piece taken off the shelf; a bare food with a picture when unset.
    std::optional<engine::Template> foodTemplate;
    /// The shelf's food picture.
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<Fridge> fridge;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::Transform> parentTransform;

    /// The shelf shows `newSprite`; the template's key becomes that food's key (empty for none).
    void ChangeSprite(const std::shared_ptr<engine::Sprite>& newSprite);
    /// The shelf is empty again, with a fresh template.
    void RemoveItem();
    /// The key of the food on the shelf ("" when there is none).
    std::string FoodKey() const;

    bool IsInterruptible(bool) override { return true; }
    int GetPriority() override { return 50; }
    void OnDragStart(engine::Vec3 touchPos) override;
    void OnDragContinue(engine::Vec3, engine::TouchPhase) override {}
    void OnDragEnd(engine::Vec3) override {}
    void OnDragCanceled(engine::Vec3) override;
    engine::Transform* GetTransform() override;

    void Awake() override;
    void Update() override;

    /// The food the last drag took off the shelf (for the finger's hand-over), or null.
    Food* lastTakenFood() const { return lastTaken_.get(); }

private:
    engine::Ref<Food> lastTaken_;
    Food* MakeFood();
};
