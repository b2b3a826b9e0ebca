/*
 * Gathers the hat controllers of the adults once the house reports that it has loaded, then serves
 * hat drags and searches from that list. Only an instance that wakes while Instance is empty takes
 * the role and subscribes to the event. Searches and hints reach listed controllers alone, and
 * they skip refs that have become null.
 */
#include "creatures/hats/HouseHatsController.h"

#include "creatures/IHouseForCreatures.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"

void HouseHatsController::Awake() {
    if (Instance) return;  // a second one stays inert
    Instance = this;
    live_ = true;
    HouseEvents::OnHouseControllerLoad.Add(this, &HouseHatsController::OnHouseLoaded);
}

void HouseHatsController::OnDestroy() {
    // live_ marks the instance that subscribed; an inert one has nothing to undo.
    if (!live_) return;
    HouseEvents::OnHouseControllerLoad.Remove(this, &HouseHatsController::OnHouseLoaded);
    if (Instance.get() == this) Instance.reset();
}

void HouseHatsController::OnHouseLoaded() {
    AnimalManagerData* catalogue = AnimalManagerData::Instance();
    if (!catalogue) return;
    // Goes through the whole catalogue; adults that have no object in the house are turned down by
    // TryAddHatToList.
    for (const auto& entry : catalogue->animalDict())
        if (AnimalManager::GetAnimalStage(entry.Key) == AnimalManager::AnimalStage::Adult)
            TryAddHatToList(entry.Key, AnimalManager::AnimalStage::Adult);
}

bool HouseHatsController::TryAddHatToList(const std::string& animalKey, AnimalManager::AnimalStage stage) {
    if (stage != AnimalManager::AnimalStage::Adult) return false;
    const IHouseForCreatures* house = engine::Service<IHouseForCreatures>::Get();
    engine::GameObject* object = house ? house->GetAnimalObject(animalKey) : nullptr;
    HatController* controller = object ? object->GetComponentInChildren<HatController>(true) : nullptr;
    if (!controller) return false;
    // A repeated load event finds the same controllers again, and one listed twice would get every
    // drag call twice.
    for (const auto& listed : hatControllers)
        if (listed.get() == controller) return false;
    hatControllers.push_back(controller);
    return true;
}

void HouseHatsController::SetHat(HatController* controller, std::optional<WearableHat> hat) {
    if (controller) controller->SetHat(std::move(hat));
}

HatController* HouseHatsController::CheckIfOverAnimal(engine::Vec3 worldPos, float distance) const {
    for (const auto& controller : hatControllers) {
        if (!controller) continue;
        const engine::Vec3 head = controller->GetPosition();
        const float dx = head.x - worldPos.x, dy = head.y - worldPos.y;
        // Squares are compared to avoid a root, and the edge counts as a hit. With distance 2, a
        // head off by 1 and 1.5 gives 3.25, which is within 4. List order decides between several
        // hits, not nearness.
        if (dx * dx + dy * dy <= distance * distance) return controller.get();
    }
    return nullptr;
}

void HouseHatsController::OnItemDragStart(ItemType draggedType) {
    if (draggedType != ItemType::Hat) return;
    isDragged = true;
    for (const auto& controller : hatControllers)
        if (controller) controller->OnDragStart();
}

void HouseHatsController::OnItemDragEnd(ItemType draggedType) {
    if (draggedType != ItemType::Hat) return;
    isDragged = false;
    for (const auto& controller : hatControllers)
        if (controller) controller->OnDragEnd();
}

HatController* HouseHatsController::FindController(const std::string& animalKey) const {
    // Compares the controller's own animalKey, not the key it was listed under. The two must
    // agree, or HatController can't find a hat's other wearer through this search.
    for (const auto& controller : hatControllers)
        if (controller && controller->animalKey == animalKey) return controller.get();
    return nullptr;
}
