#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "foundation/common/HouseFloor.h"
#include "foundation/touch/IDraggable.h"
#include "items/CollectibleData.h"
#include "items/ICollectable.h"
#include "items/framework/FoodSlot.h"
#include "items/framework/ItemBase.h"

class BabyAnimal;
class ObjectOfInterest;

/// A piece of food on the house floor, saved as a floor record. A kid or adult eats it through the
/// food's own action (the AI sends it there, or a finger drops the food on it); a baby eats it when
/// the food is let go over it. Otherwise it falls back to the floor where it was let go.
class Food : public ItemBase, public IDraggable, public ICollectable {
public:
    static constexpr const char* MILK_FOOD_KEY = "MilkBottle";
    /// Seconds after a drag end within which a drop onto a creature must have led to eating.
    static constexpr float DRAG_END_SANITY_LIMIT = 0.1f;
    /// Depths food may be dragged to (nearest the camera, deepest) and its inset from the active
    /// area's left and right edges.
    static constexpr float DRAG_FRONT_Z = housefloor::DRAG_FRONT_Z;
    static constexpr float DRAG_BACK_Z = housefloor::DRAG_BACK_Z;
    static constexpr float EDGE_INSET_X = 1.5f;
    /// How far the floor ray of a drag looks.
    static constexpr float FLOOR_RAY_LENGTH = 50;
    /// Downward speed gain of a falling piece, world units per second squared.
    static constexpr float FALL_GRAVITY = 30.0f;
    /// The entry method creatures' food actions name.
    static constexpr const char* GET_EATEN = "GetEaten";
    /// A grown creature eats food dropped on it only up to this hunger.
    static constexpr int DROP_MAX_HUNGER = 90;
    /// Steps of the landing-spot search, and how far from the floor point the walkable floor may lie.
    static constexpr int LANDING_SEARCH_STEPS = 10;
    static constexpr float LANDING_MESH_DISTANCE = 0.2f;

    FoodSlot foodSlot;
    std::shared_ptr<CollectibleData> data = std::make_shared<CollectibleData>();
    CollectibleData GetData() override { return *data; }
    bool activated = false;
    bool beingEaten = false;
    bool dragging = false;
    bool falling = false;
    /// The last drag update lifted the food into the air (it falls with its speed kept).
    bool lastDragWasHeight = false;
    bool draggedToEat = false;
    bool dragEndedRecently = false;
    float dragEndSanityTimer = 0;
    /// Pixels the food floats above the finger (5 % of the screen height at creation).
    float TOUCH_OFFSET_Y = 0;
    /// Screen offset from the finger to the food, the finger's last screen position and world
    /// point, the point the food moves toward and the depth it is dragged at.
    template <typename T>
    T* CreatureUnderFood(bool orFinger) const;
    engine::Vec3 touchOffset, screenSpacePos, lastTouchPos, targetPos;
    float dragTargetZ = 0;
    /// Velocity of the fall, world units per second.
    engine::Vec3 fallVelocity;
    /// The floor shadow milk bottles get, and the one made from it.
    std::optional<engine::Template> shadowTemplate;
    engine::Ref<engine::GameObject> spawnedShadow;

    /// A new piece from a shelf or a bottle: listed on the floor and in the saved records.
    void Init(engine::Vec3 position, const std::string& foodKey);
    /// A saved piece restored by the house: on the floor at its saved depth, looks from the catalogue.
    void Init(const std::shared_ptr<CollectibleData>& saved);
    /// Dropped on a baby: a baby that can eat it now does, and the piece is gone.
    bool FeedBaby(BabyAnimal* baby);

    /// Dropped on a kid or adult that may eat it now: it eats the food through the food's action.
    bool FeedGrown(GrownAnimal* animal);
    /// Whether a finger may feed the creature now: hunger, body state and kind.
    bool CanBeFedTo(const GrownAnimal* animal) const;

    /// The entry method: the creature walks to the food (unless it was dropped on it) and eats it.
    void GetEaten(GrownAnimal* animal, Completion callback);
    /// The action creatures reach this food through (on a child of its object), or null.
    ObjectOfInterest* FoodAction() const;

    void DeclareIntent(GrownAnimal* animal, const std::string& target) override;
    void RemoveIntent(GrownAnimal* animal) override;
    /// A creature that is eating completes the food with success; one still on its way gives it up.
    void Interrupt(GrownAnimal* animal, bool instant, Callback callback) override;
    bool CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) override;
    bool CanInterrupt(GrownAnimal*, bool isDrag) override { return isDrag; }
    bool IsFood() const override { return true; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }

    // The drag contract.
    bool IsInterruptible(bool isDrag) override { return isDrag && !dragging; }
    void OnDragStart(engine::Vec3 touchPos) override;
    void OnDragContinue(engine::Vec3 touchPos, engine::TouchPhase phase) override;
    void OnDragEnd(engine::Vec3 touchPos) override;
    void OnDragCanceled(engine::Vec3 touchPos) override;
    engine::Transform* GetTransform() override { return transform(); }
    int GetPriority() override { return 50; }

    /// The baby under the food's picture, straight into the scene on the "Animal" layer, or null;
    /// `orFinger`: else the one under the point where the carrying finger was last.
    BabyAnimal* BabyUnderFood(bool orFinger = false) const;
    /// The first kid or adult under the food's picture on the "Animal" layer, or null; `orFinger`
    /// as above.
    GrownAnimal* GrownUnderFood(bool orFinger = false) const;

    void Awake() override;
    /// Moves a dragged piece toward the finger and a falling one down to the floor.
    void Update() override;
    /// A creature still on its way hears that the food is gone.
    void OnDestroy() override;

private:
    /// Counts meals, so that the end of one that is over does nothing.
    int meal_ = 0;
    /// The creature has started eating this food.
    bool eatingStarted_ = false;
    /// Eaten or handed to a baby: the object is on its way out.
    bool gone_ = false;

    /// Into the house's food list and floor records; a fresh piece saves the records at once.
    void Register(bool fresh);
    /// Sits under the finger (its offset kept), in the reachable part of the house.
    void FollowFinger();
    void StopFollowing();
    /// Draws the picture at the carried order while dragged, and at its own after.
    void LiftWhileCarried(bool lifted);
    bool followedByCamera_ = false;
    std::optional<int> carriedLift_;
    /// Milk bottles get a floor shadow that follows them.
    void SpawnShadow();
    /// The creature in the food's place starts eating it.
    void Eat(int meal);
    /// The meal is over: an adult lets go of its food, the place reports success, the food goes.
    void EatingDone(int meal);
    /// The reservation is undone: the food lies on offer again and the place reports failure.
    void GiveUp();
    /// Clamps the depth, records the floor position and lets the piece fall.
    void Drop();
    /// Brings the piece to a floor point no piece of furniture stands in front of: each step one
    /// unit in front of the furniture the floor ray meets (or of itself while off the walkable
    /// floor), at most 10 steps and never nearer than the front limit.
    void FindLandingSpot();
    void Land();
    /// x kept 1.5 inside the active area's edges (unchanged without an area).
    static float ClampX(float x);
};
