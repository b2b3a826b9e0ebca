/*
 * Rebuilds layout with two opposite walks of the tree per axis. FitSelves visits children before
 * their parent, PlaceChildren a parent before its children, and both get their controllers from
 * ControllersOn.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
template <class Controller>
std::vector<Controller*> ControllersOn(const GameObject* object) {
    // Collects the controllers before any of them runs, so callers don't walk the live component
    // list while layout code executes. The pointers are not owned.
    std::vector<Controller*> found;
    for (auto& component : object->components()) {
        auto* controller = dynamic_cast<Controller*>(component.get());
        if (!controller || component->IsMarkedForDestroy()) continue;
        // Only a Behaviour can be switched off; a controller of another kind counts as enabled.
        if (auto* behaviour = dynamic_cast<Behaviour*>(component.get()); behaviour && !behaviour->enabled()) continue;
        found.push_back(controller);
    }
    return found;
}

void Run(ILayoutController& controller, int axis) {
    if (axis == 0)
        controller.SetLayoutHorizontal();
    else
        controller.SetLayoutVertical();
}

void FitSelves(const GameObject* object, int axis) {
    // An inactive object ends the walk for its whole subtree.
    if (!object->activeInHierarchy() || object->IsMarkedForDestroy()) return;
    for (Transform* child : object->transform()->children()) FitSelves(child->gameObject(), axis);
    for (ILayoutSelfController* fitter : ControllersOn<ILayoutSelfController>(object)) Run(*fitter, axis);
}

void PlaceChildren(const GameObject* object, int axis) {
    if (!object->activeInHierarchy() || object->IsMarkedForDestroy()) return;
    for (ILayoutGroup* group : ControllersOn<ILayoutGroup>(object)) Run(*group, axis);
    for (Transform* child : object->transform()->children()) PlaceChildren(child->gameObject(), axis);
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    // Both walks finish the horizontal axis before the vertical one starts, so vertical fitters
    // already see the widths the groups set. Swapping the loops would give them old widths.
    for (int axis = 0; axis < 2; ++axis) {
        FitSelves(root->gameObject(), axis);
        PlaceChildren(root->gameObject(), axis);
    }
}

}  // namespace engine

