/*
 * Draws a door folding about a horizontal edge from three curves read at one minus the open
 * amount, so 0.25 open reads them at 0.75. The scale's sign picks the face that receives the
 * values.
 */
#include "house/doors/AnimatedDoorVertical.h"

#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void AnimatedDoorVertical::Awake() {
    ResetToStart(startValue);
}

void AnimatedDoorVertical::UpdateDoorState() {
    const float v = 1.0f - currentValue;
    const float a = animY.Evaluate(v);
    const float b = animX.Evaluate(v);
    const float c = shearX.Evaluate(v);
    // At exactly zero both faces are hidden, though the opened face's material still takes the
    // values.
    ShowFace(openedDoor, a < 0);
    ShowFace(closedDoor, a > 0);
    activeDoor = a > 0 ? closedDoor : openedDoor;
    if (!activeDoor) return;
    // The face's own instance: vertical doors never move one another.
    const auto& material = activeDoor->material();
    if (!material) return;
    const float sign = a < 0 ? -1.0f : 1.0f;
    material->SetFloat("_Scale", std::fabs(a));
    material->SetFloat("_Shear", b * sign);
    material->SetFloat("_XShear", c * sign);
}
