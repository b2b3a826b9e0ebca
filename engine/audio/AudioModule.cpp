/*
 * Keeps one audio clock and moves the registered sources along it. A pause event freezes the clock
 * and holds the back end's voices; each animate stage adds the frame's unscaled time, advances the
 * back end, then lets every source move its voices and send what changed. Calls made earlier in a
 * frame must agree with that later step, so the clock is stored together with the frame it already
 * includes.
 */
#include "engine/audio/AudioModule.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "platform/Log.h"

namespace engine {

AudioModule::AudioModule()
    : engine_(&Engine::Current()), backend_(std::make_unique<HeadlessAudioBackend>()) {
    // The clock starts at the engine's time, so records read like the frame times tests step.
    clock_ = engine_->time().unscaledTime;
    // unscaledTime already covers the current frame, so marking it as counted keeps its delta from
    // being added twice.
    advancedFrame_ = engine_->time().frameCount;
    pauseToken_ = engine_->applicationPaused.Add([this](bool paused) { SetPaused(paused); });
}

AudioModule::~AudioModule() { engine_->applicationPaused.Remove(pauseToken_); }

void AudioModule::SetBackend(std::unique_ptr<IAudioBackend> backend) {
    if (!backend) {
        platform::Log::Error("AudioModule: SetBackend needs a back end; the current one stays");
        return;
    }
    // Stops go out while backend_ is still the old one, which knows these voice ids. The new one
    // is then brought to the same clock and pause state.
    for (auto& source : sources_)
        if (source) source->StopAll();
    backend_ = std::move(backend);
    backend_->Advance(clock_);
    if (paused_) backend_->PauseAll(true, clock_);
}

HeadlessAudioBackend* AudioModule::headless() const { return dynamic_cast<HeadlessAudioBackend*>(backend_.get()); }

// Gives the same answer before and after OnAnimate within a frame: with clock_ at 10.0 and a delta
// of 0.02, both read 10.02.
double AudioModule::time() const {
    if (paused_) return clock_;
    const TimeState& t = engine_->time();
    return advancedFrame_ == t.frameCount ? clock_ : clock_ + t.unscaledDeltaTime;
}

void AudioModule::SetMasterVolume(float volume) {
    if (std::isnan(volume)) {
        platform::Log::Error("AudioListener: the volume must be a number from 0 to 1; it stays as it was");
        return;
    }
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

AudioListener* AudioModule::listener() const {
    for (const auto& l : listeners_)
        if (l && l->isActiveAndEnabled()) return l.get();
    return nullptr;
}

void AudioModule::Add(AudioSource* source) {
    if (!source) return;
    for (const auto& s : sources_)
        if (s.get() == source) return;
    sources_.emplace_back(source);
}

void AudioModule::Remove(AudioSource* source) {
    std::erase_if(sources_, [source](const Ref<AudioSource>& s) { return !s || s.get() == source; });
}

void AudioModule::Add(AudioListener* listener) {
    if (!listener) return;
    for (const auto& l : listeners_)
        if (l.get() == listener) return;
    listeners_.emplace_back(listener);
}

void AudioModule::Remove(AudioListener* listener) {
    std::erase_if(listeners_, [listener](const Ref<AudioListener>& l) { return !l || l.get() == listener; });
}

void AudioModule::OnMixerParameterChanged(const std::string& mixer, const std::string& parameter, float decibels) {
    backend_->OnMixerParameterChanged(mixer, parameter, decibels, time());
}

void AudioModule::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Must run before paused_ flips, because time() depends on it. Pausing thus counts the current
    // frame's delta, while resuming leaves it out, and marking the frame stops OnAnimate from
    // adding it later.
    clock_ = time();
    advancedFrame_ = engine_->time().frameCount;
    paused_ = paused;
    backend_->PauseAll(paused, clock_);
}

void AudioModule::OnAnimate(float, float unscaledDeltaTime) {
    long long frame = engine_->time().frameCount;
    if (!paused_ && advancedFrame_ != frame) clock_ += unscaledDeltaTime;
    advancedFrame_ = frame;
    backend_->Advance(clock_);
    // Sources may join or leave while others are moved; index so additions are seen next frame.
    size_t count = sources_.size();
    for (size_t i = 0; i < count && i < sources_.size(); ++i) {
        AudioSource* source = sources_[i].get();
        if (!source) continue;
        // Present still runs while paused, so volume or mute changes reach held voices.
        if (!paused_) source->Advance(clock_);
        source->Present(clock_);
    }
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });
}

}  // namespace engine
