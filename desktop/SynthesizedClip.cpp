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

// Adds a note to the samples [first, first + count) of a clip, held in `out`.
void AddNote(float* out, std::size_t first, std::size_t count, int rate, double start, double length, double frequency,
             double level) {
    const auto noteFirst = static_cast<std::size_t>(std::max(0.0, start * rate));
    const auto noteCount = static_cast<std::size_t>(length * rate);
    const double attack = 0.008, release = 0.02;
    const std::size_t from = std::max(noteFirst, first), to = std::min(noteFirst + noteCount, first + count);
    for (std::size_t at = from; at < to; ++at) {
        const std::size_t i = at - noteFirst;
        double t = static_cast<double>(i) / rate;
        double envelope = std::min(1.0, t / attack) * std::exp(-3.5 * t / length) * std::min(1.0, (length - t) / release);
        out[at - first] += static_cast<float>(level * envelope * Tone(kTau * frequency * t));
    }
}

struct Note {
    double start, length, frequency, level;
};

bool IsMusic(const std::string& name, float seconds) {
    return Contains(name, "soundtrack") || Contains(name, "music") || seconds > 3;
}

// Two-beat notes at a slow walk, wandering the scale by small steps, with a soft low note on each bar.
std::vector<Note> MusicNotes(std::uint32_t h, double length) {
    std::vector<Note> notes;
    double beat = 0.42 + (h % 5) * 0.03;
    int step = 5 + static_cast<int>(h % 5);
    std::uint32_t walk = h;
    for (double t = 0; t < length - 0.05; t += beat) {
        walk = walk * 1664525u + 1013904223u;
        int move = static_cast<int>((walk >> 24) % 5) - 2;
        step = std::clamp(step + move, 3, 11);
        notes.push_back({t, std::min(beat * 1.6, length - t), NoteFrequency(step), 0.6});
        if (static_cast<int>(t / beat + 0.5) % 4 == 0)
            notes.push_back({t, std::min(beat * 3.5, length - t), NoteFrequency(step % 5) / 2, 0.35});
    }
    return notes;
}

void AddNotes(float* out, std::size_t first, std::size_t count, int rate, const std::vector<Note>& notes) {
    for (const Note& note : notes) AddNote(out, first, count, rate, note.start, note.length, note.frequency, note.level);
}

// The last few milliseconds fade so the end never clicks: the factor of sample `at` of `total`.
float EndFade(std::size_t at, std::size_t total, int rate) {
    const std::size_t fade = std::min(total, static_cast<std::size_t>(rate / 200));
    const std::size_t fromEnd = total - 1 - at;
    return fromEnd < fade ? static_cast<float>(fromEnd) / fade : 1.0f;
}

}  // namespace

std::vector<float> SynthesizedClip::Make(const std::string& name, float seconds, int rate) {
    std::vector<float> out(static_cast<size_t>(std::max(0.0f, seconds) * rate), 0.0f);
    if (out.empty()) return out;
    std::uint32_t h = Hash(name);
    const double length = seconds;
    if (IsMusic(name, seconds)) {
        AddNotes(out.data(), 0, out.size(), rate, MusicNotes(h, length));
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
            AddNote(out.data(), 0, out.size(), rate, n * each, length - n * each, NoteFrequency(step), 0.7);
            step += 1 + static_cast<int>((h >> (12 + 2 * n)) % 2);
        }
    }
    // Normalise to the kind's peak, so no clip is louder than intended.
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    float target = IsMusic(name, seconds) ? kMusicPeak : kEffectPeak;
    if (peak > 0)
        for (float& s : out) s *= target / peak;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] *= EndFade(i, out.size(), rate);
    return out;
}

std::vector<std::int16_t> SynthesizedClip::Make16(const std::string& name, float seconds, int rate) {
    if (!IsMusic(name, seconds)) {
        std::vector<float> made = Make(name, seconds, rate);
        std::vector<std::int16_t> out(made.size());
        std::transform(made.begin(), made.end(), out.begin(), ToSample16);
        return out;
    }
    // Music is long: made a second at a time, once for its peak and once for its samples, so the
    // whole clip is never held in floats.
    const std::size_t total = static_cast<std::size_t>(std::max(0.0f, seconds) * rate);
    std::vector<std::int16_t> out(total);
    if (total == 0) return out;
    const std::vector<Note> notes = MusicNotes(Hash(name), seconds);
    const std::size_t chunk = static_cast<std::size_t>(std::max(1, rate));
    std::vector<float> part(chunk);
    auto eachPart = [&](const auto& use) {
        for (std::size_t first = 0; first < total; first += chunk) {
            const std::size_t count = std::min(chunk, total - first);
            std::fill(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(count), 0.0f);
            AddNotes(part.data(), first, count, rate, notes);
            use(first, count);
        }
    };
    float peak = 0;
    eachPart([&](std::size_t, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) peak = std::max(peak, std::fabs(part[i]));
    });
    eachPart([&](std::size_t first, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            float sample = part[i];
            if (peak > 0) sample *= kMusicPeak / peak;
            out[first + i] = ToSample16(sample * EndFade(first + i, total, rate));
        }
    });
    return out;
}

}  // namespace desktop
