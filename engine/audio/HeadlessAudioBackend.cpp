/*
 * Records audio commands instead of playing them, so a caller can look up afterwards what was
 * asked for. Voice commands work on two members: voices_, the voices started and not yet stopped,
 * and events_, a log that grows with each command. Record() writes the fields common to all events
 * and hands back the new entry, so that the caller can add its own. EventsOf() and VoicesOf()
 * filter the two lists into copies.
 */
#include "engine/audio/HeadlessAudioBackend.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"

namespace engine {

HeadlessVoice* HeadlessAudioBackend::Find(int voice) {
    for (HeadlessVoice& v : voices_)
        if (v.voice == voice) return &v;
    return nullptr;
}

const HeadlessVoice* HeadlessAudioBackend::FindVoice(int voice) const {
    for (const HeadlessVoice& v : voices_)
        if (v.voice == voice) return &v;
    return nullptr;
}

// The returned reference points into events_, so it holds until the next Record() or
// ClearEvents(); callers fill it at once. The clip is looked up by id among the voices held now
// and stays empty for an id that is not held.
AudioEvent& HeadlessAudioBackend::Record(AudioEventKind kind, double time, int voice) {
    AudioEvent& event = events_.emplace_back();
    event.kind = kind;
    event.time = time;
    event.voice = voice;
    if (const HeadlessVoice* v = FindVoice(voice)) event.clip = v->clip;
    return event;
}

void HeadlessAudioBackend::StartVoice(const AudioVoiceStart& start) {
    HeadlessVoice& voice = voices_.emplace_back();
    voice.voice = start.voice;
    voice.clip = start.clip ? start.clip->name() : std::string();
    voice.gain = start.gain;
    voice.pitch = start.pitch;
    voice.loop = start.loop;
    voice.startTime = start.time;
    // The voice is already in voices_ here, so Record() can find its clip name.
    AudioEvent& event = Record(AudioEventKind::Start, start.time, start.voice);
    event.gain = start.gain;
    event.pitch = start.pitch;
    event.loop = start.loop;
}

void HeadlessAudioBackend::StopVoice(int voice, double time) {
    // Recorded before the erase, because Record() reads the clip name from the held voice.
    Record(AudioEventKind::Stop, time, voice);
    std::erase_if(voices_, [voice](const HeadlessVoice& v) { return v.voice == voice; });
}

void HeadlessAudioBackend::SetVoiceGain(int voice, float gain, double time) {
    // An id that is not held changes no voice, yet the call is still recorded, with an empty clip.
    if (HeadlessVoice* v = Find(voice)) v->gain = gain;
    Record(AudioEventKind::Gain, time, voice).gain = gain;
}

void HeadlessAudioBackend::SetVoicePitch(int voice, float pitch, double time) {
    if (HeadlessVoice* v = Find(voice)) v->pitch = pitch;
    Record(AudioEventKind::Pitch, time, voice).pitch = pitch;
}

void HeadlessAudioBackend::SetVoiceLoop(int voice, bool loop, double time) {
    if (HeadlessVoice* v = Find(voice)) v->loop = loop;
    Record(AudioEventKind::Loop, time, voice).loop = loop;
}

void HeadlessAudioBackend::SetVoicePaused(int voice, bool paused, double time) {
    if (HeadlessVoice* v = Find(voice)) v->paused = paused;
    Record(paused ? AudioEventKind::Pause : AudioEventKind::Resume, time, voice);
}

void HeadlessAudioBackend::PauseAll(bool paused, double time) {
    // The voices' own paused flags are left alone, so a voice paused by itself is still marked
    // paused after ResumeAll.
    pausedAll_ = paused;
    Record(paused ? AudioEventKind::PauseAll : AudioEventKind::ResumeAll, time, 0);
}

void HeadlessAudioBackend::OnMixerParameterChanged(const std::string& mixer, const std::string& parameter,
                                                   float decibels, double time) {
    AudioEvent& event = Record(AudioEventKind::Parameter, time, 0);
    event.mixer = mixer;
    event.parameter = parameter;
    event.decibels = decibels;
}

std::vector<AudioEvent> HeadlessAudioBackend::EventsOf(AudioEventKind kind, const std::string& clip) const {
    std::vector<AudioEvent> found;
    for (const AudioEvent& e : events_)
        if (e.kind == kind && (clip.empty() || e.clip == clip)) found.push_back(e);
    return found;
}

std::vector<HeadlessVoice> HeadlessAudioBackend::VoicesOf(const std::string& clip) const {
    std::vector<HeadlessVoice> found;
    for (const HeadlessVoice& v : voices_)
        if (v.clip == clip) found.push_back(v);
    return found;
}

}  // namespace engine
