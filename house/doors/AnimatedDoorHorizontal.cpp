/*
 * Turns the open amount into shader values for a door swinging about a vertical edge. Three curves
 * are read at that amount; the sign of the first picks the face and pivot, and the results go to
 * that face's shared material. Waking resets the door and subscribes to story finishes, and
 * destruction removes the same handler.
 */
#include "house/doors/AnimatedDoorHorizontal.h"

#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "story/StoryTimeManager.h"

void AnimatedDoorHorizontal::Awake() {
    ResetToStart(startValue);
    StoryTimeManager::OnStoryTimeFinished.Add(this, &AnimatedDoorHorizontal::ResetOnSTEnd);
}

void AnimatedDoorHorizontal::OnDestroy() {
    StoryTimeManager::OnStoryTimeFinished.Remove(this, &AnimatedDoorHorizontal::ResetOnSTEnd);
}

void AnimatedDoorHorizontal::ResetOnSTEnd(std::string) { ResetToStart(startValue); }

void AnimatedDoorHorizontal::UpdateDoorState() {
    const float v = currentValue;
    const float a = animX.Evaluate(v);
    const float b = animY.Evaluate(v);
    const float c = shearY.Evaluate(v);
    int pivot;
    // Exactly zero counts as opened.
    if (a > 0) {
        ShowFace(closedDoor, true);
        ShowFace(openedDoor, false);
        activeDoor = closedDoor;
        pivot = closedDoorPivot;
    } else {
        ShowFace(openedDoor, true);
        ShowFace(closedDoor, false);
        activeDoor = openedDoor;
        pivot = openedDoorPivot;
    }
    if (!activeDoor || !activeDoor->sharedMaterial()) return;
    engine::Material& material = *activeDoor->sharedMaterial();
    // The scale is written without its sign, so the shears carry it: a of -0.5 with b of 0.2 gives
    // scale 0.5 and shear -0.2.
    const float sign = a < 0 ? -1.0f : 1.0f;
    material.SetFloat("_Scale", std::fabs(a));
    material.SetFloat("_Shear", b * sign);
    material.SetFloat("_YShear", c * sign);
    material.SetInt("_PivotX", pivot);
}
