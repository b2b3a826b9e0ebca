/*
 * Passes touches on the bottle area on to the machine found in the parents. A release after a
 * press ends as a tap there, a cancelled touch takes a bottle.
 */
#include "items/machines/BabyFoodMachineClickable.h"

#include "engine/core/GameObject.h"
#include "items/machines/BabyFoodMachine.h"

void BabyFoodMachineClickable::Start() { foodMachine = GetComponentInParent<BabyFoodMachine>(); }

void BabyFoodMachineClickable::OnClickStart(engine::Vec3) { pressed = true; }

void BabyFoodMachineClickable::OnClickEnd(engine::Vec3 touchPos) {
    if (pressed)
        if (BabyFoodMachine* machine = foodMachine.get()) {
            // The press never reached the machine, so its travel measure has to begin here, at the
            // release point.
            machine->tapTravel.Start(touchPos);
            machine->OnClickEnd(touchPos);
        }
    pressed = false;
}

void BabyFoodMachineClickable::OnClickCanceled(engine::Vec3 touchPos) {
    // The finger travelled far enough to drag: it takes the newest bottle with it.
    if (BabyFoodMachine* machine = foodMachine.get()) machine->BottleClick(touchPos);
    pressed = false;
}
