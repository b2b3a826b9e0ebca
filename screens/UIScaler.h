#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasScaler;
}

/// Keeps a canvas readable on any screen: up to 3:2 it fits the width, wider screens fit the height.
class UIScaler : public engine::Behaviour {
public:
    /// Widest aspect (width / height) that still matches the width.
    static constexpr float kWidestWidthMatch = 1.5f;

    /// The canvas scaler it drives; the one on its own object when unset.
    engine::Ref<engine::CanvasScaler> scaler;

    /// Sets the match from the main camera's aspect (nothing without a camera or scaler).
    void UpdateScaler();

    void Awake() override { UpdateScaler(); }
    void Update() override { UpdateScaler(); }
};
