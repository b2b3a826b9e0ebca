/*
 * Plays a clip repeatedly from a routine that RunTest starts.
 */
#include "debug/devtools/AudioSourceTest.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentTypes.h"

static const bool registered = engine::ComponentTypes::Register<AudioSourceTest>("AudioSourceTest");

void AudioSourceTest::RunTest() { StartRoutine(PlayRepeatedly()); }

engine::Routine AudioSourceTest::PlayRepeatedly() {
    for (int i = 0; i < PLAYS; ++i) {
        // Skipped before the first play, so the plays start at about 0, 0.5, 1 and 1.5 seconds.
        if (i > 0) co_await engine::WaitSeconds{GAP_SECONDS};
        if (source) source->PlayOneShot(clip);
    }
}
