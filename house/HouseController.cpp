#include "house/HouseController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/common/GlobalConstants.h"
#include "foundation/save/SavedData.h"
#include "house/RoomData.h"
#include "items/boxes/ItemBox.h"
#include "items/framework/ItemBase.h"
#include "items/registry/ItemManager.h"
#include "platform/Log.h"
#include "story/StoryTimeManager.h"

void HouseController::Awake() {
    Instance = this;
    CollectRooms();
}

void HouseController::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

engine::GameObject* HouseController::GetAnimalObject(const std::string& animalKey) const {
    auto found = animalObjects.find(animalKey);
    return found == animalObjects.end() ? nullptr : found->second.get();
}

float HouseController::GetFloorZFromYStatic(float y) { return std::clamp(y, -2.8f, 2.1f) * 2.7474775f; }

void HouseController::CollectRooms() {
    rooms.clear();
    for (RoomData* room : engine::FindObjectsOfType<RoomData>(true)) rooms.push_back(room);
}

RoomData* HouseController::GetRoomDataOfItem(const ItemBase* item) const {
    if (!item) return nullptr;
    const float x = item->transform()->position().x;
    for (RoomData* room : rooms)
        if (room && room->ContainsX(x)) return room;
    return nullptr;
}

void HouseController::EnableRoom(const std::string& roomKey) {
    for (RoomData* room : rooms)
        if (room && room->GetRoomKey() == roomKey) room->gameObject()->SetActive(true);
}

void HouseController::SetRoomActive(const std::string& roomKey) {
    for (RoomData* room : rooms) {
        if (!room || room->GetRoomKey() != roomKey) continue;
        room->isActive = true;
        if (!room->gameObject()->activeSelf()) room->gameObject()->SetActive(true);
    }
}

void HouseController::Widen(const engine::Bounds& bounds, float& min, float& max) {
    min = std::min(min, bounds.min().x);
    max = std::max(max, bounds.max().x);
}

engine::Bounds HouseController::ActiveArea() const {
    return activeAreaConfiner ? activeAreaConfiner->bounds() : engine::Bounds{};
}

bool HouseController::CheckPointWithinBufferedConfiner(float x, float buffer) const {
    if (!activeAreaConfiner) return false;
    const engine::Bounds area = ActiveArea();
    return x > area.min().x + buffer && x < area.max().x - buffer;
}

void HouseController::SetConfinerX(engine::Collider* confiner, float min, float max) {
    auto* box = dynamic_cast<engine::BoxCollider*>(confiner);
    if (!box) return;
    // The confiner box keeps its own y and z; only its x-extent follows the house.
    engine::Transform* t = box->transform();
    const float scale = t->lossyScale().x == 0 ? 1.0f : t->lossyScale().x;
    engine::Vec3 center = box->center();
    engine::Vec3 size = box->size();
    center.x = ((min + max) * 0.5f - t->position().x) / scale;
    size.x = (max - min) / std::fabs(scale);
    box->SetCenter(center);
    box->SetSize(size);
}

void HouseController::RecalculateActiveArea() {
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    if (!nurseryBed || !stories || stories->isStoryTimePlaying()) return;
    float min = std::numeric_limits<float>::max();
    float max = -std::numeric_limits<float>::max();

    ItemManager* registry = ItemManager::Instance.get();
    if (registry) {
        for (const auto& [tag, item] : registry->activeItemDict) {
            if (!item || tag.empty() || !item->gameObject()->activeInHierarchy() || !item->renderer) continue;
            Widen(item->renderer->bounds(), min, max);
        }
        int matches = 0;
        for (const auto& box : registry->activeHatchableBoxList) {
            if (!box) continue;
            const float x = box->transform()->position().x;
            for (RoomData* room : rooms) {
                if (!room || !room->isActive || !room->ContainsX(x)) continue;
                ++matches;
                if (box->spriteRenderer) Widen(box->spriteRenderer->bounds(), min, max);
            }
            if (matches >= BOX_COUNT_AFFECTING_CONFINER) break;
        }
    }

    // A full screen around the nursery bed.
    float half = 0;
    if (engine::Camera* camera = engine::Camera::main()) {
        const float nearPlane = camera->nearClipPlane;
        half = camera->ViewportToWorldPoint({0.5f, 0.5f, nearPlane}).x - camera->ViewportToWorldPoint({0, 0.5f, nearPlane}).x;
    }
    const float bedX = nurseryBed->transform()->position().x;
    max = std::max(max, bedX + half);
    min = std::min(min, bedX - half);

    SetConfinerX(activeAreaConfiner.get(), min - CAMERA_CONFINER_BUFFER_X, max + CAMERA_CONFINER_BUFFER_X);
}

void HouseController::CalculateHouseTotalAreaBounds() {
    float min = std::numeric_limits<float>::max();
    float max = -std::numeric_limits<float>::max();
    for (RoomData* room : rooms)
        if (room && room->HouseBounds()) Widen(room->GetBounds(), min, max);
    if (min > max) return;
    SetConfinerX(houseTotalConfiner.get(), min, max);
}

engine::Vec3 HouseController::CalculateVelocityTowardsPoint(engine::Vec3 start, engine::Vec3 target, float gravity) {
    const float g = gravity + 0.5f;
    const float h = std::max(target.y + 0.8f, start.y) + 2.0f;
    const float up = std::sqrt(2.0f * g * h);
    const float t = std::sqrt(2.0f * h / g) + std::sqrt(std::max(0.0f, 2.0f * (h - (target.y - start.y)) / g));
    const engine::Vec3 d{target.x - start.x, 0, target.z - start.z};
    const float factor = (1.0f + t * t / 4.0f) / t;
    return {d.x * factor, up, d.z * factor};
}

ItemBox* HouseController::SpawnItemBox(BoxType variant) {
    engine::GameObject* object = itemBoxPrefab ? engine::Instantiate(*itemBoxPrefab) : nullptr;
    if (!object) {
        object = engine::GameObject::Create("ItemBox");
        engine::GameObject::Create("Picture", object->transform())->AddComponent<engine::SpriteRenderer>();
    }
    ItemBox* box = object->GetComponent<ItemBox>();
    if (!box) box = object->AddComponent<ItemBox>();
    if (auto* picture = object->GetComponentInChildren<engine::SpriteRenderer>(true); picture && !itemBoxSprites.empty()) {
        const auto index = static_cast<std::size_t>(variant);
        picture->SetSprite(itemBoxSprites[index < itemBoxSprites.size() ? index : 0]);
    }
    return box;
}

bool HouseController::IsFirstTimePlaying() const { return SavedData::GetInt(FIRST_TIME_PLAYING_STRING, 1) == 1; }

bool HouseController::IsMilkMachineUnlocked() const {
    ItemManager* registry = ItemManager::Instance.get();
    if (!registry) return false;
    // A machine that is not registered is not there: a failed lookup answers false.
    ItemBase* machine = registry->GetItem(std::string(GlobalConstants::MILK_MACHINE_TAG));
    if (!machine) {
        platform::Log::Warning("IsMilkMachineUnlocked: no item is registered under \"" +
                               std::string(GlobalConstants::MILK_MACHINE_TAG) + "\"");
        return false;
    }
    return machine->gameObject()->activeInHierarchy();
}

void HouseController::ForgetCollectable(const std::shared_ptr<CollectibleData>& record) {
    auto same = [&](const FloorThing& thing) { return thing.record == record; };
    std::erase_if(collectibleRewards, same);
    std::erase_if(foodItems, same);
}

void HouseController::UpdateCollectablesData() {
    for (std::vector<FloorThing>* list : {&collectibleRewards, &foodItems})
        for (FloorThing& thing : *list)
            if (thing.object && thing.record) thing.record->position = thing.object->transform()->position();
}

void HouseController::CheckForIntroCurrency() {
    if (!collectibleRewards.empty()) return;
    OnIntroCurrencyPickedUp.Invoke();
    CompleteTutorialStage(2);
    if (ItemManager* registry = ItemManager::Instance.get()) registry->RefreshActiveBoxes();
}

void HouseController::CompleteTutorialStage(int stage) {
    if (ItemManager::TutorialStage() < stage) SavedData::SetInt("Completed_Tutorial", stage);
}
