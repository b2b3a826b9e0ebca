#pragma once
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

private:
    struct Samples {
        std::vector<float> stereo;  // interleaved at the device rate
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
    std::map<std::string, std::shared_ptr<const Samples>> clips_;
};

}  // namespace desktop
