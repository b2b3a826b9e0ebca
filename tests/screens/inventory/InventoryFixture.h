#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/touch/ISceneTouchController.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/touch/TouchInput.h"
#include "screens/MovingUIInventoryItem.h"
#include "screens/MovingUIInventoryItemSlot.h"
#include "tests/support/CurrencyFixture.h"

/// A scene controller that leaves every finger as it arrives (a camera scroll).
class PlainTouches : public ISceneTouchController {
public:
    void TouchBegin(TouchInput&) override {}
    void TouchContinue(TouchInput&, engine::TouchPhase) override {}
    void TouchEnd(TouchInput&) override {}
    void TouchCancel(TouchInput&) override {}
    void AssignDragObjectToTouch(TouchInput&, engine::Transform*) override {}
    void ChangeTouchToCameraScroll(TouchInput&) override {}
};

/// A 2048 x 1536 screen with one canvas (its units are pixels), the event system, the touch hub
/// and scripted fingers; inventory entries stand in cells of a row at the bottom, price slots higher up.
class InventoryFixture : public CurrencyFixture {
protected:
    InventoryFixture() {
        engine::Screen::SetResolution(2048, 1536);
        StartManager();
        script = std::make_shared<engine::ScriptedInputProvider>();
        engine::Input::SetProvider(script);
        engine::GameObject* canvasObject = engine::GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        canvasObject->AddComponent<engine::GraphicRaycaster>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        touches = engine::GameObject::Create("Touch")->AddComponent<TouchControls>();
        touches->SetInterface(std::make_shared<PlainTouches>());
        row = Place(engine::GameObject::Create("Row", canvas->transform()), {0, 0}, {2048, 300});
    }
    ~InventoryFixture() override {
        engine::Input::SetProvider(nullptr);
        engine::Screen::Reset();
    }

    /// An element under `parent` whose lower-left corner is at `corner` (parent's lower left as origin).
    static engine::RectTransform* Place(engine::GameObject* object, engine::Vec2 corner, engine::Vec2 size) {
        engine::RectTransform* rect = engine::RectTransform::Ensure(object);
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(corner + size * 0.5f);
        return rect;
    }
    /// A slot of `size` 200 x 200 centred at `centre` asking for `data`.
    MovingUIInventoryItemSlot* MakeSlot(const std::string& name, engine::Vec2 centre, const InventoryItemData& data) {
        engine::GameObject* object = engine::GameObject::Create(name, canvas->transform());
        Place(object, centre - engine::Vec2{100, 100}, {200, 200});
        object->AddComponent<engine::Image>();
        auto* slot = object->AddComponent<MovingUIInventoryItemSlot>();
        auto* placeholder = engine::GameObject::Create("Placeholder", object->transform())->AddComponent<engine::Image>();
        Place(placeholder->gameObject(), {0, 0}, {200, 200});
        placeholder->SetRaycastTarget(false);
        slot->image = placeholder;
        slot->SetItemData(data);
        return slot;
    }
    /// An entry of the row in its own cell, 160 x 160, centred at (`x`, 150); made after the slots.
    MovingUIInventoryItem* MakeEntry(const std::string& name, float x, const InventoryItemData& data,
                                     bool duplicate = true) {
        engine::GameObject* cell = engine::GameObject::Create(name + "Cell", row->transform());
        Place(cell, {x - 80, 70}, {160, 160});
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetActive(false);
        object->transform()->SetParent(cell->transform(), false);
        Place(object, {0, 0}, {160, 160});
        object->AddComponent<engine::Image>();
        auto* entry = object->AddComponent<MovingUIInventoryItem>();
        entry->duplicateDragging = duplicate;
        entry->parentRectTransform = canvas->rectTransform();
        entry->SetItemData(data);
        object->SetActive(true);
        return entry;
    }
    static InventoryItemData Coin(const std::string& key = "star") { return {key, ItemType::Currency, TemplateType::Picture}; }
    static InventoryItemData DrawingOf(TemplateType kind, const std::string& key = "") {
        return {key, ItemType::Drawing, kind};
    }
    int Balance(const std::string& key = "star") const { return manager->GetCurrencyAmount(key); }
    /// Runs the scripted fingers, then settles every flight.
    void Play(int frames = 60) { StepFrames(frames); }

    std::shared_ptr<engine::ScriptedInputProvider> script;
    engine::Canvas* canvas = nullptr;
    TouchControls* touches = nullptr;
    engine::RectTransform* row = nullptr;
};
