#pragma once
#include "engine/curve/AnimationCurve.h"
#include "house/doors/AnimatedDoor.h"

/// A door that folds about a horizontal edge: its curves are read at one minus the open amount
/// and drive an x-shear. It writes each face's own material instance, so it never moves another
/// door, and it keeps its value across story finishes.
class AnimatedDoorVertical : public AnimatedDoor {
public:
    /// (1 − open amount) → shear, scale (its sign picks the face) and x-shear.
    engine::AnimationCurve animX;
    engine::AnimationCurve animY;
    engine::AnimationCurve shearX;
    /// The open amount at creation, 0..1.
    float startValue = 0;
    /// Authoring only.
    bool updateInEditMode = false;

    void UpdateDoorState() override;

    void Awake() override;
};
