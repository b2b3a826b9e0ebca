#include "items/machines/BabyFoodMachine.h"

#include <algorithm>

#include "creatures/GrownAnimal.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/save/SavedData.h"
#include "house/HouseController.h"
#include "items/food/Food.h"
#include "items/food/FoodItemManagerData.h"
#include "items/machines/FPMManager.h"
#include "engine/core/WallClock.h"
#include "foundation/timer/TimerManager.h"
#include "platform/Log.h"

AttachmentData BabyFoodMachine::BottleAttachment(int k) {
    static const char* const places[] = {"right", "middle", "left"};
    const std::string place = places[std::clamp(k, 1, 3) - 1];
    return {"default", "bottle " + place + " target", "bottle " + place};
}

void BabyFoodMachine::Awake() {
    ItemBase::Awake();
    if (FPMManager* machines = FPMManager::Instance.get()) machines->RegisterFPM(this);
    if (HouseController* house = HouseController::Instance.get()) house->babyFoodMachine = this;
}

void BabyFoodMachine::OnDestroy() {
    HouseController* house = HouseController::Instance.get();
    if (house && house->babyFoodMachine.get() == this) house->babyFoodMachine.reset();
}

void BabyFoodMachine::Start() {
    const int saved = SavedData::GetInt(KEY_SAVEDATA_BOTTLES, 0);
    activeFoodItems = std::clamp(saved, 0, MAX_BOTTLES);
    if (activeFoodItems != saved) {
        platform::Log::Error(std::string(KEY_SAVEDATA_BOTTLES) + " = " + std::to_string(saved) + " is out of range; " +
                             std::to_string(activeFoodItems) + " bottles are kept");
        SavedData::SetInt(KEY_SAVEDATA_BOTTLES, activeFoodItems);
    }
    ShowBottles();
}

void BabyFoodMachine::ShowBottles() {
    engine::Skeleton* skeleton = skeletonAnimation ? skeletonAnimation->skeleton() : nullptr;
    if (!skeleton) return;
    for (int k = 1; k <= MAX_BOTTLES; ++k) {
        const AttachmentData bottle = BottleAttachment(k);
        skeleton->SetAttachment(bottle.slotName, k <= activeFoodItems ? bottle.attachmentName : "");
    }
}

void BabyFoodMachine::GiveReward() {
    // A fourth bottle has no place on the machine and would be lost when pulled out.
    if (activeFoodItems >= MAX_BOTTLES) return;
    SpawnBottle();
}

void BabyFoodMachine::SpawnBottle() {
    if (activeFoodItems >= MAX_BOTTLES) return;
    ++activeFoodItems;
    SavedData::SetInt(KEY_SAVEDATA_BOTTLES, activeFoodItems);
    ShowBottles();
}

Food* BabyFoodMachine::BottleClick(engine::Vec3 worldPos) {
    if (activeFoodItems <= 0) return nullptr;
    engine::GameObject* object = foodItemTemplate ? engine::Instantiate(*foodItemTemplate) : nullptr;
    if (!object) {
        object = engine::GameObject::Create("Bottle");
        engine::GameObject::Create("Picture", object->transform())->AddComponent<engine::SpriteRenderer>();
    }
    Food* food = object->GetComponent<Food>();
    if (!food) food = object->AddComponent<Food>();
    worldPos.z = transform()->position().z - 0.1f;
    const std::vector<std::string> kidFood = FoodItemManagerData::KidFoodKeys();
    const std::string key = kidFood.empty() ? Food::MILK_FOOD_KEY
                                            : kidFood[static_cast<std::size_t>(engine::Random::Current().Range(0, static_cast<int>(kidFood.size())))];
    if (FoodItemManagerData* catalogue = FoodItemManagerData::Instance())
        if (auto* picture = object->GetComponentInChildren<engine::SpriteRenderer>(true))
            picture->SetSprite(catalogue->GetValue(key).sprite);
    food->foodSlot.canEatKid = true;
    food->Init(worldPos, key);
    --activeFoodItems;
    SavedData::SetInt(KEY_SAVEDATA_BOTTLES, activeFoodItems);
    ShowBottles();
    return food;
}

bool BabyFoodMachine::CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) {
    // Powering the machine and asking at it need the grown stages' walking and jumping.
    return false;
}

void BabyFoodMachine::DeclareIntent(GrownAnimal* animal, const std::string& target) {
    if (CheckAvailability(animal, target, true)) fpmSlot.intendedAnimal = animal;
}

void BabyFoodMachine::RemoveIntent(GrownAnimal* animal) {
    if (animal && fpmSlot.intendedAnimal.get() == animal) fpmSlot.intendedAnimal = nullptr;
}

void BabyFoodMachine::Interrupt(GrownAnimal* animal, bool instant, Callback callback) {
    // Nothing runs in the machine without a grown creature; the caller always gets its answer.
    if (fpmSlot.activeAnimal.get() == animal) {
        fpmSlot.interruptIsInstant = instant;
        fpmSlot.Complete(false);
    }
    if (callback) callback();
}

void BabyFoodMachine::SetAnimalIntoMachine(const std::string& animalKey) {
    platform::Log::Warning("BabyFoodMachine: " + animalKey + " cannot power the machine yet; it stays out");
}

void BabyFoodMachine::GiveOfflineCompletedReward(const std::string& animalKey) {
    TimerManager* timers = TimerManager::Instance.get();
    std::shared_ptr<Timer> timer = timers ? timers->GetTimer(_TIMER_KEY) : nullptr;
    activeFoodItems = std::clamp(SavedData::GetInt(KEY_SAVEDATA_BOTTLES, 0), 0, MAX_BOTTLES);
    if (!timer) return;
    // Bottles only while the machine has room for them.
    if (timer->IsDone()) SpawnBottle();
    constexpr std::int64_t productTime = 15;
    std::int64_t away = engine::WallClock::Current()->UtcNowUnixSecondsWhole() - timer->GetTargetTime();
    while (activeFoodItems < foodItemSlots && away > productTime) {
        SpawnBottle();
        away -= productTime;
    }
    timers->DeleteTimer(timer);
    if (activeFoodItems < foodItemSlots)
        SetAnimalIntoMachine(animalKey);
    else if (FPMManager* machines = FPMManager::Instance.get())
        machines->ReleaseEntry(animalKey);
}
