/*
 * Runs whole scene changes in the started game and checks what happens around them: state events,
 * refusals, ads, touches, the saved camera position, settings and the fade. A change spreads over
 * many frames, so the tests start it and then step until the transition is no longer active.
 * Record collects the transition's events as text lines for comparing their order. FakeMediation
 * takes the place of the ad service and keeps an ad open until the test calls its callback, which
 * makes the time during an ad observable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/SceneFlowFixture.h"
#include "ads/AdLocation.h"
#include "ads/AdsOverTimeTracker.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/scene/JumperDropEventSO.h"
#include "foundation/window/CanvasReferences.h"
#include "engine/camera/Screen.h"
#include "foundation/save/SavedData.h"

namespace {

// The switch has no default, so compilers that check enum switches can warn when a state is added
// without a name; "?" is left for values outside the four.
const char* StateName(TransitionState state) {
    switch (state) {
        case TransitionState::AnimateInStart: return "AnimateInStart";
        case TransitionState::AnimateInDone: return "AnimateInDone";
        case TransitionState::AnimateOutStart: return "AnimateOutStart";
        case TransitionState::AnimateOutDone: return "AnimateOutDone";
    }
    return "?";
}

class SceneTransitionTest : public SceneFlowTest {
protected:
    /// Records the transition's events from now on, as "<event> <argument>" lines.
    void Record() {
        // The handlers are added and not removed, so a second Record in the same test would write
        // each event twice.
        SceneTransitionManager& t = Transition();
        // The active flag is read while the event is being sent. That is how the lines show that
        // the transition still counts as active during AnimateInDone and is cleared only
        // afterwards.
        t.OnSceneTransitionStateChanged.Add([this](TransitionState s) {
            events.push_back(StateName(s) + std::string(Transition().IsTransitionActive() ? " active" : " idle"));
        });
        t.OnSceneBlackOut.Add([this](const std::string& scene) { events.push_back("OnSceneBlackOut " + scene); });
        t.OnSceneLoadedEvent.Add([this](const std::string& scene) { events.push_back("OnSceneLoadedEvent " + scene); });
    }
    std::vector<std::string> events;
};

TEST_F(SceneTransitionTest, ChangeSceneCoversLoadsAndUncoversInOrder) {
    engine::Screen::SetResolution(1920, 1080);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Record();
    // No border has a size of -1, so the size checks below fail if the black-out never comes.
    float widthAtBlackOut = -1, heightAtBlackOut = -1;
    // The sizes and the logo are read inside the event, because the cover has been taken away
    // again by the time the transition ends.
    Transition().OnSceneBlackOut.Add([&](const std::string&) {
        widthAtBlackOut = Transition().left->sizeDelta().x;
        heightAtBlackOut = Transition().top->sizeDelta().y;
        EXPECT_TRUE(Transition().logo->gameObject()->activeSelf());
    });

    ASSERT_TRUE(GameManager::Instance->ChangeScene("House"));
    EXPECT_TRUE(Transition().IsTransitionActive());
    ASSERT_TRUE(StepUntil([] { return !Transition().IsTransitionActive(); }, 600));

    EXPECT_EQ(ActiveScene(), "House");
    EXPECT_EQ(events, (std::vector<std::string>{"AnimateOutStart active", "AnimateOutDone active",
                                                "OnSceneBlackOut House", "OnSceneLoadedEvent House",
                                                "AnimateInStart active", "AnimateInDone active"}));
    // Cleared right after the last event.
    EXPECT_FALSE(Transition().IsTransitionActive());
    EXPECT_EQ(Transition().State(), TransitionState::AnimateInDone);
    // Fully black at the black-out: the borders meet in the middle.
    EXPECT_FLOAT_EQ(widthAtBlackOut, 960);
    // Each border covers half of the screen: 1920 / 2 = 960 for the left one and 1080 / 2 = 540
    // for the top one.
    EXPECT_FLOAT_EQ(heightAtBlackOut, 540);
    EXPECT_FALSE(Transition().logo->gameObject()->activeSelf());
    EXPECT_EQ(log.CountContaining("Scene Load Time - "), 1) << log.Dump();
}

TEST_F(SceneTransitionTest, SecondChangeDuringTransitionIsRefusedWithWarning) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(GameManager::Instance->ChangeScene("Golf"));
    StepFrames(3);
    EXPECT_FALSE(GameManager::Instance->ChangeScene("House"));
    EXPECT_EQ(log.Count("Cannot start loading scene House because there is an ongoing transition"), 1);
    ASSERT_TRUE(StepUntil([] { return !Transition().IsTransitionActive(); }, 600));
    EXPECT_EQ(ActiveScene(), "Golf");
    // The refused change must not be queued either: 60 frames after the first one ended, Golf is
    // still the active scene.
    StepFrames(60);
    EXPECT_EQ(ActiveScene(), "Golf");
}

TEST_F(SceneTransitionTest, UnknownSceneIsRefusedBeforeAnythingChanges) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    Record();
    EXPECT_FALSE(GameManager::Instance->ChangeScene("Attic"));
    EXPECT_FALSE(Transition().IsTransitionActive());
    EXPECT_TRUE(log.HasContaining("\"Attic\"")) << log.Dump();
    // The name is turned down for being unknown, not because a transition is thought to be
    // running.
    EXPECT_FALSE(log.HasContaining("ongoing transition"));
    StepFrames(60);
    EXPECT_TRUE(events.empty());
    // A normal change still has to work, which it would not if the refused one had left the
    // transition marked as active.
    ASSERT_NO_FATAL_FAILURE(GoTo("House"));
}

TEST_F(SceneTransitionTest, ChangeDuringTheStartScreensUncoverKeepsTheTransitionActiveToItsEnd) {
    // Loads the first scene directly and stops on the frame it becomes active, to catch the start
    // screen in the middle of its uncover. The assertion on AnimateInStart makes sure that moment
    // was really hit.
    engine->LoadFirstScene(0);
    ASSERT_TRUE(StepUntil([] { return ActiveScene() == "_StartScene"; }, 600));
    ASSERT_EQ(Transition().State(), TransitionState::AnimateInStart);
    Record();
    ASSERT_TRUE(GameManager::Instance->ChangeScene("House"));
    // Past the end the start screen's uncover would have had: it must not end this transition.
    StepSeconds(Transition().animationTime + 0.1);
    EXPECT_TRUE(Transition().IsTransitionActive());
    EXPECT_FALSE(GameManager::Instance->ChangeScene("Golf"));
    ASSERT_TRUE(StepUntil([] { return !Transition().IsTransitionActive(); }, 600));
    EXPECT_EQ(ActiveScene(), "House");
    // The interrupted uncover adds no event of its own before the new cover starts, and the last
    // event belongs to the end of the new change.
    EXPECT_EQ(events.front(), "AnimateOutStart active");
    EXPECT_EQ(events.back(), "AnimateInDone active");
}

TEST_F(SceneTransitionTest, HouseCameraPositionIsHandedBackOnce) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(GoTo("House"));
    // Moved only after arriving in House, so the position can reach the later check only by being
    // stored on the way out to Golf.
    engine::Camera::main()->transform()->SetPosition({3.5f, -1, -10});
    ASSERT_NO_FATAL_FAILURE(GoTo("Golf"));
    ASSERT_NO_FATAL_FAILURE(GoTo("House"));
    engine::Vec3 position;
    ASSERT_TRUE(GameManager::Instance->GetSavedCameraPosition(position));
    EXPECT_FLOAT_EQ(position.x, 3.5f);
    EXPECT_FLOAT_EQ(position.y, -1);
    EXPECT_FLOAT_EQ(position.z, -10);
    // The first read uses up the stored position. The second returns false and also overwrites its
    // argument with zeros, so the old value does not linger in the caller's variable.
    EXPECT_FALSE(GameManager::Instance->GetSavedCameraPosition(position));
    EXPECT_FLOAT_EQ(position.x, 0);
    EXPECT_FLOAT_EQ(position.y, 0);
    EXPECT_FLOAT_EQ(position.z, 0);
}

// A mediation that always has an ad, whose show lasts until the test ends it.
struct FakeMediation {
    // Keywords of the locations asked about, in order; the test clears it before the change it
    // wants to look at.
    std::vector<std::string> asked;
    // The end callback of the ad now showing. Calling it is what ends the ad; an empty one means
    // that no ad is waiting.
    Plumora::AdServices::OnAdFinished pending;
    int shows = 0;
    // When false, the show reports that it did not start. The attempt is still counted in shows,
    // but the callback is dropped and pending keeps its earlier value.
    bool starts = true;
    void Install() {
        // Both callbacks hold a plain pointer to this object, so it must stay alive and in place
        // for as long as scene changes can ask for ads.
        SceneTransitionManager::SetAdMediation(SceneTransitionManager::AdMediation{
            [this](const Plumora::AdLocationKeyword& location) {
                asked.push_back(location.keyword());
                return true;
            },
            [this](const Plumora::AdLocationKeyword&, Plumora::AdServices::OnAdFinished done) {
                ++shows;
                if (!starts) return false;
                pending = std::move(done);
                return true;
            }});
    }
};

TEST_F(SceneTransitionTest, InterstitialIsAskedForOnlyAfterAMinigameGoingHomeOrReplaying) {
    struct Case {
        const char* from;
        const char* to;
        bool asks;
    };
    // The answer depends on both ends. Golf to House asks but House to Golf does not, and leaving
    // HatDecoration or PetsRacing does not ask even with the same destinations.
    const Case cases[] = {{"Golf", "House", true},          {"Golf", "Golf", true},
                          {"JumperV3", "House", true},      {"Drawing", "Drawing", true},
                          {"HatDecoration", "House", false}, {"House", "Golf", false},
                          {"_StartScene", "House", false},  {"PetsRacing", "Golf", false}};
    ASSERT_NO_FATAL_FAILURE(StartGame());
    FakeMediation ads;
    ads.Install();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        if (ActiveScene() != c.from) {
            ASSERT_NO_FATAL_FAILURE(GoTo(c.from));
        }
        // Getting to the starting scene is a change too and may have opened an ad, which is ended
        // here. The exchange empties pending before the callback runs, so a filled pending later
        // on can only mean a new ad.
        if (ads.pending) std::exchange(ads.pending, nullptr)(true);
        ads.asked.clear();
        // Read after that earlier ad has ended, so that the difference checked below belongs to
        // the change under test alone.
        int watched = Plumora::AdsOverTimeTracker::interstitialsWatched;
        ASSERT_NO_FATAL_FAILURE(GoTo(c.to));
        EXPECT_EQ(ads.asked, c.asks ? std::vector<std::string>{"between_scenes"} : std::vector<std::string>{});
        EXPECT_EQ(static_cast<bool>(ads.pending), c.asks);
        // Touches are off while the ad shows, and on again when it ends, whatever its outcome.
        EXPECT_EQ(TouchControls::Instance->touchesEnabled(), !c.asks);
        if (ads.pending) std::exchange(ads.pending, nullptr)(false);
        EXPECT_TRUE(TouchControls::Instance->touchesEnabled());
        // The ad above ended with false and is still counted: the number goes up by one for an ad
        // that was shown, whatever its outcome.
        EXPECT_EQ(Plumora::AdsOverTimeTracker::interstitialsWatched, watched + (c.asks ? 1 : 0));
    }
}

TEST_F(SceneTransitionTest, WithoutAnAdToShowTouchesStayOn) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(GoTo("Golf"));
    ASSERT_NO_FATAL_FAILURE(GoTo("House"));  // the real mediation: nothing can show in this build
    EXPECT_TRUE(TouchControls::Instance->touchesEnabled());
    EXPECT_FALSE(Plumora::AdServices::ShowAd(Plumora::AdLocation::KEYWORD_BETWEEN_SCENES, [](bool) {}));
}

TEST_F(SceneTransitionTest, AnAdEndingAtOnceLeavesTouchesOn) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(GoTo("Golf"));
    SceneTransitionManager::SetAdMediation(SceneTransitionManager::AdMediation{
        [](const Plumora::AdLocationKeyword&) { return true; },
        [](const Plumora::AdLocationKeyword&, Plumora::AdServices::OnAdFinished done) {
            // The end arrives inside the show call, before it has returned true. Switching touches
            // off after that return would leave them off for good, since no second callback
            // follows.
            done(true);
            return true;
        }});
    ASSERT_NO_FATAL_FAILURE(GoTo("House"));
    EXPECT_TRUE(TouchControls::Instance->touchesEnabled());
}

TEST_F(SceneTransitionTest, LeavingTheJumperTracksTheAdFunnelSteps) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(SavedData::first_run);
    auto Sent = [this] {
        std::vector<std::string> names;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test; events of other kinds are left out.
        for (const auto& e : analytics->events())
            if (e.name.rfind(JumperDropTracker::EVENT_PREFIX, 0) == 0) names.push_back(e.name);
        return names;
    };
    ASSERT_NO_FATAL_FAILURE(GoTo("JumperV3"));
    FakeMediation ads;
    ads.Install();
    ads.starts = false;  // ready, but the show fails to start
    // Puts the chain where a finished jumper leaves it. The no_ad_after_jumper step has this one
    // as its parent and would be refused after anything else.
    JumperDropTracker::lastTrackedEvent = JumperDropEventSO::Load("finished_jumper");
    ASSERT_NO_FATAL_FAILURE(GoTo("JumperV3"));
    EXPECT_EQ(Sent(), std::vector<std::string>{"jumper_drop_no_ad_after_jumper"});
    EXPECT_TRUE(TouchControls::Instance->touchesEnabled());

    ads.starts = true;
    // The first pass moved the chain on to the "no ad" step, so it is set back for the steps of a
    // shown ad to follow.
    JumperDropTracker::lastTrackedEvent = JumperDropEventSO::Load("finished_jumper");
    ASSERT_NO_FATAL_FAILURE(GoTo("House"));
    ASSERT_TRUE(ads.pending);
    ads.pending(true);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"jumper_drop_no_ad_after_jumper", "jumper_drop_got_ad_after_jumper",
                                                "jumper_drop_finished_ad_after_jumper"}));
}

TEST_F(SceneTransitionTest, FreshInstallHasEverySettingOnAndSavesMusicOff) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    GameManager& game = *GameManager::Instance;
    EXPECT_TRUE(game.GetSettingState(Setting::Sounds));
    EXPECT_TRUE(game.GetSettingState(Setting::Music));
    game.SetSettingState(Setting::Music, false);
    // The saved text holds Sounds, then Music, with 1 for on and 0 for off. It has no third field,
    // yet Ads reads as on below: a setting missing from the text counts as on.
    EXPECT_EQ(SavedData::GetString(GameManager::SETTINGS_SAVED_DATA_STRING, ""), "1|0");
    EXPECT_FALSE(game.GetSettingState(Setting::Music));
    EXPECT_TRUE(game.GetSettingState(Setting::Ads));
}

TEST_F(SceneTransitionTest, FadeRunsTheFadeBoxAtTwoAlphaPerSecondThenCompletesOnce) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    GameManager& game = *GameManager::Instance;
    int completed = 0;
    game.StartRoutine(game.Fade(true, [&] { ++completed; }));  // no main canvas in this scene
    // Without a fade box the completion still runs, and at once, before any frame is stepped, so
    // whatever waits for the fade is not stuck.
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(log.Has("GameManager.Fade: the main canvas has no fade box"));

    engine::GameObject* canvas = engine::GameObject::Create("Main Canvas");
    auto* box = engine::GameObject::Create("FadeBox", canvas->transform())->AddComponent<engine::Image>();
    canvas->AddComponent<CanvasReferences>()->fadeBox = box;
    game.StartRoutine(game.Fade(false, [&] { ++completed; }));
    StepSeconds(0.25);
    // At 2 alpha per second, 0.25 s gives 0.5; the tolerance allows for about one frame, 2 / 60 =
    // 0.033. After 0.55 s the sum would be 1.1, which is why the end is checked as at least 1 and
    // not as equal to it.
    EXPECT_NEAR(box->color().a, 0.5f, 0.04f);
    StepSeconds(0.3);
    EXPECT_EQ(completed, 2);
    EXPECT_GE(box->color().a, 1.0f);
    // True takes the box from covering back to clear, the opposite of the fade before it.
    game.StartRoutine(game.Fade(true, [&] { ++completed; }));
    StepSeconds(0.55);
    EXPECT_EQ(completed, 3);
    EXPECT_LE(box->color().a, 0.0f);
}

}  // namespace

TEST_F(SceneTransitionTest, ABlackoutsCallbackRunsOnceThoughASceneChangeStartsDuringIt) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(StepUntil([] { return !Transition().IsTransitionActive(); }, 600));
    for (bool cover : {true, false}) {
        SCOPED_TRACE(cover ? "cover" : "uncover");
        int calls = 0;
        Transition().AnimateTransition(cover, [&calls] { ++calls; });
        StepFrames(2);
        // The change begins two frames into the blackout, while its callback is still owed. The
        // target alternates because the scene must differ from the active one: the first round
        // goes from the start screen to House, the second from House to Golf.
        ASSERT_TRUE(GameManager::Instance->ChangeScene(ActiveScene() == "House" ? "Golf" : "House"));
        ASSERT_TRUE(StepUntil([] { return !Transition().IsTransitionActive(); }, 600));
        EXPECT_EQ(calls, 1);
        // Waits beyond the length of an animation, so that a leftover of the interrupted one would
        // have had time to call back again.
        StepSeconds(Transition().animationTime + 0.1);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(SceneTransitionTest, AStoryUncoverEndingDuringASceneChangeLeavesItActive) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(StepUntil([] { return !Transition().IsTransitionActive(); }, 600));
    // Started outside a scene change and with no callback. Its two frames of lead make it run out
    // before the animation of the change that follows.
    Transition().AnimateTransition(false, nullptr);
    StepFrames(2);
    ASSERT_TRUE(GameManager::Instance->ChangeScene("House"));
    // The story's uncover ends first; the change still runs, so a second one is refused.
    StepSeconds(Transition().animationTime);
    EXPECT_TRUE(Transition().IsTransitionActive());
    EXPECT_FALSE(GameManager::Instance->ChangeScene("Golf"));
    ASSERT_TRUE(StepUntil([] { return !Transition().IsTransitionActive(); }, 600));
    EXPECT_EQ(ActiveScene(), "House");
}
