/*
 * Works out a graphic's final colour and whether a screen point hits it, afresh on each call. Both
 * depend on the graphic's own state and on what CanvasGroup reports for its object, and the hit
 * test also asks the filters above it.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

std::string Graphic::materialName() const { return material_ ? material_->name() : std::string(); }

Color Graphic::drawnColor() const {
    Color c = color_ * tint_;
    c.a *= CanvasGroup::EffectiveAlpha(gameObject());
    return c;
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

void Graphic::Awake() { RectTransform::Ensure(gameObject()); }

bool Graphic::Raycast(Vec2 screenPoint, const Camera* camera) const {
    RectTransform* rect = rectTransform();
    if (!rect || !RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, camera)) return false;
    if (!CanvasGroup::AllowsRaycasts(gameObject())) return false;
    // The walk starts at the graphic's own object and goes to the root, so a filter placed beside
    // the graphic counts too. One refusal is enough to miss, while disabled filters and those
    // marked for destruction have no say.
    for (const Transform* t = transform(); t; t = t->parent()) {
        for (auto& component : t->gameObject()->components()) {
            auto* filter = dynamic_cast<const ICanvasRaycastFilter*>(component.get());
            if (!filter || component->IsMarkedForDestroy()) continue;
            if (auto* behaviour = dynamic_cast<const Behaviour*>(component.get()); behaviour && !behaviour->enabled())
                continue;
            if (!filter->IsRaycastLocationValid(screenPoint, camera)) return false;
        }
    }
    return true;
}

}  // namespace engine
