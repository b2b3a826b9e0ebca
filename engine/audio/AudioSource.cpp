/*
 * Tracks each playing sound as a voice with its own position, and tells the back end about starts,
 * stops and changes. Play calls create voices, the module's per-frame Advance moves them and drops
 * those that ended, and Present then sends gain, pitch or loop values that differ from the last
 * ones sent. Positions are computed here from the audio clock, clip length and pitch, not read
 * back from the back end. A delayed voice stays unknown to the back end until its start time is
 * reached.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "platform/Log.h"

namespace engine {
namespace {

constexpr float kMaxPitch = 3.0f;
// Changes smaller than this are not worth a back-end call.
constexpr float kGainEpsilon = 1e-6f;

AudioModule& Audio() { return Engine::Current().Module<AudioModule>(); }

// True means the caller must keep its old value. The check comes before clamping because
// std::clamp lets NaN through: its comparisons with NaN are all false.
bool Refuse(float value, const char* what, const AudioSource& source) {
    if (!std::isnan(value)) return false;
    platform::Log::Error("AudioSource on \"" + source.name() + "\": " + what +
                         " must be a number; the value stays as it was");
    return true;
}

}  // namespace

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Also cancels a scheduled start: StopVoice does nothing for a voice that has not started, and
    // the reset discards it.
    if (main_) {
        StopVoice(*main_, Audio().time());
        main_.reset();
    }
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    if (!Refuse(volume, "the volume", *this)) volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    if (!Refuse(pitch, "the pitch", *this)) pitch_ = std::clamp(pitch, 0.0f, kMaxPitch);
}

void AudioSource::SetSpatialBlend(float blend) {
    if (!Refuse(blend, "the spatial blend", *this)) spatialBlend_ = std::clamp(blend, 0.0f, 1.0f);
}

void AudioSource::SetMinDistance(float distance) {
    if (!Refuse(distance, "the minimum distance", *this)) minDistance_ = std::max(0.0f, distance);
}

// May end up below minDistance_; RolloffAt then uses the minimum as the far end too.
void AudioSource::SetMaxDistance(float distance) {
    if (!Refuse(distance, "the maximum distance", *this)) maxDistance_ = std::max(0.0f, distance);
}

void AudioSource::SetCustomRolloff(AnimationCurve curve) {
    customRolloff_ = std::move(curve);
    rolloffMode_ = AudioRolloffMode::Custom;
}

bool AudioSource::CanPlay(const char* operation) const {
    if (isActiveAndEnabled()) return true;
    platform::Log::Warning("AudioSource on \"" + name() + "\": cannot " + operation +
                           " while the source is disabled or its object inactive; enable it first");
    return false;
}

void AudioSource::Play() { PlayDelayed(0); }

void AudioSource::PlayDelayed(float delay) {
    if (!CanPlay("play")) return;
    if (!clip_) {
        platform::Log::Warning("AudioSource on \"" + name() + "\": there is no clip to play; set one first");
        return;
    }
    if (std::isnan(delay)) {
        platform::Log::Error("AudioSource on \"" + name() + "\": the delay must be a number of seconds; playing at once");
        delay = 0;
    }
    double now = Audio().time();
    if (main_) StopVoice(*main_, now);
    // Assigned rather than emplaced: clang 14 cannot default-construct a nested struct with member
    // initialisers inside optional::emplace.
    main_ = Voice{};
    Voice& voice = *main_;
    voice.id = Audio().NextVoiceId();
    voice.clip = clip_;
    // A scheduled voice keeps started false until AdvanceVoice reaches startTime, so a delay of
    // 0.5 at clock 10 begins at 10.5. Zero and negative delays start at once.
    if (delay > 0) {
        voice.startTime = now + delay;
    } else {
        StartVoice(voice, now);
    }
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!CanPlay("play a one-shot")) return;
    if (!clip) {
        platform::Log::Error("AudioSource on \"" + name() + "\": PlayOneShot was given no clip; nothing plays");
        return;
    }
    if (std::isnan(volumeScale)) {
        platform::Log::Error("AudioSource on \"" + name() + "\": the one-shot volume scale must be a number; nothing plays");
        return;
    }
    // The reference holds only until oneShots_ next grows, so the voice is filled and started
    // before anything else is added. The scale has no upper limit, so a one-shot can exceed the
    // source's volume.
    Voice& voice = oneShots_.emplace_back();
    voice.id = Audio().NextVoiceId();
    voice.clip = std::move(clip);
    voice.oneShot = true;
    voice.volumeScale = std::max(0.0f, volumeScale);
    StartVoice(voice, Audio().time());
}

void AudioSource::Stop() {
    if (!main_ && oneShots_.empty()) return;
    StopAll();
}

// Looks the module up with FindModule so the voices are still cleared when there is none; the time
// of 0 is then unused, as StopVoice skips the back end as well.
void AudioSource::StopAll() {
    auto* audio = Engine::Current().FindModule<AudioModule>();
    double now = audio ? audio->time() : 0;
    if (main_) StopVoice(*main_, now);
    for (Voice& v : oneShots_) StopVoice(v, now);
    main_.reset();
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (!main_ && oneShots_.empty()) return;
    double now = Audio().time();
    // Bring every voice to now first, so a sound that has ended by now is not held.
    if (main_ && !main_->paused && !AdvanceVoice(*main_, now)) main_.reset();
    std::erase_if(oneShots_, [&](Voice& v) { return !v.paused && !AdvanceVoice(v, now); });
    auto hold = [&](Voice& v) {
        if (v.paused) return;
        v.paused = true;
        v.pausedAt = now;
        // A voice waiting for its start has no back-end counterpart, so for it pausedAt alone
        // records the hold.
        if (v.started) Audio().backend().SetVoicePaused(v.id, true, now);
    };
    if (main_) hold(*main_);
    for (Voice& v : oneShots_) hold(v);
}

void AudioSource::UnPause() {
    if (!main_ && oneShots_.empty()) return;
    double now = Audio().time();
    auto resume = [&](Voice& v) {
        if (!v.paused) return;
        v.paused = false;
        if (v.started) {
            // Restarting integration from now keeps the held time out of the position. A waiting
            // voice has its start moved by the same span instead: due at 12, paused at 10 and
            // resumed at 15, it starts at 17.
            v.integratedUntil = now;
            Audio().backend().SetVoicePaused(v.id, false, now);
        } else {
            v.startTime += now - v.pausedAt;
        }
    };
    if (main_) resume(*main_);
    for (Voice& v : oneShots_) resume(v);
}

bool AudioSource::isPlaying() const {
    if (main_ && !main_->paused) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [](const Voice& v) { return !v.paused; });
}

float AudioSource::time() const {
    if (!main_ || !main_->started) return 0;
    // This is the position at the last advance, so it moves in frame steps.
    return static_cast<float>(main_->position);
}

// With distances 1 and 5, a listener 4 away gets 1 / 4 = 0.25 in Logarithmic mode and (5 - 4) / (5
// - 1) = 0.25 in Linear. When both distances are equal, d cannot exceed nearest, so the Linear
// division by zero is never reached.
float AudioSource::RolloffAt(float distance) const {
    float nearest = minDistance_;
    float farthest = std::max(maxDistance_, nearest);
    float d = std::clamp(std::isnan(distance) ? 0.0f : distance, 0.0f, farthest);
    switch (rolloffMode_) {
        case AudioRolloffMode::Logarithmic:
            return d <= nearest ? 1.0f : nearest / d;
        case AudioRolloffMode::Linear:
            return d <= nearest ? 1.0f : (farthest - d) / (farthest - nearest);
        case AudioRolloffMode::Custom:
            if (customRolloff_.length() == 0) return 1.0f;
            return std::clamp(customRolloff_.Evaluate(d), 0.0f, 1.0f);
    }
    return 1.0f;
}

float AudioSource::gain() const {
    Voice probe;
    return VoiceGain(probe);
}

// For volume 0.5, scale 1, blend 0.5 and a roll-off of 0.25, the blend factor is 0.625 and the
// gain 0.3125, before group and master volume. With no enabled listener, distance is ignored.
float AudioSource::VoiceGain(const Voice& voice) const {
    if (mute_) return 0;
    float gain = volume_ * voice.volumeScale;
    if (output_) gain *= output_->gain();
    auto* audio = Engine::Current().FindModule<AudioModule>();
    if (spatialBlend_ > 0 && audio) {
        if (AudioListener* ears = audio->listener()) {
            Vec3 offset = transform()->position() - ears->transform()->position();
            float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
            gain *= Mathf::LerpUnclamped(1.0f, RolloffAt(distance), spatialBlend_);
        }
    }
    return gain * (audio ? audio->masterVolume() : 1.0f);
}

// The sent values are recorded here so that Present sends only later differences. For a delayed
// voice, time is its scheduled moment, which may lie before the current clock.
void AudioSource::StartVoice(Voice& voice, double time) {
    voice.started = true;
    voice.position = 0;
    voice.integratedUntil = time;
    voice.sentGain = VoiceGain(voice);
    voice.sentPitch = pitch_;
    voice.sentLoop = Looping(voice);
    AudioVoiceStart start;
    start.voice = voice.id;
    start.clip = voice.clip;
    start.gain = voice.sentGain;
    start.pitch = voice.sentPitch;
    start.loop = voice.sentLoop;
    start.time = time;
    Audio().backend().StartVoice(start);
}

void AudioSource::StopVoice(Voice& voice, double time) {
    if (!voice.started) return;
    voice.started = false;
    if (auto* audio = Engine::Current().FindModule<AudioModule>()) audio->backend().StopVoice(voice.id, time);
}

// On false the caller must discard the voice: started is already cleared, so another call would
// play it again from the beginning.
bool AudioSource::AdvanceVoice(Voice& voice, double until) {
    if (voice.paused) return true;
    if (!voice.started) {
        if (until < voice.startTime) return true;
        // Starting at the scheduled time rather than at until lets the code below count the part
        // of the frame already played.
        StartVoice(voice, voice.startTime);
    }
    double elapsed = until - voice.integratedUntil;
    if (elapsed <= 0) return true;
    double length = voice.clip->length();
    double rate = pitch_;
    if (!Looping(voice)) {
        double remaining = std::max(0.0, length - voice.position);
        // The end is placed inside the step: with 0.01 s of clip left at pitch 2 and a step of
        // 0.02 s, the stop is stamped 0.005 s in. At pitch 0 a voice with clip left never ends.
        if (remaining <= elapsed * rate) {
            double end = voice.integratedUntil + (rate > 0 ? remaining / rate : 0.0);
            StopVoice(voice, end);
            return false;
        }
    }
    voice.position += elapsed * rate;
    // Wraps by the remainder, so 3.1 s into a 2 s clip becomes 1.1 even after several loops in one
    // step. The length check avoids fmod by zero, which gives NaN.
    if (Looping(voice)) voice.position = length > 0 ? std::fmod(voice.position, length) : 0.0;
    voice.integratedUntil = until;
    return true;
}

void AudioSource::Advance(double until) {
    if (main_ && !AdvanceVoice(*main_, until)) main_.reset();
    std::erase_if(oneShots_, [until, this](Voice& v) { return !AdvanceVoice(v, until); });
}

void AudioSource::Present(double now) {
    auto present = [&](Voice& v) {
        if (!v.started) return;
        IAudioBackend& backend = Audio().backend();
        float gain = VoiceGain(v);
        // sentGain changes only on sending, so slow fades add up until they pass the threshold
        // instead of being lost.
        if (std::fabs(gain - v.sentGain) > kGainEpsilon) {
            v.sentGain = gain;
            backend.SetVoiceGain(v.id, gain, now);
        }
        if (pitch_ != v.sentPitch) {
            v.sentPitch = pitch_;
            backend.SetVoicePitch(v.id, pitch_, now);
        }
        if (Looping(v) != v.sentLoop) {
            v.sentLoop = Looping(v);
            backend.SetVoiceLoop(v.id, v.sentLoop, now);
        }
    };
    if (main_) present(*main_);
    for (Voice& v : oneShots_) present(v);
}

void AudioSource::OnEnable() {
    Audio().Add(this);
    // Checking clip_ first keeps a source without a clip from logging Play's warning whenever it
    // is enabled.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    StopAll();
    if (auto* audio = Engine::Current().FindModule<AudioModule>()) audio->Remove(this);
}

}  // namespace engine
