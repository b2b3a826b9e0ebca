#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "house/RoomUnlockScriptableObject.h"

namespace engine {
class Collider2D;
}

/// One room of the house: hidden (object inactive), shown (active, not usable) or usable
/// (`isActive`). Its 2D bounds collider gives its extent along the house.
class RoomData : public engine::Behaviour {
public:
    RoomUnlockScriptableObject roomUnlockData;
    /// The room is usable: creatures walk in it and the camera may scroll over it.
    bool isActive = false;
    /// Every boxed item of the room opens when it is created (set only by story migration).
    bool unlockEntireRoom = false;

    const std::string& GetRoomKey() const { return roomUnlockData.roomKey; }
    const std::string& GetRequiredSTKey() const { return roomUnlockData.activeAfterStorytime; }
    void SetUnlockEntireRoom(bool value) { unlockEntireRoom = value; }

    /// The bounds collider on this object, found on first use and cached.
    engine::Collider2D* HouseBounds();
    /// The bounds in world space; empty without a collider.
    engine::Bounds GetBounds();
    /// `x` lies strictly between the bounds' minimum and maximum x.
    bool ContainsX(float x);

private:
    engine::Ref<engine::Collider2D> houseBounds_;
};
