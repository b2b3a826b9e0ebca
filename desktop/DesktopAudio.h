#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace desktop {

/// Makes the audio module's voices heard through SDL2_mixer. Voices are mixed here (SDL_mixer
/// opens the device, decodes clip files and feeds our mix through its music hook), so pitch, gain
/// and loops follow the module exactly. A clip's file (below the content folder) is played when
/// it exists; otherwise the clip gets a soft synthesized sound of its length.
class DesktopAudio final : public engine::IAudioBackend {
public:
    /// Opens the sound device; nullptr (with one log line) when there is none, so the caller keeps
    /// the silent headless back end.
    static std::unique_ptr<DesktopAudio> Open();
    /// A mixer at `rate` frames a second with no device (tests call Mix themselves).
    explicit DesktopAudio(int rate) : rate_(rate) {}
    ~DesktopAudio() override;
    DesktopAudio(const DesktopAudio&) = delete;
    DesktopAudio& operator=(const DesktopAudio&) = delete;

    void Advance(double time) override {}
    void StartVoice(const engine::AudioVoiceStart& start) override;
    void StopVoice(int voice, double time) override;
    void SetVoiceGain(int voice, float gain, double time) override;
    void SetVoicePitch(int voice, float pitch, double time) override;
    void SetVoiceLoop(int voice, bool loop, double time) override;
    void SetVoicePaused(int voice, bool paused, double time) override;
    void PauseAll(bool paused, double time) override;

    /// Voices sounding now (tests).
    int activeVoices();
    /// Mixes `frames` stereo frames into `out` (what the device callback does); for tests.
    void Mix(float* out, int frames);
    int rate() const { return rate_; }
    /// Bytes of clip sound held now (tests).
    std::size_t heldSampleBytes();
    /// Sounds at most this long stay made after their voice ends.
    static constexpr double kKeptSeconds = 3;

private:
    /// A clip's sound at the device rate, as 16-bit samples: mono for a made-up sound, stereo
    /// (interleaved) for a file.
    struct Samples {
        std::vector<std::int16_t> data;
        int channels = 1;
        std::size_t frames() const { return data.size() / static_cast<std::size_t>(channels); }
        float At(std::size_t frame, int channel) const {
            return data[frame * static_cast<std::size_t>(channels) + (channels == 2 ? channel : 0)] * (1.0f / 32767.0f);
        }
    };
    struct Voice {
        std::shared_ptr<const Samples> samples;
        double position = 0;  // in frames
        float gain = 1;
        float pitch = 1;
        bool loop = false;
        bool paused = false;
    };
    std::shared_ptr<const Samples> SamplesFor(const engine::AudioClip& clip);
    static void Hook(void* self, unsigned char* stream, int bytes);

    int rate_;
    bool ownsDevice_ = false;
    std::mutex mutex_;
    std::map<int, Voice> voices_;
    bool pausedAll_ = false;
    /// Every clip's sound while a voice plays it; short ones stay for the next play, long ones
    /// (music) go with their last voice and are made again when played again.
    std::map<std::string, std::weak_ptr<const Samples>> clips_;
    std::map<std::string, std::shared_ptr<const Samples>> kept_;
};

}  // namespace desktop
