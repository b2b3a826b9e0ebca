#pragma once
#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;

/// Settings shared by a UI subtree: its opacity, whether its widgets react, and whether it
/// catches pointer events at all (a closed window lets touches through). Groups multiply down
/// the hierarchy until one ignores its parents. A disabled group has no effect.
class CanvasGroup : public Behaviour {
public:
    /// Opacity 0..1 applied to every graphic below (values outside are clamped).
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);
    /// Off: buttons, sliders and toggles below do not react (and show disabled).
    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    /// Off: raycasts pass through every graphic below.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool blocks) { blocksRaycasts_ = blocks; }
    /// On: groups above this one do not apply to its subtree.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool ignore) { ignoreParentGroups_ = ignore; }

    /// Whether every group applying to `object` (itself and above) lets it react.
    static bool AllowsInteraction(const GameObject* object);
    /// Whether every group applying to `object` lets raycasts hit it.
    static bool AllowsRaycasts(const GameObject* object);
    /// The product of the alphas of the groups applying to `object` (1 without groups).
    static float EffectiveAlpha(const GameObject* object);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
