#pragma once
#include <string>
#include <vector>

#include "engine/core/Service.h"

/// What the conversion of an old story save asks of the house: its rooms, the item registry's
/// offered boxes and the floor pickups. The house answers through
/// `engine::Service<IStoryConversionWorld>` while it lives (rooms, registry and pickups exist by
/// then); without one that step waits for a later start.
class IStoryConversionWorld {
public:
    /// A currency pickup taken off the house floor.
    struct FloorCurrency {
        std::string key;
        int amount = 0;
    };

    virtual ~IStoryConversionWorld() = default;
    /// The rooms of the scene, indexed from 0 in scene order.
    virtual int RoomCount() = 0;
    /// The story key that opens the room ("START": open from the beginning, "END": never).
    virtual std::string GetRequiredSTKey(int room) = 0;
    /// Marks the room as opened as a whole, so every boxed item in it opens.
    virtual void SetUnlockEntireRoom(int room) = 0;
    virtual bool IsRoomUnlockedEntirely(int room) = 0;
    /// The item tags of the registry's offered item boxes, in list order (a copy).
    virtual std::vector<std::string> ActiveItemBoxItems() = 0;
    /// The room that holds the item, or -1 when it lies in none.
    virtual int GetRoomOfItem(const std::string& itemTag) = 0;
    /// Activates the item's scene object, marks its box unlocked and destroys the box.
    virtual void OpenItemBox(const std::string& itemTag) = 0;
    /// Removes every currency pickup from the floor list, from the last to the first, saves the
    /// floor records and returns the removed ones in removal order. Food pickups stay.
    virtual std::vector<FloorCurrency> RemoveFloorCurrencyPickups() = 0;
};
