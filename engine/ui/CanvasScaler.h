#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

/// Sets its canvas's scale factor from the screen size, so that authored layouts fit any screen.
class CanvasScaler : public Behaviour {
public:
    enum class ScaleMode {
        /// The factor set with SetScaleFactor, whatever the screen.
        ConstantPixelSize,
        /// The reference resolution scaled to the screen by width, height or a blend (matchWidthOrHeight).
        ScaleWithScreenSize,
    };

    ScaleMode uiScaleMode() const { return mode_; }
    void SetUiScaleMode(ScaleMode mode) { mode_ = mode; }
    /// Factor used in ConstantPixelSize mode (1 by default); 0 or less is refused with an error.
    float scaleFactor() const { return constantFactor_; }
    void SetScaleFactor(float factor);
    /// The screen size the layout was authored for, in canvas units (800 x 600 by default);
    /// a size below 1 on either axis is refused with an error.
    Vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vec2 resolution);
    /// 0 scales by width, 1 by height; between, a blend of the two on a logarithmic scale
    /// (clamped to 0..1).
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match) { match_ = Mathf::Clamp01(match); }

    /// The factor for a screen of `screenSize` pixels.
    float ComputeScaleFactor(Vec2 screenSize) const;

private:
    ScaleMode mode_ = ScaleMode::ScaleWithScreenSize;
    float constantFactor_ = 1;
    Vec2 referenceResolution_{800, 600};
    float match_ = 0;
};

}  // namespace engine
