/*
 * Checks conversations from the bottom up: emoticon lookup, one speaker's face and bubble, a
 * master that runs several speakers through timed stages, and the validation of dialog data. The
 * fixture loads a small emoticon set and starts its manager before a test makes speakers, because
 * items and bubbles find their sprites through static lookups. Speakers are then driven by stepped
 * time, and tests watch the face track, the bubble's scale and timer, and the callbacks.
 */
#include <string>
#include <vector>

#include "creatures/dialog/DialogBubble.h"
#include "creatures/dialog/DialogCatalogue.h"
#include "creatures/dialog/DialogController.h"
#include "creatures/dialog/DialogMaster.h"
#include "creatures/dialog/EmoticonManager.h"
#include "creatures/dialog/EmoticonManagerData.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/support/CreatureFixture.h"

namespace {

class DialogTest : public CreatureFixture {
protected:
    // One eighth is exact in binary floating point, so steps add up without rounding: 8 steps are
    // exactly 1 s.
    static constexpr float kStep = 0.125f;
    DialogTest() {
        // The key "happy" appears twice to exercise the duplicate rule, "wave" exists only as a
        // clip, and there is a single bubble so that a higher index has to fall back.
        emoticons = EmoticonManagerData::FromJson(
            R"({"entries": [{"Key": "happy", "Value": "pics/happy"}, {"Key": "happy", "Value": "pics/other"},
                            {"Key": "sad", "Value": "pics/sad"}],
                "animClips": [{"Key": "wave", "Value": {"name": "wave", "length": 0.5}}],
                "bubbles": ["pics/bubble"]})",
            "test/emoticons.json");
        // The data is assigned before the frame is stepped, so the manager has it when its first
        // frame runs.
        engine::GameObject::Create("Emoticons")->AddComponent<EmoticonManager>()->data = emoticons;
        StepFrames(1);
    }
    // Instance is static and would otherwise outlast the test that created its manager.
    ~DialogTest() override {
        EmoticonManager::Instance.reset();
    }
    // Builds a creature with a child bubble made of two renderers, then wires the dialog
    // controller to it. Init comes last because the face and body references and the bubble must
    // be in place by then.
    DialogController* MakeSpeaker(const std::string& name) {
        engine::GameObject* object = MakeSkeletonObject(name, "animals/cat");
        engine::GameObject* bubbleObject = engine::GameObject::Create(name + " bubble", object->transform());
        engine::GameObject* shape = engine::GameObject::Create("shape", bubbleObject->transform());
        engine::GameObject* picture = engine::GameObject::Create("picture", bubbleObject->transform());
        auto* bubble = bubbleObject->AddComponent<DialogBubble>();
        bubble->bubbleImage = shape->AddComponent<engine::SpriteRenderer>();
        bubble->image = picture->AddComponent<engine::SpriteRenderer>();
        // Called by hand, because the two renderers are assigned only after AddComponent has
        // returned.
        bubble->Awake();
        auto* dialog = object->AddComponent<DialogController>();
        // The three emotions share one talk clip, so a test can tell talking from silence but not
        // one emotion from another.
        dialog->faceTalkNeutralRefs = dialog->faceTalkPositiveRefs = dialog->faceTalkNegativeRefs = {{"face/talk", 1}};
        dialog->bodyIdleRightRefs = {{"idle/bodyRightIdle01", 1}};
        dialog->bodyIdleLeftRefs = {{"idle/bodyLeftIdle01", 1}};
        dialog->bubble = bubble;
        dialog->Init();
        return dialog;
    }
    // Reads track 2, which carries the face. An empty animation used to clear the track counts as
    // no face, just like a missing entry, and both give "".
    static std::string Face(DialogController* d) {
        auto entry = d->gameObject()->GetComponent<engine::SkeletonAnimation>()->state()->GetCurrent(2);
        return entry && !entry->isEmptyAnimation() ? entry->animationName() : "";
    }
    std::shared_ptr<EmoticonManagerData> emoticons;
};

TEST_F(DialogTest, EmoticonLookupsUseTheFirstEntryAndFallBackToBubbleZero) {
    EXPECT_EQ(EmoticonManagerData::GetSprite("happy")->name, "pics/happy");
    // "wave" is listed among the clips, not the sprites, so the sprite lookup gives null while the
    // clip lookup succeeds.
    EXPECT_EQ(EmoticonManagerData::GetSprite("wave"), nullptr);
    EXPECT_TRUE(EmoticonManagerData::AnimClipExists("wave"));
    EXPECT_EQ(EmoticonManagerData::GetBubble(1)->name, "pics/bubble");
    // The duplicate keeps its slot: happy is 0, the second happy 1 and sad 2. Dropping the
    // duplicate would shift the indices after it.
    EXPECT_EQ(EmoticonManagerData::GetIndexOf("sad"), 2);
    EXPECT_TRUE(log.HasContaining("test/emoticons.json: the key \"happy\" is listed twice"));
    EmoticonItem item("sad");
    EXPECT_EQ(item.Sprite()->name, "pics/sad");
    EXPECT_EQ(EmoticonItem("nothing").Sprite(), nullptr);

    EmoticonManager* second = engine::GameObject::Create("Later")->AddComponent<EmoticonManager>();
    // The reference turns false once its object is destroyed, which a raw pointer could not show.
    engine::Ref<EmoticonManager> secondRef(second);
    StepFrames(2);
    EXPECT_FALSE(secondRef);
    EXPECT_TRUE(EmoticonManager::Instance);
}

// Starting to talk while listening drops the pending listen callback: after 1.5 s, longer than
// both one-second durations, only "talk" has been reported.
TEST_F(DialogTest, TalkReplacesListenWithoutItsCallbackAndShowsTheBubble) {
    DialogController* cat = MakeSpeaker("cat");
    std::vector<std::string> done;
    cat->ListenFor(Direction::Left, 1, [&] { done.push_back("listen"); });
    EXPECT_TRUE(cat->IsPlaying);
    DialogItem line("hi", Emotion::Positive, EmoticonItem("happy"), DialogState::Talk);
    cat->TalkFor(line, Direction::Right, 1, [&] { done.push_back("talk"); });
    EXPECT_EQ(Face(cat), "face/talk");
    EXPECT_EQ(cat->GetBubble()->image->sprite()->name, "pics/happy");
    StepSeconds(1.5, kStep);
    EXPECT_EQ(done, std::vector<std::string>{"talk"});
    EXPECT_FALSE(cat->IsPlaying);
    EXPECT_EQ(Face(cat), "");

    // Emotion::Empty plays no face clip although the state is Talk, yet the bubble still opens.
    // The null callback shows that a caller may pass none.
    DialogItem quiet("hm", Emotion::Empty, EmoticonItem("sad"), DialogState::Talk);
    cat->ParticipateInDialog(quiet, Direction::Left, 1, nullptr);
    EXPECT_EQ(Face(cat), "");
    EXPECT_TRUE(cat->GetBubble()->isShowing);
}

TEST_F(DialogTest, EndingDuringABubbleShrinksItButItsTimerStillRunsOut) {
    DialogController* cat = MakeSpeaker("cat");
    DialogBubble* bubble = cat->GetBubble();
    int done = 0;
    cat->ShowBubble(EmoticonItem("happy"), 1, [&] { ++done; }, 5);
    EXPECT_EQ(bubble->bubbleImage->sprite()->name, "pics/bubble");
    StepSeconds(0.5, kStep);
    EXPECT_FLOAT_EQ(bubble->transform()->localScale().x, 1);
    int ended = 0;
    // End reports back at once, before another frame, but the bubble still counts as showing
    // because the timer begun by ShowBubble keeps running.
    cat->End(true, [&] { ++ended; });
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(cat->IsBubbleShowing);
    StepFrames(1, kStep);
    EXPECT_LT(bubble->timer, 1);
    const float halfway = bubble->transform()->localScale().x;
    // Showing again in mid-shrink starts the timer at the current scale, so growth resumes from
    // the size reached. A bubble shrunk to 0.5 would restart with its timer at 0.5 instead of
    // jumping to 0 or 1.
    bubble->Show(nullptr, 0);
    EXPECT_FLOAT_EQ(bubble->timer, halfway);
    // The time since ShowBubble is now 0.5 + 0.125 + 0.75 = 1.375 s, past its duration of 1 s. Its
    // callback has run exactly once despite the early End.
    StepSeconds(0.75, kStep);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(cat->IsBubbleShowing);
}

TEST_F(DialogTest, TheMasterPlaysEveryStageAndRefusesTheWrongNumberOfSpeakers) {
    DialogController* cat = MakeSpeaker("cat");
    DialogController* fox = MakeSpeaker("fox");
    Dialog dialog;
    for (int s = 0; s < 3; ++s) {
        DialogStage stage;
        stage.duration = 1;
        // Roles swap with each stage: cat talks in stages 0 and 2, fox in stage 1.
        stage.items = {DialogItem("a", Emotion::Neutral, EmoticonItem("happy"), s % 2 ? DialogState::Listen : DialogState::Talk),
                       DialogItem("b", Emotion::Neutral, EmoticonItem("sad"), s % 2 ? DialogState::Talk : DialogState::Listen)};
        dialog.stages.push_back(stage);
    }
    DialogMaster* master = engine::GameObject::Create("Master")->AddComponent<DialogMaster>();
    // One speaker for a dialog of two is refused before anything starts, so cat must not be left
    // playing.
    EXPECT_FALSE(master->PlayDialog(dialog, {cat}));
    EXPECT_TRUE(log.Has("Wrong amount of fluffins for dialog"));
    EXPECT_FALSE(cat->IsPlaying);
    ASSERT_TRUE(master->PlayDialog(dialog, {cat, fox}));
    EXPECT_EQ(Face(cat), "face/talk");
    EXPECT_EQ(Face(fox), "");
    // The waits end at 1.25, 2.25 and 3.25 s, a quarter second past each change of stage, so no
    // check falls on a boundary.
    StepSeconds(1.25, kStep);
    EXPECT_EQ(Face(fox), "face/talk");
    StepSeconds(1.0, kStep);
    EXPECT_EQ(Face(cat), "face/talk");
    StepSeconds(1.0, kStep);
    EXPECT_FALSE(cat->IsPlaying);
    EXPECT_FALSE(fox->IsPlaying);
}

// "solo" breaks the minimum of two speakers. "uneven" takes its participant count from its first
// stage, and its second stage has one item too few as well as an emoticon that the fixture's data
// lacks. Stages are numbered from 0 in the messages, so "stage 1" is the second one.
TEST_F(DialogTest, DialogsWithTooFewSpeakersOrUnknownEmoticonsAreErrorsNamingFileAndKey) {
    auto dialogs = DialogCatalogue::FromJson(
        R"({"entries": [
             {"Key": "solo", "Value": {"stages": [{"duration": 1, "items": [{"emotion": "Neutral", "state": "Talk", "emoticon": "happy"}]}]}},
             {"Key": "uneven", "Value": {"stages": [
                {"duration": 1, "items": [{"emotion": "Neutral", "state": "Talk", "emoticon": "happy"}, {"emotion": "Neutral", "state": "Listen"}]},
                {"duration": 1, "items": [{"emotion": "Positive", "state": "Talk", "emoticon": "nope"}]}]}}]})",
        "test/dialogs.json");
    // Bad rows are logged but do not stop the load, so the catalogue is still returned.
    ASSERT_TRUE(dialogs);
    EXPECT_TRUE(log.HasContaining("test/dialogs.json: \"solo\" has 1 participant(s); a dialog needs two or more"));
    EXPECT_TRUE(log.HasContaining("test/dialogs.json: \"uneven\" stage 1 has 1 items for 2 participants"));
    EXPECT_TRUE(log.HasContaining("test/dialogs.json: \"uneven\" stage 1 names the emoticon \"nope\""));
}

TEST_F(DialogTest, TheGamesEmoticonsAndDialogsLoadCleanly) {
    EmoticonManagerData::ResetForTests();
    // Emoticons have to load before the dialogs, because loading dialogs checks the emoticon names
    // against them.
    auto game = EmoticonManagerData::Load(EmoticonManagerData::DEFAULT_PATH);
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->loadErrors().empty());
    EXPECT_GE(game->bubbles.size(), 2u);
    auto dialogs = DialogCatalogue::Load(DialogCatalogue::DEFAULT_PATH);
    ASSERT_TRUE(dialogs);
    EXPECT_TRUE(dialogs->loadErrors().empty()) << log.Dump();
    EXPECT_GE(dialogs->entries().size(), 3u);
}

}  // namespace
