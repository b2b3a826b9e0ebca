/*
 * Keeps the registered canvases, raycasters, selectables and event systems and drives them through
 * the frame. OnInput updates the canvases and then lets the event system process input; OnRender
 * updates the canvases again and refreshes the tints. The lists hold references that can go empty,
 * and the queries filter them down to live, enabled objects.
 */
#include "engine/ui/UIModule.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/input/InputModule.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
template <class T>
void Add(std::vector<Ref<T>>& list, T* item) {
    // Clears dead entries first, so they do not pile up. A second registration of the same item
    // changes nothing, and items stay in the order they joined.
    std::erase_if(list, [](const Ref<T>& ref) { return !ref; });
    for (const Ref<T>& ref : list)
        if (ref.get() == item) return;
    list.emplace_back(item);
}

template <class T>
void Remove(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& ref) { return !ref || ref.get() == item; });
}

template <class T>
std::vector<T*> Live(const std::vector<Ref<T>>& list) {
    std::vector<T*> live;
    for (const Ref<T>& ref : list)
        if (T* item = ref.get(); item && !item->IsMarkedForDestroy() && item->isActiveAndEnabled())
            live.push_back(item);
    return live;
}
}  // namespace

UIModule::UIModule() { Engine::Current().Module<InputModule>(); }

UIModule& UIModule::Current() { return Engine::Current().Module<UIModule>(); }

// Unlike Current, this checks for an engine first and returns nullptr without one.
UIModule* UIModule::Find() { return Engine::HasCurrent() ? Engine::Current().FindModule<UIModule>() : nullptr; }

void UIModule::Register(Canvas* canvas) { Add(canvases_, canvas); }
void UIModule::Unregister(Canvas* canvas) { Remove(canvases_, canvas); }
void UIModule::Register(GraphicRaycaster* raycaster) { Add(raycasters_, raycaster); }
void UIModule::Unregister(GraphicRaycaster* raycaster) { Remove(raycasters_, raycaster); }
void UIModule::Register(Selectable* selectable) { Add(selectables_, selectable); }
void UIModule::Unregister(Selectable* selectable) { Remove(selectables_, selectable); }
void UIModule::Register(EventSystem* eventSystem) { Add(eventSystems_, eventSystem); }
void UIModule::Unregister(EventSystem* eventSystem) { Remove(eventSystems_, eventSystem); }

EventSystem* UIModule::currentEventSystem() const {
    std::vector<EventSystem*> live = Live(eventSystems_);
    // The earliest registered live one wins; when it is disabled, the next takes over.
    return live.empty() ? nullptr : live.front();
}

std::vector<Canvas*> UIModule::rootCanvasesFrontFirst() const {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : Live(canvases_))
        if (canvas->isRootCanvas()) roots.push_back(canvas);
    std::sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        // The higher sorting order comes first, and the higher instance ID breaks a tie: orders 0,
        // 5, 5 with IDs 1, 2, 3 come out as IDs 3, 2, 1.
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() > b->sortingOrder();
        return a->GetInstanceID() > b->GetInstanceID();
    });
    return roots;
}

std::vector<Selectable*> UIModule::selectables() const { return Live(selectables_); }

void UIModule::UpdateCanvases() {
    std::vector<Canvas*> roots = rootCanvasesFrontFirst();
    // Held as references so that a canvas destroyed by an earlier update in this loop reads as
    // empty and is skipped.
    std::vector<Ref<Canvas>> refs(roots.begin(), roots.end());
    for (const Ref<Canvas>& canvas : refs)
        if (canvas) canvas->UpdateCanvas();
}

std::vector<RaycastResult> UIModule::RaycastAll(Vec2 screenPoint) const {
    std::vector<RaycastResult> results;
    // The outer loop sets the order: hits on a front canvas precede those on the canvases behind
    // it. A raycaster whose canvas is not a live root is not asked.
    for (Canvas* canvas : rootCanvasesFrontFirst())
        for (GraphicRaycaster* raycaster : Live(raycasters_))
            if (raycaster->canvas() == canvas) raycaster->Raycast(screenPoint, results);
    return results;
}

void UIModule::OnInput() {
    // Done before input so that hit tests see the canvases as they now stand.
    UpdateCanvases();
    if (EventSystem* eventSystem = currentEventSystem()) eventSystem->ProcessInput();
}

void UIModule::OnRender() {
    UpdateCanvases();
    for (Selectable* selectable : selectables()) selectable->UpdateTransition();
}

}  // namespace engine
