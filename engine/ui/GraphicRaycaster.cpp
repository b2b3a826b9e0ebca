/*
 * Walks the object tree below a canvas in drawing order and gathers the graphics under a point.
 * Raycast does the checks on the canvas and this component, then Collect recurses with one shared
 * depth counter. The raycaster is registered with the UI module only while enabled.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/ui/Canvas.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIModule.h"
#include "platform/Log.h"

namespace engine {

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

void GraphicRaycaster::Awake() {
    if (!canvas())
        platform::Log::Error("GraphicRaycaster on \"" + name() +
                             "\" has no Canvas on its object and will hit nothing; add a Canvas first.");
}

void GraphicRaycaster::OnEnable() { UIModule::Current().Register(this); }

void GraphicRaycaster::OnDisable() {
    if (UIModule* module = UIModule::Find()) module->Unregister(this);
}

void GraphicRaycaster::Raycast(Vec2 screenPoint, std::vector<RaycastResult>& results) const {
    Canvas* target = canvas();
    if (!target || !isActiveAndEnabled() || !target->isActiveAndEnabled()) return;
    std::vector<RaycastResult> hits;
    int depth = 0;
    Collect(gameObject(), screenPoint, target->sortingOrder(), depth, hits);
    // Collect lists hits back to front, so they are appended reversed. Hits already in `results`
    // keep their place.
    results.insert(results.end(), hits.rbegin(), hits.rend());
}

void GraphicRaycaster::Collect(const GameObject* object, Vec2 screenPoint, int sortingOrder, int& depth,
                               std::vector<RaycastResult>& hits) const {
    // Checking activeSelf is enough, because the canvas was found active and the walk never goes
    // below an inactive object.
    if (!object->activeSelf() || object->IsMarkedForDestroy()) return;
    for (Graphic* graphic : object->GetComponents<Graphic>()) {
        if (!graphic->enabled() || graphic->IsMarkedForDestroy()) continue;
        // The number is taken before the hit test, so graphics that are missed or take no raycasts
        // still use one up. A panel and its two children get 0, 1 and 2 wherever the point lies.
        int drawn = depth++;
        if (!graphic->raycastTarget() || !graphic->Raycast(screenPoint, nullptr)) continue;
        RaycastResult hit;
        hit.gameObject = graphic->gameObject();
        hit.graphic = graphic;
        hit.raycaster = const_cast<GraphicRaycaster*>(this);
        hit.sortingOrder = sortingOrder;
        hit.depth = drawn;
        hit.screenPosition = screenPoint;
        RectTransformUtility::ScreenPointToWorldPointInRectangle(*graphic->rectTransform(), screenPoint, nullptr,
                                                                 hit.worldPosition);
        hits.push_back(hit);
    }
    for (Transform* child : object->transform()->children())
        Collect(child->gameObject(), screenPoint, sortingOrder, depth, hits);
}

}  // namespace engine
