#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Service.h"

/// What running a story asks of the house beyond the creatures, touches and windows it reaches
/// itself: its hints and HUD, the reward pickups and the crafted-item store. The house (or a test)
/// answers through `engine::Service<IStoryRunWorld>` while it lives. Without one, hints and HUD
/// stay as they are, crafted prices consume nothing (and none can be paid) and a reward is kept as
/// a saved floor-pickup record, so it is never lost.
class IStoryRunWorld {
public:
    virtual ~IStoryRunWorld() = default;

    /// Hides (false) or shows every hint and story marker, and the house HUD, around a story.
    virtual void ShowHouseInterface(bool show) = 0;
    /// Stops the pets badge's animation and removes every action hint as a story starts.
    virtual void QuietHints() = 0;
    /// After a start that failed: the story's marker is shown and tappable again.
    virtual void RestoreStoryMarker(const std::string& stKey) = 0;
    /// Drops one currency pickup worth `amount` at `point` on the floor, thrown from `throwFrom`
    /// (the story's reward position).
    virtual void SpawnReward(engine::Vec3 point, const std::string& currencyKey, int amount,
                             engine::Vec3 throwFrom) = 0;
    /// The crafted-item store: deletes the item, or takes a hat off its wearer.
    virtual void DeleteCraftedItem(int id) = 0;
    virtual bool IsHat(int id) = 0;
    virtual void TakeOffHat(int id) = 0;
    /// The drawing an opened story's price takes: a free Picture drawing, else a new default one;
    /// -1 when there is no store.
    virtual int ChooseDrawingForStory() = 0;
    /// Crafted items of the kind (drawing 0, hat 1) and template that no story or slot holds.
    virtual int FreeCraftedItemsCount(int kind, int templateType) = 0;
};

/// Where a story's reward is kept when no house shows it: the house's saved floor records, which
/// the house's records keeper answers (through `engine::Service<IStoryRewardRecords>`) while it lives.
class IStoryRewardRecords {
public:
    virtual ~IStoryRewardRecords() = default;
    /// Saves a currency pickup worth `amount` lying at `point` as a floor record; false when
    /// there are no records to keep it in.
    virtual bool KeepReward(engine::Vec3 point, const std::string& currencyKey, int amount) = 0;
};
