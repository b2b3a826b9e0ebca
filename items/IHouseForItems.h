#pragma once
#include <memory>
#include <string>

#include "creatures/IHouseForCreatures.h"

namespace engine {
class GameObject;
}
class BabyFoodMachine;
class ItemBase;
class ItemBox;
struct CollectibleData;
enum class BoxType;

/// What items ask of the live house, beyond what creatures ask. The house answers while it lives;
/// without one an item stands on its own (no box, no area, the plain floor rule).
class IHouseForItems : public IHouseForCreatures {
public:
    /// The kinds of creature a finger holds now.
    virtual bool IsAdultBeingDragged() const = 0;
    virtual bool IsKidBeingDragged() const = 0;
    virtual bool IsBirdBeingDragged() const = 0;
    /// A finger holds a creature, and one of the held ones has ENERGY below 90.
    virtual bool IsFluffinBeingDragged() const = 0;
    virtual bool DraggedAnimalsWantToSleep() const = 0;
    virtual bool IsFirstTimePlaying() const = 0;

    /// The nursery bed and the baby-food machine make themselves known to the house when they
    /// are created; the machine forgets itself only while it is still the house's.
    virtual void SetNurseryBed(ItemBase* bed) = 0;
    virtual ItemBase* GetNurseryBed() const = 0;
    virtual void SetBabyFoodMachine(BabyFoodMachine* machine) = 0;
    virtual void ForgetBabyFoodMachine(const BabyFoodMachine* machine) = 0;
    /// A new piece of food on the floor joins the house's list with its record.
    virtual void AddFloorFood(engine::GameObject* food, const std::shared_ptr<CollectibleData>& record) = 0;
    /// Whether any food lies on the floor (eaten or destroyed pieces do not count).
    virtual bool HasFloorFood() const = 0;

    /// A visible, expiring currency pickup of `amount` at `position`, dropping with `dropForce`
    /// from now on; with `collectNow` it pays at once (a tapped bubble's coin). Its object, or null.
    virtual engine::GameObject* DropPickup(engine::Vec3 position, const std::string& currency, int amount,
                                           engine::Vec3 dropForce, bool collectNow) = 0;

    /// The item stands in a room whose boxed items all open when they are created.
    virtual bool UnlocksWithItsRoom(const ItemBase* item) const = 0;
    /// A new box from the house's box template with the type's picture, or null.
    virtual ItemBox* SpawnItemBox(BoxType variant) = 0;
    /// The currency boxes and stories are paid with.
    virtual std::string RewardCurrency() const = 0;
    /// `x` lies more than `buffer` inside both x edges of the reachable area.
    virtual bool CheckPointWithinBufferedConfiner(float x, float buffer) const = 0;
    /// How many usable rooms hold `x` within their x extent.
    virtual int ActiveRoomsContaining(float x) = 0;
};

/// The saved records of the pickups and food on the house floor. The house's record keeper
/// answers while it lives; without it nothing is recorded.
class IFloorRecords {
public:
    virtual ~IFloorRecords() = default;
    /// Appends the record unless the very same record is listed.
    virtual void AddCollectable(const std::shared_ptr<CollectibleData>& record) = 0;
    /// Drops the record; with `tryUpdate` the floor records are saved at once.
    virtual void RemoveCollectable(const std::shared_ptr<CollectibleData>& record, bool tryUpdate) = 0;
    /// Writes the floor records (only while the house scene is loaded).
    virtual void SaveCollectableItems() = 0;
};
