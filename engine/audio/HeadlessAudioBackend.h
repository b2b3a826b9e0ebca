#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// Kinds of change the headless back end records.
enum class AudioEventKind { Start, Stop, Gain, Pitch, Loop, Pause, Resume, PauseAll, ResumeAll, Parameter };

/// One recorded change. Voice events fill `voice` and `clip`; Start fills gain, pitch and loop;
/// Gain, Pitch and Loop fill their own field; Parameter fills mixer, parameter and decibels.
struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Start;
    /// Audio-clock second at which the change takes effect.
    double time = 0;
    int voice = 0;
    std::string clip;
    float gain = 0;
    float pitch = 1;
    bool loop = false;
    std::string mixer;
    std::string parameter;
    float decibels = 0;
};

/// A voice the headless back end holds as playing.
struct HeadlessVoice {
    int voice = 0;
    std::string clip;
    float gain = 0;
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    /// Audio-clock second it started.
    double startTime = 0;
};

/// The back end of tests and CI: plays nothing, records every change with its time and keeps
/// the voices it was told are playing. No threads; it moves only when the module advances it.
class HeadlessAudioBackend : public IAudioBackend {
public:
    void Advance(double time) override { time_ = time; }
    void StartVoice(const AudioVoiceStart& start) override;
    void StopVoice(int voice, double time) override;
    void SetVoiceGain(int voice, float gain, double time) override;
    void SetVoicePitch(int voice, float pitch, double time) override;
    void SetVoiceLoop(int voice, bool loop, double time) override;
    void SetVoicePaused(int voice, bool paused, double time) override;
    void PauseAll(bool paused, double time) override;
    void OnMixerParameterChanged(const std::string& mixer, const std::string& parameter, float decibels,
                                 double time) override;

    /// Every change so far, in the order the module made them.
    const std::vector<AudioEvent>& events() const { return events_; }
    /// The recorded changes of one kind (of one clip, when `clip` is given), in order.
    std::vector<AudioEvent> EventsOf(AudioEventKind kind, const std::string& clip = {}) const;
    /// Forgets the recorded changes; the playing voices stay.
    void ClearEvents() { events_.clear(); }
    /// Voices started and not yet stopped, in the order they started.
    const std::vector<HeadlessVoice>& voices() const { return voices_; }
    /// The playing voice with this id, or nullptr.
    const HeadlessVoice* FindVoice(int voice) const;
    /// Playing voices of one clip, in the order they started.
    std::vector<HeadlessVoice> VoicesOf(const std::string& clip) const;
    /// The audio clock as last advanced.
    double time() const { return time_; }
    /// Whether everything is held by an application pause.
    bool pausedAll() const { return pausedAll_; }

private:
    HeadlessVoice* Find(int voice);
    AudioEvent& Record(AudioEventKind kind, double time, int voice);

    double time_ = 0;
    bool pausedAll_ = false;
    std::vector<AudioEvent> events_;
    std::vector<HeadlessVoice> voices_;
};

}  // namespace engine
