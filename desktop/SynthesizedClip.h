#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

/// A soft stand-in sound for a clip that has no file yet, `seconds` long at `rate` samples a
/// second (mono, -1..1). Music (clips named like "...Soundtrack...", "...Music..." or longer than
/// three seconds) is a calm pentatonic melody, quieter than the rest; transitions and whooshes are
/// gently swelling filtered noise; everything else is one to three sine-and-triangle notes on the
/// same pentatonic scale with a short attack and a gentle decay. The notes come from the name,
/// so every clip sounds different and the same clip always sounds the same.
/// A sample of -1..1 (clamped) as a 16-bit one.
inline std::int16_t ToSample16(float value) {
    const float clamped = value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value);
    return static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
}

class SynthesizedClip {
public:
    /// Highest level any synthesized sound reaches (full scale is 1).
    static constexpr float kEffectPeak = 0.3f;
    static constexpr float kMusicPeak = 0.14f;

    static std::vector<float> Make(const std::string& name, float seconds, int rate);
    /// The same sound as 16-bit samples (each rounded from Make's), made without holding a long
    /// clip whole in floats.
    static std::vector<std::int16_t> Make16(const std::string& name, float seconds, int rate);
};

}  // namespace desktop
