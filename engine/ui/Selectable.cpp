/*
 * Tracks which pointers are over a control and which are held down on it, derives one visual state
 * from them, and tints a graphic to match. Pointer, setting and enable changes update the stored
 * data first and then call UpdateTransition, which works the state out anew. Being registered with
 * the UI module follows the enabled state.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"

namespace engine {

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // Forgets held pointers, so the control does not look pressed when it becomes interactable
    // again. Pointers inside are kept, because they are still over it.
    if (!interactable) pointersDown_.clear();
    UpdateTransition();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    UpdateTransition();
}

Graphic* Selectable::targetGraphic() const {
    // Looks the graphic up on first use and again while none is found. An explicit choice ends the
    // search, so setting null means no tint.
    if (!targetGraphicSet_ && !targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
    return targetGraphic_.get();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic;
    targetGraphicSet_ = true;
    UpdateTransition();
}

// One and the same pointer must be both down and inside. Dragging off the control releases the
// look, and dragging back restores it.
bool Selectable::IsPressed() const {
    for (int pointer : pointersDown_)
        if (pointersInside_.count(pointer)) return true;
    return false;
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order is the priority: disabled hides a press, and a press hides a highlight.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (IsPressed()) return SelectionState::Pressed;
    if (!pointersInside_.empty()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::UpdateTransition() {
    Graphic* graphic = targetGraphic();
    if (!graphic || transition_ != Transition::ColorTint) return;
    Color tint = colors_.normalColor;
    // An inactive control takes the normal colour, even if it is also not interactable.
    switch (isActiveAndEnabled() ? currentSelectionState() : SelectionState::Normal) {
        case SelectionState::Normal: tint = colors_.normalColor; break;
        case SelectionState::Highlighted: tint = colors_.highlightedColor; break;
        case SelectionState::Pressed: tint = colors_.pressedColor; break;
        case SelectionState::Disabled: tint = colors_.disabledColor; break;
    }
    graphic->SetTint(tint * colors_.colorMultiplier);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !IsInteractable()) return;
    pointersDown_.insert(eventData.pointerId);
    UpdateTransition();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    // Interactability is not checked here, so a press that began before the control was blocked is
    // still cleared.
    if (eventData.button != PointerButton::Left) return;
    pointersDown_.erase(eventData.pointerId);
    UpdateTransition();
}

void Selectable::OnPointerEnter(PointerEventData& eventData) {
    // Recorded even while the control is not interactable, so the highlight is right at the next
    // update after it is allowed again.
    pointersInside_.insert(eventData.pointerId);
    UpdateTransition();
}

void Selectable::OnPointerExit(PointerEventData& eventData) {
    pointersInside_.erase(eventData.pointerId);
    UpdateTransition();
}

void Selectable::Awake() {
    RectTransform::Ensure(gameObject());
}

void Selectable::OnEnable() {
    UIModule::Current().Register(this);
    UpdateTransition();
}

void Selectable::OnDisable() {
    // Emptied because exit and release events may not arrive while disabled; stale ids would leave
    // the control highlighted or pressed when it returns.
    pointersInside_.clear();
    pointersDown_.clear();
    // Find may yield no module, in which case there is nothing to unregister from.
    if (UIModule* module = UIModule::Find()) module->Unregister(this);
    UpdateTransition();
}

}  // namespace engine
