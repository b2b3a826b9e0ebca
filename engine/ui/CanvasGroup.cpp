/*
 * Combines the settings of the groups on an object and its ancestors. One upward walk serves the
 * three queries: the two yes/no ones end at the first refusal, while the alpha one multiplies
 * until the walk ends.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Calls `visit` with each enabled group applying to `object`, nearest first; stops when it
// returns false or a group ignores its parents.
template <class Visit>
void ForEachGroup(const GameObject* object, Visit visit) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* group : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!group->enabled() || group->IsMarkedForDestroy()) continue;
            if (!visit(*group)) return;
            // Collected rather than acted on at once: other groups on this same object still
            // count, and just the objects above are cut off.
            stop |= group->ignoreParentGroups();
        }
        if (stop) return;
    }
}
}  // namespace

void CanvasGroup::SetAlpha(float alpha) { alpha_ = Mathf::Clamp01(alpha); }

bool CanvasGroup::AllowsInteraction(const GameObject* object) {
    bool allowed = true;
    // The assigned value is also the return value, so a refusal stops the walk.
    ForEachGroup(object, [&](const CanvasGroup& group) { return allowed = group.interactable(); });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& group) { return allowed = group.blocksRaycasts(); });
    return allowed;
}

float CanvasGroup::EffectiveAlpha(const GameObject* object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        // Keeps the walk going: 0.5 below 0.8 gives 0.4.
        alpha *= group.alpha();
        return true;
    });
    return alpha;
}

}  // namespace engine
