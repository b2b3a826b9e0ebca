#pragma once
#include <cstdint>
#include <vector>

#include "engine/camera/CameraState.h"

namespace engine {

/// One wave of a noise channel: offset amplitude (world units) and frequency (Hz).
struct NoiseOctave {
    float amplitude = 0;
    float frequency = 0;
};

/// The waves that make up a camera shake, per axis.
struct NoiseProfile {
    std::vector<NoiseOctave> x;
    std::vector<NoiseOctave> y;
};

/// Noise stage of a virtual camera: a smooth shake, the same for the same seed and frame times.
/// Its offset goes into the state's position correction (after the body and its confiner).
class CameraNoise {
public:
    CameraNoise();

    /// Scales every octave's amplitude (0 = still).
    float amplitudeGain = 1;
    /// Scales how fast the noise advances (0 = frozen).
    float frequencyGain = 1;
    NoiseProfile profile;

    /// Restarts the noise with phases drawn from `seed`.
    void SetSeed(std::uint32_t seed);
    std::uint32_t seed() const { return seed_; }
    /// Noise time in seconds (advanced by deltaTime × frequencyGain per update).
    float noiseTime() const { return time_; }

    /// Advances the noise and adds its offset to `state`.
    void MutateCameraState(CameraState& state, float deltaTime);
    /// The offset at the current noise time.
    Vec2 Offset() const;

    /// Three waves per axis, amplitudes summing to 1.
    static NoiseProfile DefaultProfile();

private:
    float Phase(int axis, size_t octave) const;
    std::uint32_t seed_ = 0;
    float time_ = 0;
};

}  // namespace engine
