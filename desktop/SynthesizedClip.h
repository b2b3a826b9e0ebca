#pragma once
#include <string>
#include <vector>

namespace desktop {

/// A soft stand-in sound for a clip that has no file yet, `seconds` long at `rate` samples a
/// second (mono, -1..1). Music (clips named like "...Soundtrack...", "...Music..." or longer than
/// three seconds) is a calm pentatonic melody, quieter than the rest; transitions and whooshes are
/// gently swelling filtered noise; everything else is one to three sine-and-triangle notes on the
/// same pentatonic scale with a short attack and a gentle decay. The notes come from the name,
/// so every clip sounds different and the same clip always sounds the same.
class SynthesizedClip {
public:
    /// Highest level any synthesized sound reaches (full scale is 1).
    static constexpr float kEffectPeak = 0.3f;
    static constexpr float kMusicPeak = 0.14f;

    static std::vector<float> Make(const std::string& name, float seconds, int rate);
};

}  // namespace desktop
