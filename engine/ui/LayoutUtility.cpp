/*
 * Answers what size an object wants by polling the layout elements among its components. The three
 * public calls differ only in the getter they hand to LayoutProperty. Results aren't cached:
 * asking a layout group computes its sizes from its children again.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
template <class Read>
float LayoutProperty(const RectTransform& rect, Read read) {
    float value = 0;
    int priority = INT_MIN;
    for (auto& component : rect.gameObject()->components()) {
        auto* element = dynamic_cast<const ILayoutElement*>(component.get());
        if (!element || component->IsMarkedForDestroy()) continue;
        if (auto* behaviour = dynamic_cast<const Behaviour*>(component.get()); behaviour && !behaviour->enabled())
            continue;
        float v = read(*element);
        // Skipped before priorities are compared, so a high-priority element without an opinion
        // doesn't hide a lower one that has one.
        if (v < 0) continue;
        int p = element->layoutPriority();
        // Priority beats size: 40 at priority 1 wins over 100 at priority 0, while 40 and 100 at
        // equal priority give 100.
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority) {
            value = std::max(value, v);
        }
    }
    return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return LayoutProperty(rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.minWidth() : e.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float preferred = LayoutProperty(
        rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.preferredWidth() : e.preferredHeight(); });
    // Min and preferred may come from different elements, so a min of 50 lifts a preferred 30 to
    // 50.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return LayoutProperty(
        rect, [axis](const ILayoutElement& e) { return axis == 0 ? e.flexibleWidth() : e.flexibleHeight(); });
}

}  // namespace engine
