#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "story/IStoryConversionWorld.h"
#include "story/IStoryRequirementWorld.h"

class ItemBox;
class RoomData;

/// What the story manager asks of the house: the babies in the nursery bed and the items out for
/// its requirements, and the rooms, offered boxes and floor pickups for bringing an old story
/// save up to date. Answers both while it lives in the "House" scene.
class HouseStoryWorld : public engine::Behaviour, public IStoryRequirementWorld, public IStoryConversionWorld {
public:
    int BabiesInNurseryBed() override;
    bool IsItemActive(const std::string& itemTag) override;

    int RoomCount() override;
    std::string GetRequiredSTKey(int room) override;
    void SetUnlockEntireRoom(int room) override;
    bool IsRoomUnlockedEntirely(int room) override;
    std::vector<std::string> ActiveItemBoxItems() override;
    int GetRoomOfItem(const std::string& itemTag) override;
    void OpenItemBox(const std::string& itemTag) override;
    std::vector<FloorCurrency> RemoveFloorCurrencyPickups() override;

    void Awake() override;
    void OnDestroy() override;

private:
    /// The scene's rooms in scene order (the house controller's list once it has one).
    std::vector<RoomData*> Rooms() const;
    RoomData* Room(int room) const;
    ItemBox* BoxOf(const std::string& itemTag) const;
};
