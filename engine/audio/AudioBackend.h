#pragma once
#include <memory>
#include <string>

namespace engine {

class AudioClip;

/// What a back end is told when a voice starts.
struct AudioVoiceStart {
    /// Id of the voice, unique per audio module; later calls name it.
    int voice = 0;
    std::shared_ptr<const AudioClip> clip;
    /// Linear gain 0.. (mixer chain, source volume, roll-off and master volume already applied).
    float gain = 1;
    /// Playback rate; 1 is the clip's own speed.
    float pitch = 1;
    bool loop = false;
    /// Audio-clock second at which the voice starts sounding; a scheduled start may lie a little
    /// before the call, which comes in the frame that reaches it.
    double time = 0;
};

/// Presents the voices the audio module plays. The module owns all timing (starts, delays,
/// ends after length ÷ pitch, pauses); a back end only makes them heard, or records them.
/// Every call carries the audio-clock second at which the change takes effect. Calls come on
/// the main thread, in the order the module makes the changes.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    /// The audio clock has reached `time` seconds (it stands still while the application is paused).
    virtual void Advance(double time) = 0;
    /// Starts a voice from the beginning of its clip.
    virtual void StartVoice(const AudioVoiceStart& start) = 0;
    /// Ends a voice for good; also sent when a non-looping voice played to its end.
    virtual void StopVoice(int voice, double time) = 0;
    /// New linear gain of a playing voice.
    virtual void SetVoiceGain(int voice, float gain, double time) = 0;
    /// New playback rate of a playing voice.
    virtual void SetVoicePitch(int voice, float pitch, double time) = 0;
    /// Whether a playing voice repeats at the end of its clip.
    virtual void SetVoiceLoop(int voice, bool loop, double time) = 0;
    /// Holds or resumes one voice where it is.
    virtual void SetVoicePaused(int voice, bool paused, double time) = 0;
    /// Holds or resumes every voice (the application lost or regained focus).
    virtual void PauseAll(bool paused, double time) = 0;
    /// An exposed mixer parameter was set; the gains that follow from it come as SetVoiceGain.
    virtual void OnMixerParameterChanged(const std::string& mixer, const std::string& parameter, float decibels,
                                         double time) {}
};

}  // namespace engine
