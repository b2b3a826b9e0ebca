#pragma once
#include <string>
#include <vector>

#include "tests/support/EngineTest.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/camera/Screen.h"
#include "engine/ui/UIModule.h"

namespace testsupport {

/// An engine with a 2048 x 1536 screen, so a canvas without a scaler has canvas units = pixels.
class UiTest : public EngineTest {
protected:
    UiTest() { engine::Screen::SetResolution(2048, 1536); }
    ~UiTest() override { engine::Screen::Reset(); }

    /// A root canvas with a raycaster.
    engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto* object = engine::GameObject::Create(name);
        auto* canvas = object->AddComponent<engine::Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        object->AddComponent<engine::GraphicRaycaster>();
        return canvas;
    }

    engine::EventSystem* MakeEventSystem() {
        return engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    }

    /// A component T on a new child of `parent`, its lower-left corner at `corner` in the parent's
    /// rectangle (anchored and pivoted at its lower left), `size` units large.
    template <class T = engine::Image>
    T* Element(engine::Component* parent, const std::string& name, engine::Vec2 corner, engine::Vec2 size) {
        auto* object = engine::GameObject::Create(name, parent->transform());
        T* component = object->AddComponent<T>();
        Place(*engine::RectTransform::Ensure(object), corner, size);
        return component;
    }

    static void Place(engine::RectTransform& rect, engine::Vec2 corner, engine::Vec2 size) {
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(corner);
    }

    /// Names of the UI objects under the screen point, front first.
    std::vector<std::string> NamesAt(engine::Vec2 point) const {
        std::vector<std::string> names;
        for (const engine::RaycastResult& hit : engine::UIModule::Current().RaycastAll(point))
            names.push_back(hit.gameObject->name());
        return names;
    }
};

}  // namespace testsupport
