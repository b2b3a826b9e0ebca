/*
 * Derives rectangles from UI elements and tests them for overlap. The overlap tests build on the
 * centred world rectangle, while the other two readers place theirs by the first corner or the
 * anchored position, so results of different readers are not interchangeable.
 */
#include "foundation/common/RectTransformExtensions.h"

#include "engine/core/Transform.h"

using engine::Rect;

namespace {

// Moves the origin to the lower edge and flips the sign, keeping the same span: x 14 with width -8
// becomes x 6 with width 8.
Rect Normalised(Rect r) {
    if (r.width < 0) {
        r.x += r.width;
        r.width = -r.width;
    }
    if (r.height < 0) {
        r.y += r.height;
        r.height = -r.height;
    }
    return r;
}

}  // namespace

// A negative scale carries through to a negative size: position 10, width 4 and scale -2 give x 14
// and width -8.
Rect RectTransformExtensions::WorldRect(const engine::RectTransform& rectTransform) {
    Rect r = rectTransform.rect();
    engine::Vec3 position = rectTransform.transform()->position();
    engine::Vec3 scale = rectTransform.transform()->lossyScale();
    return {position.x - r.width * scale.x * 0.5f, position.y - r.height * scale.y * 0.5f, r.width * scale.x,
            r.height * scale.y};
}

bool RectTransformExtensions::Overlaps(const engine::RectTransform& a, const engine::RectTransform& b) {
    return WorldRect(a).Overlaps(WorldRect(b));
}

bool RectTransformExtensions::Overlaps(const engine::RectTransform& a, const engine::RectTransform& b,
                                       bool allowInverse) {
    Rect ra = WorldRect(a), rb = WorldRect(b);
    if (allowInverse) {
        ra = Normalised(ra);
        rb = Normalised(rb);
    }
    return ra.Overlaps(rb);
}

Rect RectTransformExtensions::GetWorldRect(const engine::RectTransform& rectTransform) {
    auto corners = rectTransform.GetWorldCorners();
    Rect r = rectTransform.rect();
    engine::Vec3 scale = rectTransform.transform()->lossyScale();
    return {corners[0].x, corners[0].y, r.width * scale.x, r.height * scale.y};
}

Rect RectTransformExtensions::ViewportRect(const engine::RectTransform& rectTransform) {
    Rect r = rectTransform.rect();
    return {rectTransform.anchoredPosition().x, rectTransform.anchoredPosition().y, r.width, r.height};
}
