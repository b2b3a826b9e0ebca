#include "items/food/Food.h"

#include "creatures/Baby.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "items/food/FoodItemManagerData.h"
#include "platform/Log.h"

void Food::Register() {
    if (HouseController* house = HouseController::Instance.get()) house->foodItems.push_back({gameObject(), data});
    if (HouseManager* records = HouseManager::Instance.get()) records->AddCollectable(data);
}

void Food::Init(engine::Vec3 position, const std::string& foodKey) {
    *data = CollectibleData{};
    data->type = CollectibleType::Food;
    data->key = foodKey;
    data->position = position;
    data->amount = 1;
    transform()->SetPosition(position);
    foodSlot.foodKey = foodKey;
    activated = true;
    Register();
}

void Food::Init(const std::shared_ptr<CollectibleData>& saved) {
    if (!saved) return;
    data = saved;
    const float z = saved->position.z;
    transform()->SetPosition({saved->position.x, HouseController::GetFloorYFromZStatic(z), z});
    FoodItemManagerData* catalogue = FoodItemManagerData::Instance();
    if (!catalogue || !catalogue->ValueExists(saved->key))
        platform::Log::Error("Food: the saved food \"" + saved->key + "\" is not in the food catalogue; it shows no picture");
    const FoodItemData look = catalogue ? catalogue->GetValue(saved->key) : FoodItemData{};
    if (auto* picture = GetComponentInChildren<engine::SpriteRenderer>(true)) picture->SetSprite(look.sprite);
    foodSlot.canEatKid = look.edibleByKid;
    foodSlot.canEatAdult = look.edibleByAdult;
    foodSlot.foodKey = saved->key;
    activated = true;
    Register();
}

bool Food::FeedBaby(BabyAnimal* baby) {
    if (!baby || beingEaten || !foodSlot.canEatKid) return false;
    if (baby->state != BabyAnimal::State::Idle && baby->state != BabyAnimal::State::AskingForFood) return false;
    if (auto* grown = dynamic_cast<Baby*>(baby); grown && grown->readyToGrowUp()) return false;
    beingEaten = true;
    baby->StartEating(this);
    engine::Destroy(gameObject());
    return true;
}
