/*
 * Passes a press on to the listeners of onClickEvent unless a live TouchControls has touches
 * disabled; without a TouchControls, presses go through.
 */
#include "creatures/dialog/DialogClick.h"

#include "foundation/touch/TouchControls.h"

void DialogClick::OnClickStart(engine::Vec3) {
    if (TouchControls::Instance && !TouchControls::Instance->touchesEnabled()) return;
    onClickEvent.Invoke();
}

engine::Transform* DialogClick::GetTransform() { return transform(); }
