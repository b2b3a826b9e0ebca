#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// A colour stop of a Gradient; the colour's own alpha is not used (alpha has its own keys).
struct GradientColorKey {
    Color color;
    /// Position along the gradient, 0..1.
    float time = 0;
};

/// An alpha stop of a Gradient.
struct GradientAlphaKey {
    float alpha = 1;
    /// Position along the gradient, 0..1.
    float time = 0;
};

/// How a Gradient fills the space between keys.
enum class GradientMode {
    /// Linear blend between neighbouring keys.
    Blend,
    /// No blending: each key's value covers the stretch from the key before it up to its own time.
    Fixed,
};

/// A colour ramp over 0..1 built from colour keys and alpha keys, each sorted by time.
class Gradient {
public:
    /// Opaque white everywhere.
    Gradient();
    Gradient(const std::vector<GradientColorKey>& colorKeys, const std::vector<GradientAlphaKey>& alphaKeys,
             GradientMode mode = GradientMode::Blend);

    /// Replaces both key lists. Keys with a time outside 0..1 are logged and skipped; a list left
    /// empty is logged and the gradient keeps its old keys.
    void SetKeys(const std::vector<GradientColorKey>& colorKeys, const std::vector<GradientAlphaKey>& alphaKeys);
    /// Sorted by time.
    const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
    /// Blend (the default) or Fixed.
    GradientMode mode() const { return mode_; }
    void SetMode(GradientMode mode) { mode_ = mode; }

    /// The colour at `time`, clamped to 0..1 (the end keys hold beyond them).
    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
    GradientMode mode_ = GradientMode::Blend;
};

}  // namespace engine
