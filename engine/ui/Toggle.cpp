/*
 * Flips a switch and keeps it consistent with its group. Clicks and setters meet in Set, which the
 * group's rule may stop; otherwise it switches the others off, updates the check graphic and
 * raises the event. Membership follows the enabled state: OnEnable registers and OnDisable
 * unregisters, while group_ stays set.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetGraphic(Graphic* graphic) {
    graphic_ = graphic;
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(this);
    group_ = group;
    // A disabled toggle only remembers the group; OnEnable does the joining.
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* group = group_.get();
    // The last toggle on in a group that forbids switching off stays on.
    if (!on && group && isActiveAndEnabled() && !group->allowSwitchOff() && group->ActiveToggles().size() == 1 &&
        group->ActiveToggles().front() == this)
        return;
    // Stored before the group is told, so listeners of the toggles going off already see this one
    // on; their events come before this one's.
    isOn_ = on;
    if (on && group && isActiveAndEnabled()) group->NotifyToggleOn(this, notify);
    ShowGraphic();
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* check = graphic_.get()) {
        Color tint = check->tint();
        tint.a = isOn_ ? 1.0f : 0.0f;
        check->SetTint(tint);
    }
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* group = group_.get()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* group = group_.get()) group->UnregisterToggle(this);
    Selectable::OnDisable();
}

}  // namespace engine
