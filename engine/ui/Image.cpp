/*
 * Works out how much of its rectangle an image covers and how large its sprite is in canvas units,
 * which is also its preferred layout size.
 */
#include "engine/ui/Image.h"

#include "engine/ui/RectTransform.h"
#include "engine/render/Sprite.h"

namespace engine {

std::string Image::spriteName() const { return sprite_ ? sprite_->name : std::string(); }

void Image::SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

Rect Image::filledRect() const {
    RectTransform* rect = rectTransform();
    if (!rect) return {};
    Rect r = rect->rect();
    if (type_ != Type::Filled) return r;
    bool fromFar = fillOrigin_ == FillOrigin::RightOrTop;
    if (fillMethod_ == FillMethod::Horizontal) {
        float width = r.width * fillAmount_;
        // At width 200 and fill 0.25, a fill from the right starts 50 units before the right edge.
        return {fromFar ? r.xMax() - width : r.xMin(), r.y, width, r.height};
    }
    float height = r.height * fillAmount_;
    return {r.x, fromFar ? r.yMax() - height : r.yMin(), r.width, height};
}

Vec2 Image::nativeSize() const {
    if (!sprite_) return {};
    // A value of 0 or less counts as 100, avoiding a division by zero. At 200 pixels per unit, 64
    // pixels become 32 units.
    float pixelsPerUnit = sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : 100.0f;
    return sprite_->rect.size() * (100.0f / pixelsPerUnit);
}

void Image::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (!sprite_ || !rect) return;
    Vec2 size = nativeSize();
    // Anchors at one point make the size delta the full size, independent of the parent's.
    rect->SetAnchors(rect->anchorMin(), rect->anchorMin());
    rect->SetSizeDelta(size);
}

}  // namespace engine
