#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class ScrollRect;
}

/// Passes drags and scrolls that start on a nested item on to the outer scroll view, so the outer
/// list still scrolls. The hat-decoration screen sets `mainScroll` to its sticker list.
class ScrollRectFix : public engine::Behaviour,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler,
                      public engine::IScrollHandler {
public:
    engine::Ref<engine::ScrollRect> mainScroll;

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnScroll(engine::PointerEventData& eventData) override;
};
