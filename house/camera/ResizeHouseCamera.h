#pragma once
#include "engine/core/Behaviour.h"

/// Fits a plain camera's orthographic size to the screen's aspect, once, on its first frame.
class ResizeHouseCamera : public engine::Behaviour {
public:
    /// The width/height ratio the camera's size was authored for.
    float targetAspectRatio = 1;

    void Start() override;
};
