/*
 * Puts on the basket skin, if the creature has a skin controller.
 */
#include "creatures/BabyAnimal.h"

void BabyAnimal::EnableBedSkin() {
    if (skinController) skinController->AddActiveSkin("egg basket");
}
