/*
 * Shakes the view with a sum of sine waves per axis. Each update advances the noise time first,
 * then samples the waves at that time and adds the result to the position correction. The seed
 * sets only the phases, so equal seeds, settings and frame times give equal shakes.
 */
#include "engine/camera/CameraNoise.h"

#include <cmath>

namespace engine {

namespace {
// SplitMix64: a fixed, well-spread hash from (seed, axis, octave) to a phase.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}
}  // namespace

CameraNoise::CameraNoise() : profile(DefaultProfile()) {}

NoiseProfile CameraNoise::DefaultProfile() {
    // Frequencies without common ratios, so the sum never visibly repeats.
    return {{{0.5f, 1.0f}, {0.3f, 2.37f}, {0.2f, 5.11f}}, {{0.5f, 1.13f}, {0.3f, 2.71f}, {0.2f, 4.53f}}};
}

void CameraNoise::SetSeed(std::uint32_t seed) {
    seed_ = seed;
    time_ = 0;
}

float CameraNoise::Phase(int axis, size_t octave) const {
    // Axis and octave land in separate bits while octave stays below 256, so each wave gets its
    // own hash input.
    std::uint64_t h = Mix((static_cast<std::uint64_t>(seed_) << 16) ^ (static_cast<std::uint64_t>(axis) << 8) ^ octave);
    // The top 53 bits fit a double exactly and become a fraction of a full turn.
    return static_cast<float>(static_cast<double>(h >> 11) / 9007199254740992.0 * 2.0 * Mathf::PI);
}

Vec2 CameraNoise::Offset() const {
    auto channel = [this](const std::vector<NoiseOctave>& octaves, int axis) {
        float sum = 0;
        for (size_t i = 0; i < octaves.size(); ++i)
            sum += octaves[i].amplitude * std::sin(2.0f * Mathf::PI * octaves[i].frequency * time_ + Phase(axis, i));
        return sum * amplitudeGain;
    };
    return {channel(profile.x, 0), channel(profile.y, 1)};
}

void CameraNoise::MutateCameraState(CameraState& state, float deltaTime) {
    time_ += deltaTime * frequencyGain;
    Vec2 offset = Offset();
    state.positionCorrection += Vec3{offset.x, offset.y, 0};
}

}  // namespace engine
