#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "story/IStoryRunWorld.h"

namespace engine {
class Texture2D;
}

/// What a story run asks of the house, answered by its hint managers, floor records and the
/// crafted-item store. Answers while it lives in the "House" scene.
class HouseStoryRunWorld : public engine::Behaviour, public IStoryRunWorld {
public:
    void ShowHouseInterface(bool show) override;
    void QuietHints() override;
    void RestoreStoryMarker(const std::string& stKey) override;
    void SpawnReward(engine::Vec3 point, const std::string& currencyKey, int amount, engine::Vec3 dropForce) override;
    int ChooseDrawingForStory() override;
    void DeleteCraftedItem(int id) override;
    bool IsHat(int id) override;
    void TakeOffHat(int id) override;
    int FreeCraftedItemsCount(int kind, int templateType) override;

    void Awake() override;
    void OnDestroy() override;

    /// The plain drawing a story's price takes when the child has none of their own.
    static std::shared_ptr<engine::Texture2D> DefaultDrawing();
};
