/*
 * Runs the intro scene frame by frame until the start scene is active, first with the authored
 * layout and then with layouts planted by the tests. The loader and the transition are read from
 * separate sections, so an error in one is logged while the other still works. The last test
 * checks the layout reader by itself, without a scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/SceneFlowFixture.h"
#include "engine/core/Resources.h"
#include "foundation/scene/Loader.h"
#include "foundation/scene/SceneLayout.h"

namespace {

class IntroSceneTest : public SceneFlowTest {
protected:
    // Registers the given text under the intro's resource path, so it must be called before
    // LoadFirstScene reads the layout.
    static void UseLayout(const std::string& json) {
        auto asset = std::make_shared<engine::TextAsset>();
        asset->text = json;
        engine::Resources::Register("scenes/Plumora_Intro", asset);
    }
};

TEST_F(IntroSceneTest, TheAuthoredIntroLastsTwoToThreeSecondsThenShowsTheStartScreen) {
    engine->LoadFirstScene(0);
    EXPECT_FALSE(log.HasContaining("Scene layout")) << log.Dump();
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "_StartScene"; }, 600)) << log.Dump();
    EXPECT_GE(engine->time().unscaledTime, 2.0);
    EXPECT_LE(engine->time().unscaledTime, 3.0);
    EXPECT_EQ(engine::FindObjectOfType<Loader>(), nullptr);
    // Both managers outlive the scene change, while the intro's Loader is gone.
    for (bool kept : {static_cast<bool>(SceneTransitionManager::Instance), static_cast<bool>(GameManager::Instance)})
        EXPECT_TRUE(kept);
}

TEST_F(IntroSceneTest, BadTransitionValuesAreNamedAndTheRestStillStarts) {
    UseLayout(R"({"loader": {"canvas": {}, "progressBar": {}, "skeleton": "skeletons/plumora_intro",
                              "startAnimation": "intro"},
                  "transition": {"logo": {"sprite": "logo"}, "animationTime": "fast"}})");
    engine->LoadFirstScene(0);
    EXPECT_TRUE(log.Has("Scene layout scenes/Plumora_Intro.json: \"animationTime\" must be a number")) << log.Dump();
    // One bad value stops the whole transition section, so neither manager is created.
    EXPECT_FALSE(SceneTransitionManager::Instance);
    EXPECT_FALSE(GameManager::Instance);
    // The loader does not need the transition: the start screen still comes.
    EXPECT_TRUE(StepUntil([] { return ActiveScene() == "_StartScene"; }, 600)) << log.Dump();
}

TEST_F(IntroSceneTest, AnIntroWithoutItsLoopLoadsTheStartScreenAtOnce) {
    // The loop name is given but cannot be played, so the loader logs it and moves on within 10
    // steps instead of waiting for the intro.
    UseLayout(R"({"loader": {"canvas": {}, "progressBar": {}, "skeleton": "skeletons/plumora_intro",
                              "startAnimation": "intro", "loopAnimation": "idle"}})");
    engine->LoadFirstScene(0);
    EXPECT_TRUE(log.HasContaining("\"idle\"")) << log.Dump();
    EXPECT_TRUE(StepUntil([] { return ActiveScene() == "_StartScene"; }, 10)) << log.Dump();
}

TEST(SceneLayout, ReadsTypedValuesAndNamesWhatIsWrong) {
    testsupport::LogCapture log;
    SceneLayout layout(nlohmann::json::parse(R"({"a": {"v": [1, 2], "c": [1, 0, 0], "n": "x", "k": [{"time": 0}]}})"),
                       "scenes/Test.json");
    const nlohmann::json& a = *layout.Section(layout.root(), "a");
    EXPECT_EQ(layout.Vector2(a, "v", {})->y, 2);
    // Three numbers are enough for a colour; the alpha left out becomes 1.
    EXPECT_EQ(layout.Colour(a, "c", {})->a, 1);
    // An absent number takes the default without counting as an error, unlike one of the wrong
    // type.
    EXPECT_EQ(*layout.Number(a, "missing", 7), 7);
    EXPECT_FALSE(layout.Number(a, "n", 0));
    EXPECT_FALSE(layout.Vector3(a, "v", {}));
    EXPECT_FALSE(layout.Curve(a, "k", {}));
    EXPECT_EQ(layout.Section(layout.root(), "b"), nullptr);
    // The four are the text in n, two numbers where Vector3 needs three, the curve key with just a
    // time, and the absent section b.
    EXPECT_EQ(layout.errorCount(), 4);
    EXPECT_TRUE(log.Has("Scene layout scenes/Test.json: \"v\" must be a list of 3 numbers")) << log.Dump();
    EXPECT_TRUE(log.Has("Scene layout scenes/Test.json: \"b\" is missing"));
}

}  // namespace
