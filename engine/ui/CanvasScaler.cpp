/*
 * Turns a screen size into a canvas scale factor, fixed or relative to a reference resolution. The
 * setters keep the old value when they refuse a new one, so the divisor in ComputeScaleFactor
 * stays at least 1.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>
#include <string>

#include "platform/Log.h"

namespace engine {

void CanvasScaler::SetScaleFactor(float factor) {
    if (!(factor > 0)) {
        platform::Log::Error("CanvasScaler.SetScaleFactor(" + std::to_string(factor) +
                             ") refused: the factor must be above 0.");
        return;
    }
    constantFactor_ = factor;
}

void CanvasScaler::SetReferenceResolution(Vec2 resolution) {
    if (!(resolution.x >= 1 && resolution.y >= 1)) {
        platform::Log::Error("CanvasScaler.SetReferenceResolution(" + std::to_string(resolution.x) + ", " +
                             std::to_string(resolution.y) + ") refused: both sizes must be at least 1.");
        return;
    }
    referenceResolution_ = resolution;
}

float CanvasScaler::ComputeScaleFactor(Vec2 screenSize) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return constantFactor_;
    // The logarithms below need positive sizes.
    if (!(screenSize.x > 0 && screenSize.y > 0)) return 1;
    // Blending the logarithms keeps a match of 0.5 fair: a screen twice as wide and half as high
    // as the reference gives 1, not 1.25.
    float logWidth = std::log2(screenSize.x / referenceResolution_.x);
    float logHeight = std::log2(screenSize.y / referenceResolution_.y);
    // For a 1600 x 600 screen and the 800 x 600 reference the logarithms are 1 and 0: match 0
    // gives 2, match 1 gives 1.
    return std::exp2(logWidth + (logHeight - logWidth) * match_);
}

}  // namespace engine
