/*
 * Forwards the four pointer events unchanged to mainScroll, so it receives the beginning, the
 * moves and the end of a drag; without a mainScroll they go no further.
 */
#include "screens/ScrollRectFix.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

void ScrollRectFix::OnBeginDrag(engine::PointerEventData& eventData) {
    if (mainScroll) mainScroll->OnBeginDrag(eventData);
}

void ScrollRectFix::OnDrag(engine::PointerEventData& eventData) {
    if (mainScroll) mainScroll->OnDrag(eventData);
}

void ScrollRectFix::OnEndDrag(engine::PointerEventData& eventData) {
    if (mainScroll) mainScroll->OnEndDrag(eventData);
}

void ScrollRectFix::OnScroll(engine::PointerEventData& eventData) {
    if (mainScroll) mainScroll->OnScroll(eventData);
}
