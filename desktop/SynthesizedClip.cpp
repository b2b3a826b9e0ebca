#include "desktop/SynthesizedClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace desktop {
namespace {

constexpr double kTau = 6.283185307179586;
// C major pentatonic over three octaves, from C4: any two notes sound well together.
constexpr int kPentatonic[] = {0, 2, 4, 7, 9};

std::uint32_t Hash(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

double NoteFrequency(int step) {
    int octave = step / 5, degree = step % 5;
    return 261.6256 * std::pow(2.0, octave + kPentatonic[degree] / 12.0);
}

bool Contains(const std::string& text, const char* word) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(word) != std::string::npos;
}

// A soft tone: sine with a little triangle for warmth.
double Tone(double phase) {
    double tri = 2.0 / 3.14159265358979 * std::asin(std::sin(phase));
    return 0.8 * std::sin(phase) + 0.2 * tri;
}

void AddNote(std::vector<float>& out, int rate, double start, double length, double frequency, double level) {
    auto first = static_cast<size_t>(std::max(0.0, start * rate));
    auto count = static_cast<size_t>(length * rate);
    const double attack = 0.008, release = 0.02;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        double envelope = std::min(1.0, t / attack) * std::exp(-3.5 * t / length) * std::min(1.0, (length - t) / release);
        out[first + i] += static_cast<float>(level * envelope * Tone(kTau * frequency * t));
    }
}

}  // namespace

std::vector<float> SynthesizedClip::Make(const std::string& name, float seconds, int rate) {
    std::vector<float> out(static_cast<size_t>(std::max(0.0f, seconds) * rate), 0.0f);
    if (out.empty()) return out;
    std::uint32_t h = Hash(name);
    const double length = seconds;
    if (Contains(name, "soundtrack") || Contains(name, "music") || seconds > 3) {
        // Two-beat notes at a slow walk, wandering the scale by small steps, with a soft low note on each bar.
        double beat = 0.42 + (h % 5) * 0.03;
        int step = 5 + static_cast<int>(h % 5);
        std::uint32_t walk = h;
        for (double t = 0; t < length - 0.05; t += beat) {
            walk = walk * 1664525u + 1013904223u;
            int move = static_cast<int>((walk >> 24) % 5) - 2;
            step = std::clamp(step + move, 3, 11);
            AddNote(out, rate, t, std::min(beat * 1.6, length - t), NoteFrequency(step), 0.6);
            if (static_cast<int>(t / beat + 0.5) % 4 == 0)
                AddNote(out, rate, t, std::min(beat * 3.5, length - t), NoteFrequency(step % 5) / 2, 0.35);
        }
    } else if (Contains(name, "transition") || Contains(name, "whoosh")) {
        // Noise through a gentle low-pass whose opening swells and falls: a soft whoosh.
        std::uint32_t noise = h | 1u;
        double low = 0, rising = Contains(name, "end") ? 0.35 : 0.65;
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / rate / length;
            noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
            double white = (noise / 4294967296.0) * 2 - 1;
            double envelope = t < rising ? std::sin(t / rising * 1.5707963) : std::cos((t - rising) / (1 - rising) * 1.5707963);
            double cutoff = 0.02 + 0.08 * envelope;
            low += cutoff * (white - low);
            out[i] = static_cast<float>(low * envelope * 2.2);
        }
    } else {
        // One to three notes: short and high for taps and pops, rising for rewards.
        int notes = 1 + static_cast<int>((h >> 4) % 3);
        if (seconds < 0.25) notes = 1;
        int step = 7 + static_cast<int>((h >> 8) % 6);
        double each = length / notes;
        for (int n = 0; n < notes; ++n) {
            AddNote(out, rate, n * each, length - n * each, NoteFrequency(step), 0.7);
            step += 1 + static_cast<int>((h >> (12 + 2 * n)) % 2);
        }
    }
    // Normalise to the kind's peak, so no clip is louder than intended.
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    float target = (Contains(name, "soundtrack") || Contains(name, "music") || seconds > 3) ? kMusicPeak : kEffectPeak;
    if (peak > 0)
        for (float& s : out) s *= target / peak;
    // Fade the last few milliseconds so the end never clicks.
    size_t fade = std::min(out.size(), static_cast<size_t>(rate / 200));
    for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
    return out;
}

}  // namespace desktop
