/*
 * Checks the helpers around the skeleton: weighted clip lists, the controller that combines skins
 * and single attachments, and the wrapper that remembers settings per track. Skin tests judge the
 * result by the picture shown in a slot and by the names the controller keeps. Some of the checked
 * behaviour looks odd but is kept on purpose, so a failure there means that a deliberate rule was
 * changed. Logged messages are part of what is checked, because bad names are reported there and
 * do not stop the caller.
 */
#include <map>
#include <string>
#include <vector>

#include "creatures/animation/SkinController.h"
#include "creatures/animation/SpineAnimationsController.h"
#include "creatures/animation/WeightedAnimList.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "tests/support/CreatureFixture.h"

namespace {

class SkinAndWrapperTest : public CreatureFixture {
protected:
    SkinAndWrapperTest() { MakeCatalogue({"cat", "fox"}); }
    engine::SkeletonAnimation* Skeleton(const std::string& skin = "animals/cat") {
        return MakeSkeletonObject("creature", skin)->GetComponent<engine::SkeletonAnimation>();
    }
    // An empty slot has no attachment, so the null is turned into a blank path before the
    // comparison.
    static std::string Shown(engine::SkeletonAnimation* s, const std::string& slot) {
        const engine::Attachment* a = s->skeleton()->FindSlot(slot)->attachment();
        return a ? a->path : "";
    }
};

// Counts the picks of every index for each whole-number draw of r in [0, total).
std::vector<int> PickCounts(const std::vector<int>& weights, engine::ScriptedRandom& random) {
    // The total starts at 1 because r = 0 is a draw of its own on top of the weights. For weights
    // 3 and 1 it is 5, and r runs from 0 to 4.
    int total = 1;
    // A weight below 1 counts as 1, so an entry cannot be shut out by giving it zero.
    for (int w : weights) total += std::max(w, 1);
    WeightedAnimList list;
    for (std::size_t i = 0; i < weights.size(); ++i) list.Add({"anim" + std::to_string(i), 0}, weights[i]);
    std::vector<int> counts(weights.size(), 0);
    for (int r = 0; r < total; ++r) {
        // One scripted number is queued for each pick, so every possible draw is used exactly once
        // and the counts are exact, not statistical.
        random.PushInt(r);
        std::string name = list.Anim(-1).referenceAnimation;
        ++counts[static_cast<std::size_t>(std::stoi(name.substr(4)))];
    }
    return counts;
}

TEST_F(SkinAndWrapperTest, WeightedPicksGiveTheFirstEntryOneExtraChanceOnPurpose) {
    // Copied on purpose: the walk starts at 0 and stops at the first running sum >= r.
    EXPECT_EQ(PickCounts({3, 1}, *random), (std::vector<int>{4, 1}));
    EXPECT_EQ(PickCounts({1, 1, 1}, *random), (std::vector<int>{2, 1, 1}));
    // Both weights become 1, so the total is 3: draws 0 and 1 stop at the first entry, draw 2 at
    // the second.
    EXPECT_EQ(PickCounts({0, 0}, *random), (std::vector<int>{2, 1}));
    EXPECT_EQ(PickCounts({5}, *random), (std::vector<int>{6}));
}

TEST_F(SkinAndWrapperTest, SoundListsRememberTheirChoiceAndEmptyListsPlayNothing) {
    WeightedAnimSoundList sounds;
    EXPECT_EQ(sounds.GetCurrentSound(), nullptr);
    sounds.Add({"a", 0}, 1, {SoundItem("snore")});
    sounds.Add({"b", 0}, 1, {});
    // Asking for a specific entry also stores it as the current choice, which GetCurrentSound then
    // reads. Its answer therefore depends on the last pick.
    EXPECT_EQ(sounds.SpecificAnim(0).referenceAnimation, "a");
    ASSERT_NE(sounds.GetCurrentSound(), nullptr);
    EXPECT_EQ(sounds.GetCurrentSound()->name, "snore");
    sounds.SpecificAnim(1);
    // The second entry has no sounds, so the result is null and the snore of the earlier choice is
    // not kept.
    EXPECT_EQ(sounds.GetCurrentSound(), nullptr);
    WeightedAnimList empty;
    EXPECT_EQ(empty.Anim(-1).referenceAnimation, "");
    // An index outside the list is logged and gives a blank entry, so callers get a value back
    // even from an empty list.
    EXPECT_EQ(empty.Anim(3).referenceAnimation, "");
    EXPECT_TRUE(log.HasContaining("no animation at index 3 of a list of 0"));
    // Chaining from an empty list gives an empty list, although the argument holds two entries.
    WeightedAnimList chained = empty.Chain(sounds);
    EXPECT_EQ(chained.Count(), 0);
}

TEST_F(SkinAndWrapperTest, SkinsCombineAndASwapToOneOfSeveralActiveSkinsDoesNothingOnPurpose) {
    auto* skeleton = Skeleton("animals/cat");
    SkinController<engine::SkeletonAnimation> skins(skeleton);
    EXPECT_EQ(skins.currentActiveSkinName, (std::vector<std::string>{"animals/cat"}));
    skins.AddActiveSkin("egg basket");
    EXPECT_EQ(Shown(skeleton, "prop"), "basket");
    EXPECT_EQ(Shown(skeleton, "body"), "cat/adult/body");
    // The earlier AddActiveSkin may have logged a load, so the log is emptied to make the check
    // below speak only for the swap.
    log.Clear();
    // Copied on purpose: the skin is one of the active ones, so the swap is skipped entirely.
    skins.SwapActiveSkin("egg basket");
    EXPECT_EQ(skins.currentActiveSkinName.size(), 2u);
    EXPECT_FALSE(log.HasContaining("Loading"));
    // A skin that is not active yet replaces the whole set: the cat goes and the basket goes with
    // it.
    skins.SwapActiveSkin("animals/fox");
    EXPECT_EQ(skins.currentActiveSkinName, (std::vector<std::string>{"animals/fox"}));
    EXPECT_EQ(Shown(skeleton, "body"), "fox/adult/body");
    EXPECT_EQ(Shown(skeleton, "prop"), "");
    skins.AddActiveSkin("no such skin");
    EXPECT_TRUE(log.Has("Loading no such skin skin"));
    // An unknown skin is logged and left out, so the list of active names still describes what is
    // shown.
    EXPECT_EQ(skins.currentActiveSkinName.size(), 1u);
}

TEST_F(SkinAndWrapperTest, AttachmentOverridesLandInTheFirstSlotOnPurposeAndSurviveNewSkins) {
    auto* skeleton = Skeleton("animals/cat");
    SkinController<engine::SkeletonAnimation> skins(skeleton);
    const AttachmentData carrot{"food", "anySlotName", "Carrot"};
    skins.ActivateSlotSkin(carrot);
    skins.ActivateSlotSkin(carrot);
    // Activating the same attachment twice stores it once and logs the repeat, so a single
    // deactivation is enough to remove it.
    EXPECT_EQ(log.Count("attachment already active!"), 1);
    EXPECT_EQ(skins.activeAttachments.size(), 1u);
    // Copied on purpose: the slot name only has to be non-empty; the picture goes to the
    // skin's first entry ("food" in the food slot).
    EXPECT_EQ(Shown(skeleton, "food"), "food/Carrot");
    // Adding a skin builds a new combined one, and the active attachments have to be put back onto
    // it; otherwise the carrot would vanish here.
    skins.AddActiveSkin("egg basket");
    EXPECT_EQ(Shown(skeleton, "food"), "food/Carrot");
    EXPECT_EQ(Shown(skeleton, "prop"), "basket");

    auto before = skins.currentActiveSkin;
    skins.DeactivateSlotSkin({"food", "x", "Apple"});
    // Removing something that is not active must not rebuild the skin, so the very same object is
    // expected.
    EXPECT_EQ(skins.currentActiveSkin, before);
    skins.DeactivateSlotSkin(carrot);
    EXPECT_EQ(Shown(skeleton, "food"), "");
    skins.ActivateSlotSkin({"no skin", "slot", "thing"});
    EXPECT_TRUE(log.HasContaining("names the skin \"no skin\""));
    EXPECT_EQ(Shown(skeleton, "body"), "cat/adult/body");
}

TEST_F(SkinAndWrapperTest, TracksKeepTheirEntryTimeScaleAndMix) {
    auto* skeleton = Skeleton();
    SpineAnimationsController wrapper(skeleton);
    EXPECT_TRUE(wrapper.tracks.empty());
    auto entry = wrapper.SetAnimation("idle/bodyFrontIdle01", 4, true);
    ASSERT_TRUE(entry);
    ASSERT_EQ(wrapper.tracks.count(4), 1u);
    EXPECT_EQ(wrapper.tracks[4].track, entry);
    wrapper.GetTrackByIndex(4).setTimeScale(0.5f);
    EXPECT_FLOAT_EQ(entry->timeScale, 0.5f);
    wrapper.GetTrackByIndex(4).pause();
    EXPECT_FLOAT_EQ(entry->timeScale, 0);
    // continueT brings back the scale set before the pause. The next clip on track 4 starts with
    // 0.5 as well, because the scale belongs to the track and not to one entry.
    wrapper.GetTrackByIndex(4).continueT();
    auto next = wrapper.SetAnimation(SpineAni{"idle/bodyFrontIdle02", 4}, false);
    EXPECT_FLOAT_EQ(next->timeScale, 0.5f);
    auto queued = wrapper.AddToPlaySequence(SpineAni{"idle/bodyRightIdle01", 4}, false, 0);
    // A queued clip does not become the track's current entry; it is only linked behind the one
    // that plays.
    EXPECT_EQ(wrapper.tracks[4].track, next);
    ASSERT_TRUE(queued);
    EXPECT_EQ(next->next(), queued);
    EXPECT_EQ(wrapper.SetAnimation("missing/animation", 0, true), nullptr);

    SpineAnimationsController other(skeleton);
    // This second wrapper has set nothing itself, yet it can clear track 4, because the reset acts
    // on the skeleton both wrappers share.
    other.ResetTrack(4);
    StepFrames(1);
    EXPECT_TRUE(skeleton->state()->GetCurrent(4) == nullptr || skeleton->state()->GetCurrent(4)->isEmptyAnimation());
}

}  // namespace
