/*
 * Checks how the special leaves switch, break and grow back, and what that does to the player on
 * them. Most tests let the player jump onto row 0, swap the leaf below for the kind under test,
 * and then step time in amounts chosen around its thresholds. The last two prepare the leaf
 * beforehand: one already broken, one far away from any generated row.
 */
#include "tests/minigames/jumper/JumperFixture.h"

using namespace JumperV3;
using jumpertest::JumperTest;

namespace {

// The row-0 leaf the player stands on after a right tap, swapped for a platform of the kind.
template <class T>
T* StandOn(JumperTest& test, JumperWorld& world, PlatformType type) {
    // A right tap from the start lands on {5, 0}. The loop allows one second for the jump.
    world.player.PLayerInput(1);
    for (int i = 0; i < 60 && world.player.InTheAir(); ++i) world.Tick(1.0f / 60);
    GridTile* tile = world.player.currentTile;
    EXPECT_NE(tile, nullptr);
    // The old platform is taken off while the tile still has its old info; only then is the info
    // replaced and the tile enabled again, which makes a platform of the new type. The player is
    // not told of the swap, so tests that need the landing call OnJumpOnPlatform themselves.
    world.levelGenerator.EnableTile(tile->gridPos, false);
    tile->platformInfo = std::make_shared<PlatformInfo>();
    tile->platformInfo->type = type;
    tile->state = GridTile::State::Occupied;
    world.levelGenerator.EnableTile(tile->gridPos, true);
    (void)test;
    return dynamic_cast<T*>(tile->Platform());
}

}  // namespace

TEST_F(JumperTest, AnOnOffLeafDropsThePlayerWhenItSwitchesOffButNotWhilePaused) {
    Start(0);
    auto* leaf = StandOn<OnOffPlatform>(*this, world, PlatformType::OnOff);
    ASSERT_NE(leaf, nullptr);
    leaf->SetInterval(2);
    world.PauseGame(true);
    // Longer than the interval of 2, so the leaf would have switched had the pause not stopped its
    // clock.
    Step(2.5f);
    EXPECT_TRUE(leaf->isOn) << "a paused game does not switch";
    world.PauseGame(false);
    Step(2);
    EXPECT_FALSE(leaf->isOn);
    EXPECT_EQ(leaf->spriteIndex, 1);
    StepUntilStill();
    EXPECT_EQ(world.player.playerState, PlayerState::StandingStart) << "dropped from row 0 to the start height";
    Step(2);
    EXPECT_TRUE(leaf->isOn);
}

TEST_F(JumperTest, ASlowLeafBreaksOnlyWhileStoodOnAndStaysBroken) {
    Start(0);
    auto* leaf = StandOn<CollapsingPlatform>(*this, world, PlatformType::Collapsing);
    ASSERT_NE(leaf, nullptr);
    leaf->OnJumpOnPlatform();
    // Breaking takes about a second in three steps. Half a second is past the first third but not
    // the second, and the later 0.7 brings the total to 1.2, which is enough to break it.
    Step(0.5f);
    EXPECT_EQ(leaf->info->platformBreakState, 1);
    leaf->OnJumpOffPlatform();
    Step(2);
    EXPECT_EQ(leaf->info->platformBreakState, 1) << "it stops breaking when left";
    leaf->OnJumpOnPlatform();
    Step(0.7f);
    EXPECT_TRUE(leaf->IsBroken());
    EXPECT_FALSE(world.player.currentTile);
    StepUntilStill();
    GridTile* tile = world.levelGenerator.GetTile({5, 0});
    EXPECT_FALSE(tile->canBeInteracted);
    // {5, 6} is in the same column as the broken leaf at {5, 0}, and the search passes over it.
    EXPECT_EQ(world.levelGenerator.GetPlatformBelow({5, 6}), nullptr) << "a broken leaf is never fallen onto";
}

TEST_F(JumperTest, AFastLeafBreaksAfterThePlayerLeavesAndGrowsBack) {
    Start(0);
    auto* leaf = StandOn<CollapsingFastPlatform>(*this, world, PlatformType::CollapsingFast);
    ASSERT_NE(leaf, nullptr);
    leaf->OnJumpOnPlatform();
    Step(0.2f);
    // Unlike the slow kind, this leaf goes on breaking after a short touch and after the player
    // has left.
    leaf->OnJumpOffPlatform();
    Step(1);
    EXPECT_TRUE(leaf->broken);
    EXPECT_TRUE(leaf->IsBroken());
    Step(leaf->respawnTime + 0.1f);
    EXPECT_FALSE(leaf->broken);
    EXPECT_EQ(leaf->info->platformBreakState, 0);
    EXPECT_EQ(leaf->spriteIndex, 0);
}

TEST_F(JumperTest, LandingOnABrokenLeafDropsAtOnce) {
    for (PlatformType type : {PlatformType::Collapsing, PlatformType::CollapsingFast}) {
        jumpertest::FakeHost freshHost;
        JumperWorld fresh(freshHost);
        fresh.Init(0, 7);
        fresh.levelGenerator.GeneratePlatforms();
        GridTile* tile = fresh.levelGenerator.GetTile({5, 0});
        fresh.levelGenerator.EnableTile({5, 0}, false);
        tile->platformInfo = std::make_shared<PlatformInfo>();
        tile->platformInfo->type = type;
        // State 3 is fully broken, so the leaf cannot carry the player from the start.
        tile->platformInfo->platformBreakState = 3;
        fresh.levelGenerator.EnableTile({5, 0}, true);
        fresh.player.PLayerInput(1);
        // Just over half a second, enough for the jump to arrive and the drop to begin.
        for (int i = 0; i < 31; ++i) fresh.Tick(1.0f / 60);
        EXPECT_EQ(fresh.player.currentTile, nullptr) << static_cast<int>(type);
        EXPECT_NE(fresh.player.playerState, PlayerState::Standing);
    }
}

// The leaf switching off under the player makes the tiles of the column below on the spot (they
// were never in view): the platforms' step must not trip over the objects made meanwhile.
TEST_F(JumperTest, ALeafThatDropsThePlayerIntoUnseenRowsBuildsThemMidStep) {
    Start(100, 3);
    LevelGenerator& generator = world.levelGenerator;
    generator.ChangeGenerateTime(1000);  // no pass brings those rows into view first
    const GridPos high{500, 60};
    auto info = std::make_shared<PlatformInfo>();
    info->type = PlatformType::OnOff;
    auto* leaf = static_cast<OnOffPlatform*>(generator.TakePlatform(PlatformType::OnOff));
    leaf->SetPlatformInfo(info);
    leaf->SetInterval(0.1f);
    GridTile* tile = generator.AddTile(high, leaf);
    tile->platformInfo = info;
    // Tile, state and position are set by hand and must agree, as no jump brought the player here.
    world.player.currentTile = tile;
    world.player.playerState = PlayerState::Standing;
    world.player.position = PlatformPos(high);
    const std::size_t before = generator.AllPlatforms().size();
    // Twice the switching interval, so the leaf turns off within these ticks, while the world is
    // stepping its platforms.
    Step(0.2f);
    EXPECT_EQ(world.player.playerState, PlayerState::Falling);
    // The list grew during the step itself, which is the situation that the platforms' loop has to
    // withstand.
    EXPECT_GT(generator.AllPlatforms().size(), before);
    StepUntilStill();
    ASSERT_NE(world.player.currentTile, nullptr);
    EXPECT_LT(world.player.currentTile->gridPos.y, 60);
}
