/*
 * Checks the golf levels as data and then as playable courses. The reader is first fed good and
 * damaged text, and must return nothing and log the reason for each damaged one. The authored
 * levels are then loaded, checked for pick-ups and matched in number with a table of winning
 * shots. Finally each level is played by replaying its shots at fixed frames, so a change in the
 * physics, the parts or a layout can make a level fail here.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Resources.h"
#include "minigames/golf/GolfLevel.h"
#include "tests/minigames/golf/GolfFixture.h"

namespace golftest {

using Golf::InteractableColor;

TEST(GolfLevelReader, ReadsAGoodLevelAndRefusesADamagedOneWithAnError) {
    const std::string good = R"({"name": "L", "boundsMin": [-5, -5], "boundsMax": [5, 5], "spawn": {"center": [0, 1]},
        "elements": [{"type": "wall", "position": [0, -4], "size": [10, 1]},
                     {"type": "slidingDoor", "color": "red", "position": [1, 1], "closed": [1, 3]},
                     {"type": "reward", "position": [0, 2], "currency": "bolt", "mustCollect": false}]})";
    // The second argument names the source; the refusals below must repeat it in their error so
    // that a bad file can be found.
    auto level = Golf::ReadGolfLevelText(good, "good");
    ASSERT_TRUE(level);
    ASSERT_EQ(level->elements.size(), 3u);
    EXPECT_EQ(level->elements[1].color, InteractableColor::RED);
    EXPECT_EQ(level->elements[1].closedPosition, (engine::Vec2{1, 3}));
    EXPECT_EQ(level->elements[2].currency, "bolt");
    EXPECT_FALSE(level->elements[2].mustCollect);

    struct Case {
        // Labels the case in failure output; the last field is a fragment the logged error has to
        // contain.
        const char* what;
        std::string text;
        const char* logged;
    };
    // A valid head shared by most cases, so that the fault lies in the elements alone.
    const std::string frame = R"("name": "L", "boundsMin": [-5, -5], "boundsMax": [5, 5], "spawn": {"center": [0, 1]})";
    const std::vector<Case> cases = {
        {"damaged JSON", "{\"name\": \"L\", \"elements\": [", "is damaged"},
        {"unknown element", "{" + frame + R"(, "elements": [{"type": "trampoline", "position": [0, 0]}]})",
         "unknown element \"trampoline\""},
        {"unknown colour", "{" + frame + R"(, "elements": [{"type": "spring", "color": "pink", "position": [0, 0]}]})",
         "unknown \"color\""},
        {"moving part without colour", "{" + frame + R"(, "elements": [{"type": "flipper", "position": [0, 0]}]})",
         "needs a \"color\""},
        {"door without its second stop",
         "{" + frame + R"(, "elements": [{"type": "slidingDoor", "color": "red", "position": [0, 0]}]})", "\"closed\""},
        {"no spawn", R"({"name": "L", "boundsMin": [-5, -5], "boundsMax": [5, 5], "elements": []})", "\"spawn\""},
        {"a number as text", "{" + frame + R"(, "elements": [{"type": "wall", "position": ["0", 0]}]})", "[x, y]"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps an earlier case's message from satisfying this one.
        testsupport::LogCapture log;
        EXPECT_FALSE(Golf::ReadGolfLevelText(c.text, "bad.json")) << c.what;
        EXPECT_TRUE(log.HasContaining(c.logged)) << c.what << "\n" << log.Dump();
        EXPECT_TRUE(log.HasContaining("bad.json")) << c.what;
    }
}

class GolfLevelsTest : public GolfFixture {};

TEST_F(GolfLevelsTest, ARefusedLevelIsLoggedAndTheGameGoesBackToTheHouse) {
    // An empty entry is how a level that could not be read appears in the list. The manager then
    // gives up before it makes a ball.
    BuildScene(std::vector<std::optional<Golf::GolfLevel>>{std::nullopt});
    EXPECT_TRUE(game()->levelRefused);
    EXPECT_EQ(game()->playerBall.get(), nullptr);
    EXPECT_TRUE(log.HasContaining("level 0 could not be read; back to the house")) << log.Dump();
}

TEST_F(GolfLevelsTest, EveryAuthoredLevelReadsWithoutFaultAndHasPickUps) {
    auto levels = Golf::LoadGolfLevels();
    // Leaves at least two levels from the repeat index on, so that play past the end has a choice:
    // with eight levels these are 6 and 7.
    ASSERT_GE(levels.size(), static_cast<size_t>(Golf::GameManager::INDEX_TO_REPEAT_LEVELS_FROM + 2));
    for (size_t i = 0; i < levels.size(); ++i) {
        // A level that was refused has no value, so this must stop the test before the next line
        // reads its pick-ups.
        ASSERT_TRUE(levels[i]) << "level " << i << "\n" << log.Dump();
        EXPECT_GE(levels[i]->RewardCount(), 2) << levels[i]->name;
    }
}

/// One press of a coloured button, `frame` frames after play began.
struct Shot {
    // Counted from the first loop step after the intro. A level's shots must be in rising order,
    // because the player looks at just the next one and waits for an exact match.
    int frame;
    InteractableColor color;
    int hold;
};

/// The shots that win each authored level, in list order.
const std::vector<std::vector<Shot>>& WinningShots() {
    // Built once and kept for the whole run, so the returned reference stays valid.
    static const std::vector<std::vector<Shot>> shots = {
        {{60, InteractableColor::YELLOW, 60}},                                      // 0: the spring
        {{5, InteractableColor::RED, 5}},                                           // 1: the bridge over the lava
        {{400, InteractableColor::BLUE, 60}},                                       // 2: the flipper drops the ball
        {{60, InteractableColor::GREEN, 60}},                                       // 3: the double door
        {{100, InteractableColor::YELLOW, 60}},                                     // 4: spring, then gravity flips
        {{5, InteractableColor::RED, 5}, {700, InteractableColor::YELLOW, 60}},     // 5: bridge and spring
        {{400, InteractableColor::BLUE, 60}, {650, InteractableColor::GREEN, 80}},  // 6: flipper and door
        {{5, InteractableColor::RED, 5}, {700, InteractableColor::YELLOW, 60}},     // 7: bridge, spring, gravity
    };
    return shots;
}

TEST_F(GolfLevelsTest, EveryAuthoredLevelHasItsWinningShots) {
    // A level added without shots would go unplayed below, so the two lists must have the same
    // length.
    EXPECT_EQ(WinningShots().size(), Golf::LoadGolfLevels().size());
}

class GolfLevelPlay : public GolfFixture, public ::testing::WithParamInterface<int> {};

TEST_P(GolfLevelPlay, TheLevelIsWonByItsShotsWithoutTouchingLava) {
    const int level = GetParam();
    // The range of parameters is fixed, so a shorter shot table leads to a skip and not to a read
    // past its end.
    if (level >= static_cast<int>(WinningShots().size())) GTEST_SKIP() << "no such level";
    const std::vector<Shot>& shots = WinningShots()[static_cast<size_t>(level)];
    // Has to be set before the scene is built, since the start of the scene chooses the level.
    frame->debugSelectedLevel = level;
    BuildScene();
    ASSERT_EQ(game()->loadedLevel, level);
    SkipIntro();
    ASSERT_TRUE(game()->gameRunning);
    size_t next = 0;
    for (int f = 0; f < 1500 && !game()->won; ++f) {
        if (next < shots.size() && shots[next].frame == f) {
            const Shot& shot = shots[next++];
            // The press is queued without stepping, unlike PressButton, so that f keeps counting
            // every frame and later shots fall on time.
            input->Finger(0).Press(ButtonAt(shot.color)).Hold(shot.hold).Release();
        }
        StepFrames(1);
    }
    EXPECT_TRUE(game()->won) << game()->levelName();
    EXPECT_EQ(SavedData::GetInt(Golf::GameManager::completedLevelSaveData, -1), level);
    // Lava does not end play, so a level could still be won after a fall; the log is what rules
    // that out.
    EXPECT_FALSE(log.HasContaining("ball fallen in lava"));
}

// The upper end is excluded: this plays levels 0 to 7.
INSTANTIATE_TEST_SUITE_P(GolfAuthored, GolfLevelPlay, ::testing::Range(0, 8));

}  // namespace golftest
