#pragma once
#include <optional>
#include <string>

#include "creatures/registry/AnimalManager.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Service.h"
#include "foundation/common/HouseFloor.h"

namespace engine {
class GameObject;
}
class Adult;
class Animal;
class Baby;
class Egg;
class EmoticonItem;
class GrownAnimal;
class Kid;

/// The house's events creatures and items listen to; the house raises them (HouseController
/// shows them under the same names).
struct HouseEvents {
    /// Raised by the house's LoadAnimals once per restored creature (the house's own handler first).
    static inline engine::Event<const std::string&, AnimalManager::AnimalStage> OnLoadAnimal{true};
    /// Raised after every restored creature, whatever its stage.
    static inline engine::Event<const std::string&, AnimalManager::AnimalStage> OnSpawnAnimal{true};
    /// Raised when the house's first frame has run.
    static inline engine::Event<> OnHouseControllerLoad{true};
};

/// Where an egg or a baby lies in the nursery bed, as a creature's growth moves it.
class INurseryBedForGrowth {
public:
    struct Place {
        int id = 0;
        /// An extra slot (the basket beside the bed), not a bed slot.
        bool extra = false;
    };
    virtual ~INurseryBedForGrowth() = default;
    /// Empties the bed slot holding `egg`, else the extra slot; the place it left, none when it lay
    /// in neither.
    virtual std::optional<Place> TakeOut(Animal* egg) = 0;
    /// Puts the creature of the key into a bed slot, or into an extra slot (another free one when
    /// that one is taken).
    virtual void AddToSlot(int slot, const std::string& animalKey) = 0;
    virtual void AddToExtraSlot(const std::string& animalKey, int slot) = 0;
    /// Saves the bed's layout.
    virtual void UpdateSlotInfo() = 0;
    virtual engine::Vec3 BedPosition() const = 0;
    /// The place of the bed slot (not an extra slot) the egg or baby lies in; none elsewhere.
    virtual std::optional<engine::Vec3> BedSlotPosition(const Animal* baby) const = 0;
};

/// What creatures ask of the live house. The house answers while it lives; without one each
/// asker has its own way on (the plain floor rule, no bubble, no growth).
class IHouseForCreatures {
public:
    virtual ~IHouseForCreatures() = default;

    /// Where a kid or adult without a house record appears: in the nursery, left of the nursery bed,
    /// the room open on every save. The height is the floor's at depth -0.812, not at -2.22.
    static inline engine::Vec3 defaultAnimalSpawnPos{-7.5f, -0.812f * housefloor::LIVE_HOUSE_TANGENT, -2.22f};

    /// The live house's floor height at depth z (its slope starts at housefloor::LIVE_HOUSE_TANGENT).
    virtual float GetFloorYFromZ(float z) const = 0;
    /// The house's rule of where a grown creature may go.
    virtual bool CheckHouseAreaAccessibility(GrownAnimal* animal, engine::Vec3 target) = 0;
    /// The reachable area's box; none while the house has no reachable area.
    virtual std::optional<engine::Bounds> ActiveAreaBounds() const = 0;
    virtual void RecalculateActiveArea() = 0;

    /// A finger took the creature, and let it go (it leaves the list of dragged creatures).
    virtual void TrackAnimalDrag(GrownAnimal* animal) = 0;
    virtual void ForgetAnimalDrag(GrownAnimal* animal) = 0;

    /// Whether the first room of the key is usable; false when the house has no such room.
    virtual bool IsRoomActive(const std::string& roomKey) const = 0;
    /// A baby-food machine is registered with the house; and it is also switched on.
    virtual bool HasBabyFoodMachine() const = 0;
    virtual bool IsMilkMachineUnlocked() const = 0;
    /// The nursery bed, when the house has one.
    virtual INurseryBedForGrowth* NurseryBed() = 0;

    /// The creature's scene object, or null.
    virtual engine::GameObject* GetAnimalObject(const std::string& animalKey) const = 0;
    virtual Egg* SpawnEgg(const std::string& animalKey, engine::Vec3 position) = 0;
    virtual Baby* SpawnBaby(const std::string& animalKey, engine::Vec3 position) = 0;
    virtual Kid* SpawnKid(const std::string& animalKey, engine::Vec3 position) = 0;
    virtual Adult* SpawnAdult(const std::string& animalKey, engine::Vec3 position) = 0;

    /// The need bubbles the creature AI shows.
    virtual EmoticonItem& SleepEmoticon() = 0;
    virtual EmoticonItem& HungerEmoticon(bool adult) = 0;
    /// The star currency growth pays.
    virtual std::string RewardStarCurrency() const = 0;
};

namespace housefloor {
/// The floor height at depth z: the live house's, else the plain rule's.
inline float LiveFloorYFromZ(float z) {
    const IHouseForCreatures* house = engine::Service<IHouseForCreatures>::Get();
    return house ? house->GetFloorYFromZ(z) : GetFloorYFromZ(z);
}
}  // namespace housefloor
