/*
 * Gives the audio source its intro clip and plays it at start, or logs an error when no source is
 * set.
 */
#include "foundation/sound/IntroSoundController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "platform/Log.h"

void IntroSoundController::Start() {
    engine::AudioSource* player = audioPlayer.get();
    if (!player) {
        platform::Log::Error("IntroSoundController on \"" + name() + "\" has no audio source to play the intro");
        return;
    }
    player->SetClip(intro);
    player->Play();
}
