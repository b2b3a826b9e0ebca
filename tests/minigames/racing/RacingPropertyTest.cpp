#include <gtest/gtest.h>

#include "tests/minigames/racing/RacingFixture.h"

namespace {

using namespace PetsRacing;

// A child's way of racing: waits at the front of its platform, then swipes towards a lane
// where a platform is within reach, now and then the wrong way; after a fall it retries.
class ChildBot {
public:
    explicit ChildBot(std::uint32_t seed) : random_(seed) {}
    void Act(RacingWorld& world, float dt) {
        PlayerFluffin& player = *world.player;
        if (world.playerLost) {
            if ((wait_ += dt) > 1.0f) {
                wait_ = 0;
                world.RespawnPlayer();
            }
            return;
        }
        if (!player.atTheEnd || player.IsJumping() || !player.canJump) return;
        if ((wait_ += dt) < 0.6f) return;
        wait_ = 0;
        const JumpDirection direction = random_.Range(0, 2) == 0 ? JumpDirection::UP : JumpDirection::DOWN;
        player.OnTouch(0, {400, 300});
        player.OnTouch(1, {400, direction == JumpDirection::UP ? 380.0f : 220.0f});
        player.OnTouch(3, {400, direction == JumpDirection::UP ? 380.0f : 220.0f});
    }

private:
    engine::SeededRandom random_;
    float wait_ = 0;
};

class RacingProperty : public ::testing::TestWithParam<std::uint32_t> {};

// Over many seeds: every race ends with the win window; every runner either finishes or is
// respawned by the retry; no runner ever stands on a platform the course has removed.
TEST_P(RacingProperty, EveryRaceEndsAndNoRunnerIsLeftOnARemovedPlatform) {
    racingtest::FakeHost host;
    RacingWorld world(host, GetParam());
    world.startingLevelData = {racingtest::Level(120)};
    world.repeatingLevelData = {racingtest::Level(140)};
    world.podium.winCurrencies = {{{"star", 3}}, {{"star", 2}}, {{"star", 1}}};
    world.rivalPool = {{"bunny", false, 5}, {"chick", true, 3}, {"cat", false, 4}};
    world.SetUpGame(-1, {"cat", false, 4});
    ChildBot bot(GetParam() * 31 + 1);
    int respawns = 0;
    const float dt = 1.0f / 60;
    float t = 0;
    for (; t < 600 && !world.readyToLeave; t += dt) {
        const bool wasLost = world.playerLost;
        bot.Act(world, dt);
        if (wasLost && !world.playerLost) ++respawns;
        world.Tick(dt);
        for (Fluffin* runner : world.Runners()) {
            if (!runner->parented) continue;
            const PlatformPtr p = runner->parent.lock();
            ASSERT_TRUE(p && !p->destroyed) << "seed " << GetParam() << " at " << t << " s";
        }
    }
    ASSERT_TRUE(world.readyToLeave) << "seed " << GetParam() << ": the race never ended; player at "
                                    << world.player->WorldPosition().x << "," << world.player->WorldPosition().y
                                    << " finished " << world.player->didFinish << " lost " << world.playerLost
                                    << " ended " << world.player->gameEnded << " jumping " << world.player->IsJumping()
                                    << " parented " << world.player->parented << " bridge " << world.player->onStartLine
                                    << " podium " << world.player->onPodium << " place " << world.playerPlace
                                    << " last " << (host.lines.empty() ? "" : host.lines.back());
    EXPECT_EQ(host.winWindows, 1);
    EXPECT_TRUE(world.player->didFinish);
    EXPECT_EQ(host.loseWindows, respawns + (world.playerLost ? 1 : 0));
    EXPECT_EQ(world.enemiesCount, 2);
    for (const auto& rival : world.enemies)
        EXPECT_TRUE(rival->didFinish || rival->gameEnded || rival->progression > 0) << rival->animalKey;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RacingProperty, ::testing::Range<std::uint32_t>(1, 61));

}  // namespace
