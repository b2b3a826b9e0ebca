/*
 * Checks the story units that play, stop and bend sounds, with a running sound manager and time
 * stepped by hand. Graphs report through Marks() as they complete, and values from a unit's output
 * port are caught in Probed(). The tests also follow the story's own list of sounds in
 * runner.services, which a sound leaves when it is stopped. An engine::Ref to a sound turns false
 * once the sound is gone, and this is how the tests see that it really ended.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "story/units/sound/PlaySoundUntilStoryTimeUnit.h"
#include "tests/support/SoundFixture.h"
#include "tests/story/units/StoryGraphRunner.h"

using namespace engine;
using storytest::Bound;
using storytest::Marks;
using storytest::Probed;

namespace {

class StorySoundUnitsTest : public SoundFixture {
protected:
    StorySoundUnitsTest() { StartManager(); }
    // Runs the unit on "purr" with the given settings and returns the graph, which then waits for
    // "start" and "stop". With no settings the json is null, and assigning by key turns it into an
    // object.
    std::shared_ptr<FlowGraph> PlayUntil(nlohmann::json values) {
        values["Sound"] = "purr";
        return runner.Run("PlaySoundUntilStoryTimeUnit", values, {}, "", true);
    }
    storytest::StoryGraphRunner runner;
};

}  // namespace

TEST_F(StorySoundUnitsTest, APitchGlideWithTheDefaultsRisesOneSemitoneInOneSecond) {
    SoundItem item("purr");
    engine::Ref<SoundObject> sound(SoundManager::Play(&item, true));
    runner.Run("ChangePitchStoryTimeUnit", {}, {{"Sound Object", "SoundObject", FlowValue(sound.get())}});
    // The default start of 0 is counted in semitones, and 0 semitones is a pitch factor of
    // 2^(0/12) = 1. The default target of 1 gives 2^(1/12) = 1.05946.
    EXPECT_NEAR(sound->pitch(), 1, 1e-4f);
    StepFor(0.5f);
    // Half way along 3t² - 2t³ is half the glide.
    EXPECT_NEAR(sound->pitch(), (1 + 1.05946f) / 2, 1e-3f);
    // The extra step carries the clock past one second, so the end does not hang on rounding in
    // the summed steps.
    StepFor(0.5f + kStep);
    EXPECT_NEAR(sound->pitch(), 1.05946f, 1e-4f);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"reached", "done"}));
}

TEST_F(StorySoundUnitsTest, StoppingASoundPlayedUntilStop) {
    struct Case {
        const char* stopType;
        int bpm;
        // Counted from the stop event; 0 means the sound is gone by the next frame.
        float secondsToStop;
    };
    // A fade of the default -1 s stops at once; a beat stop waits for the next tick (bpm / 60
    // seconds, 2 s at 120); without a beat it stops at once instead of never.
    for (Case c :
         {Case{"Instant", -1, 0}, Case{"FadeOut", -1, 0}, Case{"BPMStop", 120, 1.5f}, Case{"BPMStop", -1, 0}}) {
        Marks().clear();
        auto graph = PlayUntil({{"Stop Type", c.stopType}, {"BPM", c.bpm}});
        graph->TriggerCustomEvent("start");
        auto* unit = runner.Unit<PlaySoundUntilStoryTimeUnit>();
        // Taken before the stop, so that the sound's end can be seen afterwards through this
        // reference.
        engine::Ref<SoundObject> sound = unit->playedSound;
        ASSERT_TRUE(sound) << c.stopType;
        EXPECT_EQ(runner.services->storySounds().size(), 1u);
        // The stop comes 0.5 s into the sound, so at 120 the tick at 2 s is 1.5 s away.
        StepFor(0.5f);
        graph->TriggerCustomEvent("stop");
        // This holds at once even for the beat stop, whose sound plays on until its tick.
        EXPECT_TRUE(runner.services->storySounds().empty()) << "stopping takes it out of the story's sounds";
        if (c.secondsToStop > 0) {
            // Goes to one step before the tick, where the sound must still be playing, and then
            // two steps across it.
            StepFor(c.secondsToStop - kStep);
            EXPECT_TRUE(Marks().empty()) << c.stopType;
            EXPECT_TRUE(sound) << c.stopType;
            Steps(2);
        }
        StepFrames(1);
        EXPECT_EQ(Marks(), (std::vector<std::string>{"done"})) << c.stopType << " " << c.bpm;
        EXPECT_FALSE(sound) << c.stopType << " " << c.bpm;
    }
}

TEST_F(StorySoundUnitsTest, AStopBeforeStartEndsThatFlowAndStartThenPlaysNothing) {
    auto graph = PlayUntil({});
    graph->TriggerCustomEvent("stop");
    EXPECT_TRUE(Marks().empty());
    graph->TriggerCustomEvent("start");
    // Start is what completes the graph here; the earlier stop left no mark.
    EXPECT_EQ(Marks(), (std::vector<std::string>{"done"}));
    EXPECT_FALSE(runner.Unit<PlaySoundUntilStoryTimeUnit>()->playedSound);
}

TEST_F(StorySoundUnitsTest, AMissingClipIsLoggedAndStopGoesOnAtOnce) {
    // PlayUntil would overwrite the sound name with "purr", so the graph is run directly.
    auto graph = runner.Run("PlaySoundUntilStoryTimeUnit", {{"Sound", "nothing"}}, {}, "", true);
    graph->TriggerCustomEvent("start");
    EXPECT_TRUE(log.HasContaining("nothing is missing the sound clip!"));
    graph->TriggerCustomEvent("stop");
    EXPECT_EQ(Marks(), (std::vector<std::string>{"done"}));
}

TEST_F(StorySoundUnitsTest, ASoundObjectLeftAtItsLocationStaysThereAndIsAStorySound) {
    GameObject* speaker = GameObject::Create("Speaker");
    speaker->transform()->SetPosition({3, 0, 0});
    // The last argument names the output port whose value goes to Probed(). Follow Transform is
    // left at its default of false.
    runner.Run("PlaySoundObjectStoryTimeUnit", {{"Sound", "purr"}},
               {{"Location", "Transform", FlowValue(speaker->transform())}}, "Sound Object");
    ASSERT_EQ(Probed().size(), 1u);
    auto* sound = Probed()[0].AsObjectOf<SoundObject>();
    ASSERT_NE(sound, nullptr);
    // Moving the speaker after the start tells a copied position from a followed one.
    speaker->transform()->SetPosition({9, 0, 0});
    EXPECT_EQ(sound->transform()->position(), (Vec3{3, 0, 0}));
    ASSERT_EQ(runner.services->storySounds().size(), 1u);
    engine::Ref<SoundObject> kept(sound);
    runner.services->EndStoryTime({});
    // The sound's end is checked after a frame has passed, not straight after EndStoryTime.
    StepFrames(1);
    EXPECT_FALSE(kept) << "the story's end stops its sounds";
}

TEST_F(StorySoundUnitsTest, APlayOnceWaitsForTheEndOfItsSound) {
    runner.Run("PlaySoundOnce", {{"Sound", "chirp"}});
    StepFor(0.25f);
    EXPECT_TRUE(Marks().empty());
    // The sound's end must fall between 0.25 s and 0.75 s after the start.
    StepFor(0.5f);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"done"}));
    Marks().clear();
    runner.Run("PlaySoundOnce", {{"Sound", "nothing"}});
    EXPECT_EQ(Marks(), (std::vector<std::string>{"done"})) << "nothing to play: at once";
}
