#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/curve/AnimationCurve.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AudioClip;
class AudioMixerGroup;
class IAudioBackend;

/// How a positional sound fades with distance from the listener. Beyond maxDistance every mode
/// holds the value it has at maxDistance.
enum class AudioRolloffMode {
    /// Full up to minDistance, then minDistance / distance.
    Logarithmic,
    /// Full up to minDistance, falling in a straight line to silence at maxDistance.
    Linear,
    /// The custom curve, read at the distance in world units (not a fraction of maxDistance).
    Custom,
};

/// Plays clips on its object: one main clip (Play, PlayDelayed, loop) and any number of
/// overlapping one-shots. Playing lasts the clip's length ÷ pitch in unscaled time, paused while
/// the application is; a non-looping clip stops by itself. State moves in the animate stage.
/// A voice's gain = output group chain × volume (× one-shot scale) × lerp(1, roll-off(distance
/// to the listener), spatialBlend) × AudioListener::volume(); 0 when muted. Disabling the source
/// stops it; enabling it with playOnAwake and a clip plays the clip.
class AudioSource : public Behaviour {
public:
    /// The main clip.
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    /// Another clip stops the main clip if it is playing (one-shots go on).
    void SetClip(std::shared_ptr<AudioClip> clip);
    /// Whether the main clip repeats until stopped; changing it applies to a playing clip too.
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    /// Whether enabling the source plays its clip.
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
    /// Linear volume 0..1.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    /// Playback rate 0..3 (1 = the clip's speed; 0 holds the sound where it is).
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    /// A muted source goes on playing at gain 0.
    bool mute() const { return mute_; }
    void SetMute(bool mute) { mute_ = mute; }
    /// 0 = flat (distance ignored), 1 = fully positional.
    float spatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend);
    /// World distance up to which a positional sound is at full volume (Logarithmic, Linear).
    float minDistance() const { return minDistance_; }
    void SetMinDistance(float distance);
    /// World distance beyond which the roll-off stops changing.
    float maxDistance() const { return maxDistance_; }
    void SetMaxDistance(float distance);
    AudioRolloffMode rolloffMode() const { return rolloffMode_; }
    void SetRolloffMode(AudioRolloffMode mode) { rolloffMode_ = mode; }
    /// Gain 0..1 by world distance; a curve without keys means no fading.
    const AnimationCurve& customRolloff() const { return customRolloff_; }
    /// Sets the curve and switches the mode to Custom.
    void SetCustomRolloff(AnimationCurve curve);
    /// Mixer group the source plays into; none plays straight to the listener.
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return output_; }
    void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { output_ = std::move(group); }

    /// Plays the main clip from its start (restarting it if it plays). Needs a clip and an
    /// enabled source on an active object; otherwise logged and skipped.
    void Play();
    /// Plays the main clip after `delay` seconds of unscaled time; isPlaying is true meanwhile.
    void PlayDelayed(float delay);
    /// Plays `clip` once beside whatever plays, at volume × `volumeScale`; never loops.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    /// Stops the main clip (or cancels its scheduled start) and every one-shot.
    void Stop();
    /// Holds every voice where it is (a scheduled start waits too).
    void Pause();
    /// Resumes what Pause held.
    void UnPause();
    /// Whether the main clip (also while its start is scheduled) or a one-shot plays, not paused.
    bool isPlaying() const;
    /// Seconds into the main clip (wrapped when looping); 0 when it is not playing or not started.
    float time() const;

    /// The gain a voice of this source gets now (one-shot scale 1).
    float gain() const;
    /// The roll-off factor 0..1 at a world distance from the listener, by the current mode.
    float RolloffAt(float distance) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioModule;
    struct Voice {
        int id = 0;
        std::shared_ptr<AudioClip> clip;
        float volumeScale = 1;
        bool oneShot = false;
        bool started = false;  // false while a delayed start waits
        bool paused = false;
        double startTime = 0;
        double pausedAt = 0;
        double integratedUntil = 0;
        double position = 0;  // seconds into the clip
        float sentGain = 0;
        float sentPitch = 1;
        bool sentLoop = false;
    };

    bool CanPlay(const char* operation) const;
    bool Looping(const Voice& voice) const { return !voice.oneShot && loop_; }
    float VoiceGain(const Voice& voice) const;
    void StartVoice(Voice& voice, double time);
    /// Moves a voice up to `until`; false when it ended (the back end is told).
    bool AdvanceVoice(Voice& voice, double until);
    void StopVoice(Voice& voice, double time);
    /// Called by the audio module each frame: moves every voice, then sends changed gains.
    void Advance(double until);
    void Present(double now);
    void StopAll();

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float volume_ = 1;
    float pitch_ = 1;
    bool mute_ = false;
    float spatialBlend_ = 0;
    float minDistance_ = 1;
    float maxDistance_ = 500;
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
    AnimationCurve customRolloff_;
    std::shared_ptr<AudioMixerGroup> output_;
    std::optional<Voice> main_;
    std::vector<Voice> oneShots_;
};

}  // namespace engine
