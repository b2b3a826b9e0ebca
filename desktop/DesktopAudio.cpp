/*
 * Mixes the game's voices into one float stereo stream for SDL_mixer. The control methods change
 * the voice table, and Hook, called on the audio thread, has Mix read and advance it; mutex_
 * guards the table between the two. StartVoice gets its sound from SamplesFor, which shares one
 * buffer among voices whose clips have the same name. Changes are heard from the next Mix call on,
 * whatever time the caller passed.
 */
#include "desktop/DesktopAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "desktop/SynthesizedClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Resources.h"
#include "platform/Log.h"

namespace desktop {

std::unique_ptr<DesktopAudio> DesktopAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        platform::Log::Warning(std::string("Desktop: no sound device (") + SDL_GetError() + "); the game runs silent");
        return nullptr;
    }
    // Float stereo at 44.1 kHz; SDL converts to whatever the device wants.
    if (Mix_OpenAudioDevice(44100, AUDIO_F32SYS, 2, 1024, nullptr, 0) != 0) {
        platform::Log::Warning(std::string("Desktop: no sound device (") + Mix_GetError() + "); the game runs silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // These values stand if the query fails. The rate matters most: made-up sounds are generated
    // at it, and the limit for kept sounds is counted in it.
    int rate = 44100, channels = 2;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    auto audio = std::make_unique<DesktopAudio>(rate);
    // Set only once the device is open, so a mixer built directly with a rate never closes SDL
    // audio in its destructor.
    audio->ownsDevice_ = true;
    // Comes last because the callback may run at once on the audio thread. It holds a plain
    // pointer, which stays good when the unique_ptr is moved to the caller.
    Mix_HookMusic(&DesktopAudio::Hook, audio.get());
    return audio;
}

DesktopAudio::~DesktopAudio() {
    if (!ownsDevice_) return;
    // Unhook before anything else goes: the callback would otherwise use this object while it is
    // being destroyed.
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const DesktopAudio::Samples> DesktopAudio::SamplesFor(const engine::AudioClip& clip) {
    if (auto it = clips_.find(clip.name()); it != clips_.end())
        if (auto held = it->second.lock()) return held;
    auto samples = std::make_shared<Samples>();
    bool loaded = false;
    if (!clip.file().empty()) {
        std::filesystem::path file = std::filesystem::path(engine::Resources::contentRoot()) / clip.file();
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) {
            if (Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str())) {
                // Chunks come in the device format we opened: interleaved float stereo.
                const auto* data = reinterpret_cast<const float*>(chunk->abuf);
                // alen counts bytes, and count covers both channels: one second at 44100 Hz is
                // 352800 bytes, so 88200 samples or 44100 frames.
                const std::size_t count = chunk->alen / sizeof(float);
                samples->channels = 2;
                samples->data.resize(count);
                for (std::size_t i = 0; i < count; ++i) samples->data[i] = ToSample16(data[i]);
                Mix_FreeChunk(chunk);
                loaded = true;
            } else {
                platform::Log::Warning("Desktop: the sound file " + file.string() + " does not play (" + Mix_GetError() +
                                       "); a made-up sound stands in");
            }
        }
    }
    if (!loaded) {
        samples->channels = 1;
        samples->data = SynthesizedClip::Make16(clip.name(), clip.length(), rate_);
    }
    std::shared_ptr<const Samples> made = samples;
    // This entry is weak and does not keep the sound alive; the local pointer does, so the sweep
    // below cannot drop the new entry.
    clips_[clip.name()] = made;
    // A strong reference keeps short sounds for good. At 44100 Hz the limit is 132300 frames,
    // inclusive; a longer sound lives only as long as its voices.
    if (static_cast<double>(made->frames()) <= kKeptSeconds * rate_) kept_[clip.name()] = made;
    // Forget the names whose sound has gone.
    std::erase_if(clips_, [](const auto& entry) { return entry.second.expired(); });
    return made;
}

std::size_t DesktopAudio::heldSampleBytes() {
    std::lock_guard lock(mutex_);
    std::size_t bytes = 0;
    for (const auto& [name, weak] : clips_)
        if (auto held = weak.lock()) bytes += held->data.size() * sizeof(std::int16_t);
    return bytes;
}

void DesktopAudio::StartVoice(const engine::AudioVoiceStart& start) {
    if (!start.clip) return;
    // Done before locking, so that decoding a file does not make the audio thread wait in Mix.
    auto samples = SamplesFor(*start.clip);
    std::lock_guard lock(mutex_);
    voices_[start.voice] = Voice{samples, 0, start.gain, start.pitch, start.loop, false};
}

void DesktopAudio::StopVoice(int voice, double) {
    std::lock_guard lock(mutex_);
    voices_.erase(voice);
}

void DesktopAudio::SetVoiceGain(int voice, float gain, double) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
}

void DesktopAudio::SetVoicePitch(int voice, float pitch, double) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = pitch;
}

void DesktopAudio::SetVoiceLoop(int voice, bool loop, double) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
}

void DesktopAudio::SetVoicePaused(int voice, bool paused, double) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void DesktopAudio::PauseAll(bool paused, double) {
    std::lock_guard lock(mutex_);
    // Kept apart from each voice's own flag, so voices paused one by one are still paused after a
    // general resume.
    pausedAll_ = paused;
}

int DesktopAudio::activeVoices() {
    std::lock_guard lock(mutex_);
    // Counts voices not yet stopped, including paused ones and those that ran out.
    return static_cast<int>(voices_.size());
}

void DesktopAudio::Mix(float* out, int frames) {
    // Silence first: voices are added on top, and the early return for a general pause must leave
    // a clean buffer.
    std::fill(out, out + 2 * frames, 0.0f);
    std::lock_guard lock(mutex_);
    if (pausedAll_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const Samples& s = *v.samples;
        const double length = static_cast<double>(s.frames());
        // A sound without frames ends here, before fmod could divide by zero or a sample be read.
        bool finished = length < 1;
        for (int f = 0; f < frames && !finished && !v.paused; ++f) {
            if (v.position >= length) {
                if (!v.loop) {
                    finished = true;
                    break;
                }
                // Keeps the overshoot so a loop does not drift: at length 100, position 100.5
                // becomes 0.5.
                v.position = std::fmod(v.position, length);
            }
            auto i = static_cast<size_t>(v.position);
            double frac = v.position - static_cast<double>(i);
            // The next frame to blend with. At the last frame a loop blends into frame 0, and a
            // single play repeats the last frame instead of reading past the end.
            size_t j = i + 1 < static_cast<size_t>(length) ? i + 1 : (v.loop ? 0 : i);
            for (int c = 0; c < 2; ++c) {
                const float a = s.At(i, c), b = s.At(j, c);
                // Linear blend: at position 2.25 with samples 0.4 and 0.8, the result is 0.4 + 0.4
                // * 0.25 = 0.5, times the gain.
                out[2 * f + c] += v.gain * static_cast<float>(a + (b - a) * frac);
            }
            // Pitch is the step in source frames, so 2 plays an octave up. A negative pitch holds
            // the position still, as it must not fall below 0 before the cast to an index.
            v.position += std::max(0.0f, v.pitch);
        }
        // A voice that ran out stays silent until the module stops it (the module owns timing).
        if (finished) v.paused = true;
        ++it;
    }
    // A gentle limiter: many voices at once never clip harshly.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::tanh(out[i]);
}

void DesktopAudio::Hook(void* self, unsigned char* stream, int bytes) {
    auto* audio = static_cast<DesktopAudio*>(self);
    // A stereo float frame is 8 bytes, so a buffer of 8192 bytes asks for 1024 frames.
    audio->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace desktop
