#pragma once
#include <optional>
#include <string>
#include <vector>

#include "creatures/hats/HatController.h"
#include "creatures/registry/AnimalManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/common/ItemType.h"

/// The house's list of the adults' hat controllers, and what the inventory's drag and drop of a
/// hat asks: the adult under a point, putting a hat on, the head hints while a hat is dragged.
class HouseHatsController : public engine::Behaviour {
public:
    static inline engine::Ref<HouseHatsController> Instance;

    std::vector<engine::Ref<HatController>> hatControllers;
    bool isDragged = false;

    void Awake() override;
    void OnDestroy() override;

    bool TryAddHatToList(const std::string& animalKey, AnimalManager::AnimalStage stage);
    void SetHat(HatController* controller, std::optional<WearableHat> hat);
    /// The first listed head within `distance` of `worldPos` in x and y (depth ignored), or null.
    HatController* CheckIfOverAnimal(engine::Vec3 worldPos, float distance) const;
    /// Only hats switch the head hints on and off.
    void OnItemDragStart(ItemType draggedType);
    void OnItemDragEnd(ItemType draggedType);
    bool IsItemBeingDragged() const { return isDragged; }
    /// A controller of the given creature, or null (for the hat a minigame puts on).
    HatController* FindController(const std::string& animalKey) const;

private:
    void OnHouseLoaded();
    bool live_ = false;
};
