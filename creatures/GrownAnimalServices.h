#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}
class GrownAnimal;
class IDraggable;

// The house services a grown creature asks through engine::Service. Each has a safe way on when
// nobody answers, so tests set only what they check.

/// A dragged creature or piece of food follows the finger after every camera update, so it sits
/// under the finger in the view of this frame. The house's drag handler answers; without it a
/// creature's drag does not follow and food follows in its own update.
class IDragCameraFollow {
public:
    virtual ~IDragCameraFollow() = default;
    virtual void RegisterCameraUpdate(GrownAnimal* animal) = 0;
    virtual void UnregisterCameraUpdate(GrownAnimal* animal) = 0;
    /// Any other draggable: `step` runs after each camera update until `Unfollow`.
    virtual void Follow(IDraggable* draggable, std::function<void()> step) = 0;
    virtual void Unfollow(IDraggable* draggable) = 0;
};

/// The house camera's last place, which tells a drag that the view scrolled under the finger.
/// The house's camera controller answers; without it nothing scrolls.
class IHouseCamera {
public:
    virtual ~IHouseCamera() = default;
    virtual engine::Vec3 LastCameraPosition() const = 0;
};

/// Where a grown creature may go, in place of the house's own rule while it is set (tests whose
/// houses have no rooms say yes everywhere).
class IAreaAccess {
public:
    virtual ~IAreaAccess() = default;
    virtual bool IsAreaAccessible(GrownAnimal* animal, engine::Vec3 target) = 0;
};

/// A creature powering a machine leaves it for a story. The machine registry answers; without it
/// there is no machine to leave.
class IMachineLock {
public:
    virtual ~IMachineLock() = default;
    virtual void LockFromMachine(const std::string& animalKey) = 0;
};

/// The tutorial's drop flags for a creature it drives. Without an answer item drops are off and
/// door and floor-ray drops are on.
class ITutorialDrops {
public:
    virtual ~ITutorialDrops() = default;
    virtual bool ItemDragInEnabled() = 0;
    virtual bool DoorDragInEnabled() = 0;
};

/// Whether the debug console is shown (adults then may play their special idle). Without an
/// answer it is not.
class IConsoleState {
public:
    virtual ~IConsoleState() = default;
    virtual bool ConsoleActive() = 0;
};

/// The currency pickups a creature hands over. Without an answer no pickup is made and the
/// hand-over ends at once.
class ICurrencyPickups {
public:
    virtual ~ICurrencyPickups() = default;
    /// A new pickup at the origin; its object, or null.
    virtual engine::GameObject* SpawnCurrencyPickup(const std::string& currency, int amount, engine::Vec3 dropForce,
                                                    bool showHint) = 0;
    /// The pickup, let go by the creature, starts its drop.
    virtual void StartPickupDrop(engine::GameObject* pickup) = 0;
    /// A growth step's star pickup at a point: invisible at first, thrown up with the force,
    /// expiring, already dropping. Its object, or null.
    virtual engine::GameObject* SpawnGrowthPickup(engine::Vec3 position, const std::string& currency,
                                                  engine::Vec3 dropForce, bool showHint) = 0;
};
