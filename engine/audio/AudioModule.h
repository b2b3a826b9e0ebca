#pragma once
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class AudioListener;
class AudioSource;
class Engine;
class HeadlessAudioBackend;
class IAudioBackend;

/// Runs the engine's sound: keeps the audio clock (unscaled seconds, standing still while the
/// application is paused), moves every enabled audio source in the animate stage, and hands
/// the voices to the back end (headless unless another is set). Everything on the main thread.
class AudioModule : public EngineModule {
public:
    AudioModule();
    ~AudioModule() override;
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    /// Replaces the back end (a device one in the desktop runner). Set it before anything plays:
    /// voices already playing are stopped first.
    void SetBackend(std::unique_ptr<IAudioBackend> backend);
    /// The back end voices are handed to.
    IAudioBackend& backend() { return *backend_; }
    /// The back end when it is the headless one (tests read its record), else nullptr.
    HeadlessAudioBackend* headless() const;

    /// The audio clock in seconds: the current frame's time, less the time spent paused.
    double time() const;
    /// Whether the application is paused (every voice held).
    bool paused() const { return paused_; }
    /// Master volume 0..1 (AudioListener::volume).
    float masterVolume() const { return masterVolume_; }
    void SetMasterVolume(float volume);
    /// The listener positional sounds are measured from: the first enabled one; nullptr when none.
    AudioListener* listener() const;

    /// Sources and listeners join while enabled (they call these from OnEnable and OnDisable).
    void Add(AudioSource* source);
    void Remove(AudioSource* source);
    void Add(AudioListener* listener);
    void Remove(AudioListener* listener);
    /// A fresh voice id.
    int NextVoiceId() { return nextVoice_++; }
    /// Mixers report parameter changes here so the back end sees them.
    void OnMixerParameterChanged(const std::string& mixer, const std::string& parameter, float decibels);

    /// Advances the clock by the unscaled frame time, moves the sources, sends changed gains.
    void OnAnimate(float deltaTime, float unscaledDeltaTime) override;

private:
    void SetPaused(bool paused);

    Engine* engine_;
    Event<bool>::Token pauseToken_ = 0;
    std::unique_ptr<IAudioBackend> backend_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    double clock_ = 0;
    long long advancedFrame_ = 0;  // frame whose time clock_ already includes
    bool paused_ = false;
    float masterVolume_ = 1;
    int nextVoice_ = 1;
};

}  // namespace engine
