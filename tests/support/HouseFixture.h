/*
 * Provides a bare house whose parts a test adds as it needs them. The constructor makes only the
 * camera, the story manager and the item registry; rooms come next, and MakeHouse follows them
 * because the controller works over the rooms already made. Items and currency can be added
 * separately.
 */
#pragma once
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics2d/Collider2D.h"
#include "foundation/currency/CurrencyManager.h"
#include "house/HouseController.h"
#include "house/RoomData.h"
#include "house/RoomUnlockManagerData.h"
#include "items/framework/ItemBase.h"
#include "items/registry/HouseItemManagerData.h"
#include "items/registry/ItemManager.h"
#include "story/StoryTimeManager.h"
#include "tests/support/CreatureFixture.h"

/// An item with one free place, enough to register, box and reserve.
class TestItem : public ItemBase {
public:
    void DeclareIntent(GrownAnimal*, const std::string&) override {}
    void RemoveIntent(GrownAnimal*) override {}
    void Interrupt(GrownAnimal*, bool, Callback callback) override {
        if (callback) callback();
    }
    bool CheckAvailability(GrownAnimal*, const std::string&, bool) override { return true; }
    // Only a drag may interrupt this item, which lets a test see both answers by changing the
    // flag.
    bool CanInterrupt(GrownAnimal*, bool isDrag) override { return isDrag; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }
};

/// A small house: a camera 10 units wide, a story manager, a registry, a controller with its two
/// confiners, and rooms made on demand.
class HouseFixture : public CreatureFixture {
protected:
    HouseFixture() {
        auto* camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->orthographic = true;
        // The size is half the view's height, so 5 with an aspect of 1 gives a view 10 units high
        // and 10 wide.
        camera->orthographicSize = 5;
        camera->SetAspect(1);
        camera->gameObject()->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 0, -10});
        stories = engine::GameObject::Create("StoryTimeManager")->AddComponent<StoryTimeManager>();
        stories->Initialize();
        registry = engine::GameObject::Create("ItemManager")->AddComponent<ItemManager>();
    }
    // The static instances outlast a single test, so they are dropped here, before the base
    // fixture's destructor does the same for AnimalManager.
    ~HouseFixture() override {
        ItemManager::Instance.reset();
        HouseController::Instance.reset();
        StoryTimeManager::Instance.reset();
        CurrencyManager::Instance.reset();
    }

    /// A room spanning [minX, maxX] (hidden unless `shown`).
    RoomData* MakeRoom(const std::string& key, float minX, float maxX, const std::string& story = "START",
                       bool shown = true) {
        engine::GameObject* object = engine::GameObject::Create(key);
        // The object sits at the middle of the span and the box covers it: minX 10 and maxX 30
        // give a centre of 20 and a width of 20.
        object->transform()->SetPosition({(minX + maxX) * 0.5f, 0, 0});
        object->AddComponent<engine::BoxCollider2D>()->SetSize({maxX - minX, 10});
        auto* room = object->AddComponent<RoomData>();
        room->roomUnlockData = {key, story};
        // Hiding comes last, so even a hidden room has its collider and unlock data in place.
        object->SetActive(shown);
        return room;
    }
    /// The controller over the rooms made so far, with an active-area confiner and a nursery bed at bedX.
    HouseController* MakeHouse(float bedX = 0) {
        // The confiners and the bed are assigned right after the component is added, so they are
        // set before the test steps a frame.
        house = engine::GameObject::Create("House")->AddComponent<HouseController>();
        auto* area = engine::GameObject::Create("ActiveArea")->AddComponent<engine::BoxCollider>();
        area->SetIsTrigger(true);
        area->SetSize({10, 10, 40});
        house->activeAreaConfiner = area;
        auto* total = engine::GameObject::Create("TotalArea")->AddComponent<engine::BoxCollider>();
        total->SetIsTrigger(true);
        total->SetSize({10, 10, 40});
        house->houseTotalConfiner = total;
        auto* bed = engine::GameObject::Create("NurseryBed");
        bed->transform()->SetPosition({bedX, 0, 0});
        house->nurseryBed = bed->AddComponent<TestItem>();
        return house;
    }
    TestItem* MakeItem(const std::string& tag, float x) {
        engine::GameObject* object = engine::GameObject::Create("item " + tag);
        object->transform()->SetPosition({x, 0, 0});
        // The object is inactive while the component is added and tagged, so the item already has
        // its tag when it becomes active. Tagging an active object would let it wake without one.
        object->SetActive(false);
        auto* item = object->AddComponent<TestItem>();
        item->itemTag = tag;
        object->SetActive(true);
        return item;
    }
    void MakeCurrencies(int reward) {
        // Reuses a running manager, so repeated calls only change the amount. The value goes
        // straight into the map, not through one of the manager's methods.
        CurrencyManager* currencies = CurrencyManager::Instance.get();
        if (!currencies) currencies = engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
        currencies->currentCurrencies["reward"] = reward;
    }

    StoryTimeManager* stories = nullptr;
    ItemManager* registry = nullptr;
    // Stays null until MakeHouse is called.
    HouseController* house = nullptr;
};
