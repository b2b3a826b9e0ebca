/*
 * Checks the progress bar alone on a bare object, then the loader inside the real intro scene.
 * UseIntro registers a generated skeleton and a changed copy of the scene layout, so it has to run
 * before LoadFirstScene uses them. The tests then step frames and either measure the time until
 * the start screen is active or look at the sound and the bar part way through.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/SceneFlowFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"
#include "foundation/scene/Loader.h"
#include "foundation/scene/ProgressBar.h"

namespace {

class ProgressBarTest : public testsupport::EngineTest {
protected:
    // The image and text are added before the bar and to the same object. The two fields point at
    // the parts of the latest bar only, so a second call replaces them.
    ProgressBar* MakeBar() {
        engine::GameObject* object = engine::GameObject::Create("Bar");
        image = object->AddComponent<engine::Image>();
        text = object->AddComponent<engine::Text>();
        return object->AddComponent<ProgressBar>();
    }
    engine::Image* image = nullptr;
    engine::Text* text = nullptr;
};

TEST_F(ProgressBarTest, ShowsTheWholePercentAndFillsByValue) {
    struct Case {
        float value;
        const char* label;
        float fill;
    };
    for (Case c : {Case{0, "0%", 0}, Case{0.425f, "42%", 0.425f}, Case{0.999f, "99%", 0.999f}, Case{1, "100%", 1},
                   Case{1.2f, " Done!", 1}}) {
        SCOPED_TRACE(c.value);
        ProgressBar* bar = MakeBar();
        std::vector<float> changes;
        bar->OnChange([&](float percent) { changes.push_back(percent); });
        bar->SetValue(c.value);
        StepFrames(1);
        EXPECT_EQ(text->text(), c.label);
        EXPECT_FLOAT_EQ(image->fillAmount(), c.fill);
        // The reported percent is cut to a whole number but not limited to 100: 0.425 reports 42
        // and 1.2 reports 120, although the fill stops at 1. Comparing the whole list also proves
        // that one SetValue reports one change.
        EXPECT_EQ(changes, std::vector<float>{static_cast<float>(static_cast<int>(c.value * 100))});
        engine::DestroyImmediate(bar->gameObject());
    }
}

TEST_F(ProgressBarTest, ReportsDoneOnceOnTheFrameAfterItIsFull) {
    ProgressBar* bar = MakeBar();
    int done = 0, changes = 0;
    bar->OnDone([&] { ++done; });
    bar->OnChange([&](float) { ++changes; });
    bar->SetValue(0.5f);
    StepFrames(1);
    bar->SetValue(1);
    StepFrames(1);
    // The frame that first shows 100% must not report the end yet, so the full bar is visible for
    // a frame before listeners act.
    EXPECT_EQ(done, 0);
    EXPECT_EQ(text->text(), "100%");
    StepFrames(1);
    EXPECT_EQ(done, 1);
    StepFrames(30);
    EXPECT_EQ(done, 1);
    // One change for 0.5 and one for 1; the frame that reports the end and the 30 idle frames add
    // none.
    EXPECT_EQ(changes, 2);
}

// A file that cannot be opened gives an empty string, on which the JSON parse in UseIntro throws.
std::string ReadContent(const std::string& path) {
    std::ifstream in(engine::Resources::contentRoot() + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The real intro scene with an intro animation of the test's length: events "sound" at 0.1 s
// and "loader" at 0.5 s, then a 0.5 s loop.
class LoaderTest : public SceneFlowTest {
protected:
    // Only the duration varies; the events stay at 0.1 s and 0.5 s, so introSeconds has to be
    // above 0.5 for both to lie inside the intro.
    void UseIntro(float introSeconds) {
        nlohmann::json skeleton = {
            {"bones", {{{"name", "root"}}}},
            {"events", {{{"name", "sound"}}, {{"name", "loader"}}, {{"name", "wink"}}}},
            {"animations",
             {{{"name", "intro"},
               {"duration", introSeconds},
               {"events", {{{"time", 0.1}, {"name", "sound"}}, {{"time", 0.5}, {"name", "loader"}}}}},
              {{"name", "introLoop"}, {"duration", 0.5}}}}};
        Register("skeletons/test_intro", skeleton.dump());
        auto layout = nlohmann::json::parse(ReadContent("scenes/Plumora_Intro.json"));
        layout["loader"]["skeleton"] = "skeletons/test_intro";
        // Runs after the skeleton is set, because a damage function may erase the whole "loader"
        // section and the assignment above would create it again.
        if (damage) damage(layout);
        Register("scenes/Plumora_Intro", layout.dump());
    }
    /// Changes the intro layout before UseIntro registers it.
    std::function<void(nlohmann::json&)> damage;
    static void Register(const std::string& path, std::string text) {
        auto asset = std::make_shared<engine::TextAsset>();
        asset->path = path;
        asset->text = std::move(text);
        engine::Resources::Register(path, asset);
    }
    /// Seconds until the start screen is active.
    double SecondsUntilStartScreen() {
        // A start screen that does not come within 1200 frames is a non-fatal failure: the elapsed
        // time is still returned, and the callers go on to check it against their limits.
        engine->LoadFirstScene(0);
        double start = engine->time().unscaledTime;
        EXPECT_TRUE(StepUntil([] { return ActiveScene() == "_StartScene"; }, 1200)) << log.Dump();
        return engine->time().unscaledTime - start;
    }
    // The load frame count is static, so SlowLoad's 240 is put back to 1 here and not left for the
    // next test.
    void TearDown() override { engine::SceneManager::SetLoadFrames(1); }
};

// One timing case: the intro's length, how many frames the scene load takes, and the window of
// seconds in which the start screen has to appear.
struct ActivationCase {
    const char* what;
    float introSeconds;
    int loadFrames;
    double earliest, latest;
};

// GoogleTest finds this overload through the argument's namespace and prints the case by name;
// without it a failure would show the struct as raw bytes.
void PrintTo(const ActivationCase& c, std::ostream* out) { *out << c.what; }

class LoaderActivationTest : public LoaderTest, public ::testing::WithParamInterface<ActivationCase> {};

// Both limits count. Arriving before the earliest time means one of the conditions was not waited
// for, and arriving after the latest means the loader held on longer than it needed to.
TEST_P(LoaderActivationTest, ActivatesOnlyWithTheLoopPlayingTheLoadHeldAndTheBarDone) {
    const ActivationCase& c = GetParam();
    UseIntro(c.introSeconds);
    engine::SceneManager::SetLoadFrames(c.loadFrames);
    double seconds = SecondsUntilStartScreen();
    EXPECT_GE(seconds, c.earliest);
    EXPECT_LE(seconds, c.latest);
}

// A load held at once: the bar fills within about a second, then the loop lets it through.
// A long intro with the load long done waits for the loop. A slow load (held after 4 s): the
// loop repeats until the load is held and the bar has filled after it.
INSTANTIATE_TEST_SUITE_P(Cases, LoaderActivationTest,
                         ::testing::Values(ActivationCase{"QuickLoad", 1.0f, 1, 1.0, 1.2},
                                           ActivationCase{"LongIntro", 3.0f, 1, 3.0, 3.1},
                                           ActivationCase{"SlowLoad", 1.0f, 240, 4.5, 5.2}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(LoaderTest, ShowsTheBarAtTheLoaderEventAndPlaysTheIntroSoundAtTheSoundEvent) {
    UseIntro(1.0f);
    engine->LoadFirstScene(0);
    auto* loader = engine::FindObjectOfType<Loader>();
    ASSERT_NE(loader, nullptr);
    // The steps add up to 0.05, 0.15, 0.35 and 0.55 s, which puts a check on either side of the
    // sound event at 0.1 s and the loader event at 0.5 s.
    StepSeconds(0.05);
    EXPECT_FALSE(loader->audioPlayer->isPlaying());
    StepSeconds(0.1);
    ASSERT_TRUE(loader->audioPlayer->isPlaying());
    EXPECT_EQ(loader->audioPlayer->clip()->name(), "LoaderIntro");
    StepSeconds(0.2);
    EXPECT_FALSE(loader->progressBarHolder->activeSelf());
    StepSeconds(0.2);
    EXPECT_TRUE(loader->progressBarHolder->activeSelf());
    // The load was held long ago; the bar is on its way to full.
    EXPECT_GT(loader->progressBar->Value(), 0.4f);
}

TEST_F(LoaderTest, ABadLoaderLayoutOrAnUnknownSceneToLoadLogsAndLoadsTheStartScene) {
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> damage;
        const char* logged;
    };
    const Case cases[] = {
        {"unknown scene", [](nlohmann::json& l) { l["loader"]["sceneToLoad"] = "Attic"; }, "\"Attic\""},
        {"bad section", [](nlohmann::json& l) { l["loader"]["canvas"] = 5; }, "the loader is not built"},
        {"no loader", [](nlohmann::json& l) { l.erase("loader"); }, "has no loader"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // UseIntro reads the layout afresh each time, so the damage of one case does not pile up
        // in the next.
        damage = c.damage;
        UseIntro(1.0f);
        EXPECT_LT(SecondsUntilStartScreen(), 2.0);
        EXPECT_TRUE(log.HasContaining(c.logged)) << log.Dump();
        EXPECT_TRUE(log.HasContaining("loading the start scene")) << log.Dump();
        // The cases share one log; left uncleared, the "loading the start scene" line of one case
        // would satisfy the next.
        log.Clear();
    }
}

}  // namespace
