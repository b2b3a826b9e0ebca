/*
 * Carries one sound from loading to removal. Load sets up the audio source and keeps the stop
 * callback; PlayLoaded or PlayLoadedDelayed then starts the clip, a beat routine if a bpm is given
 * and, unless the sound loops, a countdown to the callback at the clip's end. BPMStop waits for
 * that beat routine and FadeStop runs its own; both finish in Stop, after which stopped_ turns
 * further plays and stops away.
 */
#include "foundation/sound/SoundObject.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "foundation/common/DestroySelf.h"
#include "foundation/sound/SoundItem.h"

namespace {
// Must equal SoundManager::NO_BPM, the default bpm of its Play calls, or a sound played without a
// beat would start the beat routine.
constexpr float kNoBeat = -1.0f;
}

engine::Template SoundObject::MakeTemplate() {
    engine::Template sound;
    sound.name = "SoundObject";
    sound.build = [](engine::Transform* parent) {
        engine::GameObject* object = engine::GameObject::Create("SoundObject", parent);
        object->AddComponent<engine::AudioSource>()->SetPlayOnAwake(false);
        object->AddComponent<SoundObject>();
        object->AddComponent<DestroySelf>();
        return object;
    };
    return sound;
}

void SoundObject::Awake() {
    // A template without its parts still gives a working sound object.
    auto* audio = GetComponent<engine::AudioSource>();
    if (!audio) {
        audio = gameObject()->AddComponent<engine::AudioSource>();
        audio->SetPlayOnAwake(false);
    }
    source = audio;
    auto* remover = GetComponent<DestroySelf>();
    if (!remover) remover = gameObject()->AddComponent<DestroySelf>();
    destroy = remover;
}

// The unnamed bpm is not used here; PlayLoaded takes it. Without a source nothing is kept, not
// even the stop callback.
void SoundObject::Load(SoundItem& item, bool loop, float, bool mono, std::function<void()> stopCallback) {
    engine::AudioSource* audio = source.get();
    if (!audio) return;
    audio->SetSpatialBlend(mono ? 1.0f : 0.0f);
    audio->SetClip(item.GetClip());
    onStop = std::move(stopCallback);
    if (loop) audio->SetLoop(true);
}

void SoundObject::PlayLoaded(float bpm) { PlayLoadedDelayed(0, bpm); }

void SoundObject::PlayLoadedDelayed(float delay, float bpm) {
    engine::AudioSource* audio = source.get();
    if (!audio || stopped_) return;
    // Cleared before the beat starts: a flag left by an earlier BPMStop would end the sound at the
    // routine's first check.
    stopBpm = false;
    if (bpm != kNoBeat) StartBeat(bpm);
    // Cancels the countdown of an earlier play, which would otherwise run out during this one.
    if (DestroySelf* remover = destroy.get()) remover->StopAllRoutines();
    if (audio->clip()) {
        if (delay > 0)
            audio->PlayDelayed(delay);
        else
            audio->Play();
    }
    if (looping()) return;
    // A delay of 0.5 s and a 2 s clip give a wait of 2.5 s; without a clip the wait is 0 whatever
    // the delay.
    if (DestroySelf* remover = destroy.get()) {
        engine::Ref<SoundObject> self(this);
        // Read onStop when the clip ends: a beat stop may have replaced it meanwhile.
        float wait = audio->clip() ? std::max(0.0f, delay) + clipLength() : 0.0f;
        remover->Init(wait, [self] {
            if (self && self->onStop) self->onStop();
        });
    }
}

void SoundObject::Play(SoundItem& item, bool loop, float bpm, bool mono, std::function<void()> stopCallback) {
    Load(item, loop, bpm, mono, std::move(stopCallback));
    PlayLoaded(bpm);
}

float SoundObject::pitch() const { return source ? source->pitch() : 1.0f; }
void SoundObject::SetPitch(float value) {
    if (source) source->SetPitch(value);
}
float SoundObject::volume() const { return source ? source->volume() : 0.0f; }
void SoundObject::SetVolume(float value) {
    if (source) source->SetVolume(value);
}

void SoundObject::Stop() {
    if (stopped_) return;
    stopped_ = true;
    // The object goes at the end of the frame; nothing of it may sound or call back before then.
    StopAllRoutines();
    if (DestroySelf* remover = destroy.get()) remover->StopAllRoutines();
    if (source) source->Stop();
    engine::Destroy(gameObject());
}

void SoundObject::FadeStop(float time, engine::AnimationCurve curve, std::function<void()> onEnd) {
    if (stopped_) return;
    if (time <= 0) {
        if (onEnd) onEnd();
        Stop();
        return;
    }
    StartRoutine(FadeRoutine(time, std::move(curve), std::move(onEnd)));
}

// BeatRoutine reads the flag only on its ticks: at 120 bpm, a request 3 s in takes effect at about
// 4 s. If the clip ends before that, the new callback runs then instead.
void SoundObject::BPMStop(std::function<void()> stopCallback) {
    onStop = std::move(stopCallback);
    stopBpm = true;
}

void SoundObject::StartBeat(float bpm) { StartRoutine(BeatRoutine(bpm)); }

engine::Routine SoundObject::BeatRoutine(float bpm) {
    // The beat is bpm / 60 seconds long (120 bpm ticks every 2 s), as the game's music units are
    // tuned to; not the musical 60 / bpm.
    const float beat = bpm / 60.0f;
    while (true) {
        if (stopBpm) {
            std::function<void()> callback = onStop;
            if (callback) callback();
            Stop();
            co_return;
        }
        co_await engine::WaitSeconds{beat};
    }
}

engine::Routine SoundObject::FadeRoutine(float time, engine::AnimationCurve curve, std::function<void()> onEnd) {
    const float startVolume = volume();
    float elapsed = 0;
    while (elapsed < time) {
        // The curve gives the share already faded: from a volume of 0.8, a value of 0.25 sets 0.6.
        SetVolume(startVolume * (1.0f - engine::Mathf::Clamp01(curve.Evaluate(elapsed / time))));
        elapsed += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // The loop ends without evaluating the curve at 1, so full silence is set here.
    SetVolume(0);
    if (onEnd) onEnd();
    Stop();
}

bool SoundObject::looping() const { return source && source->loop(); }

float SoundObject::clipLength() const { return source && source->clip() ? source->clip()->length() : 0.0f; }
