#include "engine/render/DrawOrder.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SortingLayer.h"

namespace engine {
namespace {

// Farther from the view first: the negated z in the view's frame, so that lower sorts first.
// A point that has no finite depth sorts as at the view's plane.
float Nearness(const DrawView& view, Vec3 world) {
    const float z = (view.rotation.Inverse() * (world - view.position)).z;
    return std::isfinite(z) ? -z : 0.0f;
}

struct Keyed {
    DrawItem item;
    // Among all pieces: the group's values when in one, else the piece's own.
    int outerLayer, outerOrder;
    float outerNearness;
    // The group's creation order; 0, 0 outside any group (which ties then put first).
    int groupObject, groupComponent;
    // Inside the group: the piece's own values (the same as the outer ones outside a group).
    int layer, order;
    float nearness;
    int object, component;

    auto Key() const {
        return std::tie(outerLayer, outerOrder, outerNearness, groupObject, groupComponent, layer, order, nearness,
                        object, component);
    }
};

}  // namespace

bool DrawOrder::IsDrawn(const Behaviour& drawable, int cullingMask) {
    const GameObject* object = drawable.gameObject();
    if (!object || object->IsMarkedForDestroy() || !drawable.isActiveAndEnabled()) return false;
    const int layer = object->layer();
    if (layer < 0 || layer > 31 || ((static_cast<unsigned>(cullingMask) >> layer) & 1u) == 0) return false;
    if (auto* renderer = dynamic_cast<const Renderer*>(&drawable)) return renderer->hasGeometry();
    return true;
}

DrawItem DrawOrder::ItemFor(Behaviour* drawable) { return {drawable, dynamic_cast<Renderer*>(drawable), 0}; }

void DrawOrder::Sort(std::vector<DrawItem>& items, const DrawView& view) {
    std::vector<Keyed> keyed;
    keyed.reserve(items.size());
    const int defaultLayer = SortingLayer::GetLayerValueFromName("Default");
    for (const DrawItem& item : items) {
        Behaviour* drawable = item.drawable;
        GameObject* object = drawable->gameObject();
        // A piece that is not a renderer sorts by the renderer on its object, when there is one.
        const Renderer* sorting = item.renderer ? item.renderer : object->GetComponent<Renderer>();
        Keyed k{item, 0, 0, 0, 0, 0, 0, 0, 0, object->GetInstanceID(), drawable->GetInstanceID()};
        k.layer = sorting ? SortingLayer::GetLayerValueFromName(sorting->sortingLayerName()) : defaultLayer;
        k.order = sorting ? sorting->sortingOrder() : 0;
        k.nearness = Nearness(view, drawable->transform()->position());
        const SortingGroup* group = object->GetComponentInParent<SortingGroup>();
        if (group && group->isActiveAndEnabled()) {
            k.outerLayer = SortingLayer::GetLayerValueFromName(group->sortingLayerName());
            k.outerOrder = group->sortingOrder();
            k.outerNearness = Nearness(view, group->transform()->position());
            k.groupObject = group->gameObject()->GetInstanceID();
            k.groupComponent = group->GetInstanceID();
        } else {
            k.outerLayer = k.layer, k.outerOrder = k.order, k.outerNearness = k.nearness;
        }
        k.item.sortingLayer = k.outerLayer;
        keyed.push_back(k);
    }
    // Creation order makes every key unique, so the order never depends on the order given.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.Key() < b.Key(); });
    for (size_t i = 0; i < keyed.size(); ++i) items[i] = keyed[i].item;
}

}  // namespace engine
