#include "items/machines/BabyFoodMachine.h"

#include <algorithm>

#include "creatures/GrownAnimal.h"
#include "creatures/Tutorial.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/camera/Camera.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/physics/Collider.h"
#include "foundation/touch/TouchControls.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "foundation/save/SavedData.h"
#include "items/IHouseForItems.h"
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
    if (IHouseForItems* house = engine::Service<IHouseForItems>::Get()) house->SetBabyFoodMachine(this);
}

void BabyFoodMachine::OnDestroy() {
    if (IHouseForItems* house = engine::Service<IHouseForItems>::Get()) house->ForgetBabyFoodMachine(this);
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
    for (std::size_t k = 0; k < bottlePictures.size(); ++k)
        if (engine::GameObject* picture = bottlePictures[k].get()) picture->SetActive(static_cast<int>(k) < activeFoodItems);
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

Food* BabyFoodMachine::BottleClick(engine::Vec3 screenPos) {
    if (activeFoodItems <= 0) return nullptr;
    engine::GameObject* object = foodItemTemplate ? engine::Instantiate(*foodItemTemplate) : nullptr;
    if (!object) {
        object = engine::GameObject::Create("Bottle");
        engine::GameObject::Create("Picture", object->transform())->AddComponent<engine::SpriteRenderer>();
        // A finger picks the bottle by its collider, around the point it was pulled out at.
        auto* collider = object->AddComponent<engine::BoxCollider>();
        collider->SetIsTrigger(true);
        collider->SetCenter({0, 0.3f, 0});
        collider->SetSize({1.2f, 1.4f, 0.4f});
    }
    engine::Camera* camera = engine::Camera::main();
    engine::Vec3 worldPos = camera ? camera->ScreenToWorldPoint({screenPos.x, screenPos.y, 0}) : screenPos;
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
    if (TouchControls* touches = TouchControls::Instance.get())
        if (auto touch = touches->GetClosestTouch({screenPos.x, screenPos.y})) touches->AssignDragObjectToTouch(*touch, food->transform());
    // No finger took it (touches went off): it falls to the floor rather than hang in the air.
    if (!food->dragging) food->OnDragCanceled(screenPos);
    if (activeFoodItems == 0)
        if (ITutorial* tutorial = engine::Service<ITutorial>::Get()) tutorial->HideFeedBabyHint();
    return food;
}

void BabyFoodMachine::OnClickStart(engine::Vec3 touchPos) {
    tapTravel.Start(touchPos);
}

void BabyFoodMachine::OnClickContinue(engine::Vec3 touchPos) {
    tapTravel.Continue(touchPos, maxDrag);
}

void BabyFoodMachine::OnClickEnd(engine::Vec3) {
    if (!tapTravel.IsTap(maxDrag) || fpmSlot.activeAnimal || !skeletonAnimation) return;
    engine::AnimationState* state = skeletonAnimation->state();
    if (!state) return;
    auto current = state->GetCurrent(7);
    if (!current || current->isComplete()) state->SetAnimation(7, "track 7 player tap", false);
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
