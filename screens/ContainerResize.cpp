/*
 * Resizes a rectangle on every frame from other rectangles, by summed heights or by a scale
 * factor. Start records the proportions and width that aspect mode multiplies, so Update waits
 * until it has run.
 */
#include "screens/ContainerResize.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void ContainerResize::Start() {
    if (!rTransform) rTransform = gameObject()->GetComponent<engine::RectTransform>();
    if (aspectRatio && rTransform) {
        engine::Rect rect = rTransform->rect();
        aspect = rect.width > 0 ? rect.height / rect.width : 1;
        startSize = rect.width;
    }
    started_ = true;
}

void ContainerResize::Update() {
    engine::RectTransform* target = rTransform.get();
    if (!started_ || !target) return;
    if (!aspectRatio) {
        float height = padding;
        for (const auto& child : rtList)
            if (child && child->gameObject()->activeInHierarchy()) height += child->rect().height;
        target->SetSizeWithCurrentAnchors(false, height);
        return;
    }
    if (startSize <= 0 || !aspectTarget || !aspectTarget2) return;
    const float widths = aspectTarget2->rect().width + aspectTarget->rect().width - aspectPadding;
    // The limits may be authored either way round; the factor stays between them.
    const float low = std::min(aspectLimit.x, aspectLimit.y), high = std::max(aspectLimit.x, aspectLimit.y);
    // With a startSize of 200, combined widths of 150 and limits 0 and 1, the factor is 0.75 and
    // the new width 150. The height uses the same factor, which keeps the proportions.
    const float factor = std::clamp(widths / startSize, low, high);
    target->SetSizeWithCurrentAnchors(true, startSize * factor);
    target->SetSizeWithCurrentAnchors(false, startSize * factor * aspect);
}
