/*
 * Runs the story units that play skeleton animations in small flow graphs and checks when each
 * graph moves on. A test binds an object to the "Skeleton Object" port through runner.Run, steps
 * frames by hand and reads Marks(), the list in which "reached" and "done" turn up. The marks
 * outlast a run, so a test that runs a second graph clears them first. The unit with Start and
 * Stop inputs is driven by the custom events "start" and "stop" sent to the graph that Run
 * returns.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "tests/story/units/StoryGraphRunner.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using storytest::Bound;
using storytest::Marks;

namespace {

/// A prop skeleton (no creature) with one half-second animation.
class StorySkeletonUnitsTest : public testsupport::EngineTest {
protected:
    // The times the tests wait for all come from the 0.5 s duration written here, so changing it
    // means changing the frame counts below.
    StorySkeletonUnitsTest() {
        auto data = SkeletonData::Parse(
            R"({"name": "prop", "bones": [{"name": "root"}], "slots": [], "skins": [{"name": "default", "attachments": []}],
                "animations": [{"name": "wave", "duration": 0.5}]})",
            "test/prop");
        EXPECT_TRUE(data) << data.errorText();
        prop = GameObject::Create("Prop")->AddComponent<SkeletonAnimation>(data.value());
    }
    std::vector<Bound> Prop() { return {{"Skeleton Object", "GameObject", FlowValue(prop->gameObject())}}; }
    /// Seconds until the graph marked "done" (in frames of 1/8 s), or -1 within `limit`.
    float SecondsUntilDone(float limit) {
        // The mark is checked before the frame is stepped, so a graph that finished inside Run
        // gives 0. 0.125 is exact in binary, so the sum gathers no rounding error.
        for (float t = 0; t <= limit; t += 0.125f) {
            if (!Marks().empty() && Marks().back() == "done") return t;
            StepFrames(1, 0.125f);
        }
        return -1;
    }

    storytest::StoryGraphRunner runner;
    SkeletonAnimation* prop = nullptr;
};

}  // namespace

TEST_F(StorySkeletonUnitsTest, LoopAmountPlaysAtLeastOnce) {
    struct Case {
        int loops;
        float seconds;
    };
    // Zero loops takes as long as one, 0.5 s; three loops take 3 * 0.5 = 1.5 s.
    for (Case c : {Case{0, 0.5f}, Case{1, 0.5f}, Case{3, 1.5f}}) {
        Marks().clear();
        runner.Run("PlayLoopAnimationStoryTime", {{"Animation", "wave"}, {"Loop Amount", c.loops}}, Prop());
        // No frame has been stepped yet, so the animation has to be set within Run itself.
        EXPECT_EQ(prop->AnimationName(), "wave");
        // The tolerance is just over one frame of 0.125 s: ending one frame early or late passes,
        // two frames off does not.
        EXPECT_NEAR(SecondsUntilDone(3), c.seconds, 0.13f) << c.loops;
    }
}

TEST_F(StorySkeletonUnitsTest, PlayingOnceReportsProgressThenCompletes) {
    runner.Run("PlaySingleAnimationStoryTimeUnit", {{"Animation", "wave"}, {"ProgressRequired", 0.5}}, Prop());
    // Two frames are 0.25 s, half of the 0.5 s animation, which meets the ProgressRequired of 0.5.
    StepFrames(2, 0.125f);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"reached"}));
    // Five frames in all are 0.625 s, one frame more than the animation lasts.
    StepFrames(3, 0.125f);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"reached", "done"}));
}

TEST_F(StorySkeletonUnitsTest, WithNothingToPlayOnTheStoryGoesOn) {
    // An object without a skeleton component: the units must complete instead of holding up the
    // story.
    std::vector<Bound> plain = {{"Skeleton Object", "GameObject", FlowValue(GameObject::Create("Plain"))}};
    runner.Run("PlaySingleAnimationStoryTimeUnit", {{"Animation", "wave"}}, plain);
    // Only the last mark is compared, because this unit also has a progress output and the test
    // leaves open whether that fires.
    EXPECT_EQ(Marks().back(), "done");
    Marks().clear();
    runner.Run("PlayLoopAnimationStoryTime", {{"Animation", "wave"}}, plain);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"done"}));
    Marks().clear();
    auto graph = runner.Run("PlayAnimationUntilStoryTimeAction", {{"Animation", "wave"}}, plain, "", true);
    graph->TriggerCustomEvent("start");
    graph->TriggerCustomEvent("stop");
    // Read after both events: the pair must give exactly one "done".
    EXPECT_EQ(Marks(), (std::vector<std::string>{"done"}));
}

TEST_F(StorySkeletonUnitsTest, PlayUntilLoopsPastStopAndAStopBeforeStartPlaysNothing) {
    auto graph = runner.Run("PlayAnimationUntilStoryTimeAction", {{"Animation", "wave"}}, Prop(), "", true);
    graph->TriggerCustomEvent("start");
    EXPECT_EQ(prop->AnimationName(), "wave");
    graph->TriggerCustomEvent("stop");
    EXPECT_EQ(Marks(), (std::vector<std::string>{"done"}));
    // 1.2 s is more than two lengths of "wave", so the check falls in a later loop, after the
    // graph has already moved on.
    StepSeconds(1.2);
    EXPECT_EQ(prop->AnimationName(), "wave") << "still looping";

    Marks().clear();
    // "wave" is still looping from the first half; without clearing it the last check for an empty
    // name would fail.
    prop->state()->ClearTracks();
    graph = runner.Run("PlayAnimationUntilStoryTimeAction", {{"Animation", "wave"}}, Prop(), "", true);
    graph->TriggerCustomEvent("stop");
    // The early stop completes nothing by itself. The mark comes with the start that follows,
    // which skips the animation.
    EXPECT_TRUE(Marks().empty());
    graph->TriggerCustomEvent("start");
    EXPECT_EQ(Marks(), (std::vector<std::string>{"done"}));
    EXPECT_EQ(prop->AnimationName(), "");
}

TEST_F(StorySkeletonUnitsTest, EveryRunOfAStoryStartsWithFreshUnitFlags) {
    // A "Stop" before "Start" in one run must not make the next run skip its animation.
    auto first = runner.Run("PlayAnimationUntilStoryTimeAction", {{"Animation", "wave"}}, Prop(), "", true);
    first->TriggerCustomEvent("stop");
    first->TriggerCustomEvent("start");
    EXPECT_EQ(prop->AnimationName(), "");
    // Made from the same definition and owner as the first run, so a flag kept in anything the two
    // graphs share would show up here.
    auto second = FlowGraph::Instantiate(runner.definition, runner.owner);
    // Run is not used for the second graph, so its variables are filled by hand, before Start.
    for (FlowVariable& variable : second->variables()) variable.value = FlowValue(prop->gameObject());
    second->Start();
    second->TriggerCustomEvent("start");
    EXPECT_EQ(prop->AnimationName(), "wave");
}
