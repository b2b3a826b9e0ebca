#pragma once
#include <string>

#include "engine/curve/AnimationCurve.h"
#include "house/doors/AnimatedDoor.h"

/// A door that swings about a vertical edge: its curves are read at the open amount and also
/// choose the shader's horizontal pivot and a y-shear. It writes the faces' shared material, so
/// doors sharing one material move together. Every story finish the story manager reports snaps
/// it back to its start value.
class AnimatedDoorHorizontal : public AnimatedDoor {
public:
    /// The shader's "_PivotX" for each face.
    int closedDoorPivot = 0;
    int openedDoorPivot = 1;
    /// Open amount → scale (its sign picks the face), shear and y-shear.
    engine::AnimationCurve animX;
    engine::AnimationCurve animY;
    engine::AnimationCurve shearY;
    /// The open amount at creation and after every reported story finish, 0..1.
    float startValue = 0;
    /// Authoring only.
    bool updateInEditMode = false;

    void UpdateDoorState() override;
    /// Story-finish handler: the creation reset (a running animation goes on from there).
    void ResetOnSTEnd(std::string storyKey);

    void Awake() override;
    void OnDestroy() override;
};
