/*
 * Checks the racing course's rules one at a time: platform contacts and spawning, runners' jumps
 * and queues, rivals' choices, levels, rewards, lanes and camera framing. Most tests place
 * platforms by hand, attach runners to them and call a single step or decision directly, so that
 * nothing else moves; a few let the whole world tick. The fixture has already selected level 0,
 * with three lanes and a length of 120. Results are read from the platforms and runners themselves
 * and from what the fake host recorded.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/minigames/racing/RacingFixture.h"

namespace {

using namespace PetsRacing;
using racingtest::RacingTest;

// --- platforms ---

TEST_F(RacingTest, PlatformsThatMeetTradeSpeedsOnceHoweverOftenTheyTouch) {
    // Both rafts are 6 long with 0.5 between them, and they close at 3 - 1 = 2 per second, so they
    // meet after about a quarter of a second.
    Platform* behind = Place(1, 0, 3);
    Platform* ahead = Place(1, 6.5f, 1);
    Run(2);  // they meet within the first second and stay touching a while
    // The trade happened once: the one behind goes on slower than the one ahead.
    EXPECT_LT(behind->moveSpeed, ahead->moveSpeed);
    // A second trade during the long contact would hand the 3 back to the raft behind. Its
    // `switched` still names the partner it traded with.
    EXPECT_NEAR(ahead->moveSpeed, 3, 0.05f);
    EXPECT_EQ(behind->switched, ahead);
}

TEST_F(RacingTest, ALongRaftTouchesEveryRaftOverItNotOnlyItsNeighbourAndOtherLanesNever) {
    // Placed out of order, so the first step sorts them: the long one holds the short two.
    Platform* right = Place(1, 3, 0, 0);
    // Sorted by x the lane reads 0, 1, 3, so the raft at 3 is not the long raft's direct neighbour
    // and is found only by looking past the one at 1.
    Platform* inside = Place(1, 1, 0, 0);
    Platform* longRaft = Place(1, 0, 0, 2);
    // It overlaps the others along the course, so only its lane keeps it out of their contacts.
    Platform* below = Place(0, 0.5f, 0, 2);
    // All speeds are 0, so one tick is enough to find the contacts and nothing drifts apart.
    world.Tick(1.0f / 60);
    auto touches = [](const Platform* a, const Platform* b) {
        return std::find(a->touching.begin(), a->touching.end(), b->id) != a->touching.end();
    };
    EXPECT_TRUE(touches(longRaft, inside));
    EXPECT_TRUE(touches(longRaft, right)) << "past its neighbour";
    EXPECT_TRUE(touches(inside, right));
    EXPECT_TRUE(below->touching.empty()) << "another lane";
}

TEST_F(RacingTest, ARushingPlatformStopsRushingWhicheverSideHandlesTheHitFirst) {
    // Expected speeds after both platforms have handled the hit, and whether the warning line is
    // logged.
    struct Case {
        bool rusherFirst;
        float rusher, front;
        bool warned;
    };
    // The order decides the speeds. With the rusher first it takes over the front's 1.5 and the
    // front drops to 0.5; with the front first the rusher stops and the front goes on at 2. Either
    // way neither is catching up afterwards.
    for (const Case c : {Case{true, 1.5f, 0.5f, false}, Case{false, 0, 2, true}}) {
        host.lines.clear();
        Platform* rusher = Place(0, 0, 0);
        Platform* front = Place(0, 5, 1.5f);
        rusher->SetSpeed(Platform::catchUpSpeed, true);
        // Both sides handle the same contact, called directly and without a tick, so platforms
        // left from the earlier case play no part.
        if (c.rusherFirst) {
            rusher->HitPlatform(front);
            front->HitPlatform(rusher);
        } else {
            front->HitPlatform(rusher);
            rusher->HitPlatform(front);
        }
        EXPECT_FLOAT_EQ(rusher->moveSpeed, c.rusher) << c.rusherFirst;
        EXPECT_FLOAT_EQ(front->moveSpeed, c.front) << c.rusherFirst;
        EXPECT_FALSE(rusher->catchingUp || front->catchingUp);
        EXPECT_EQ(host.Has("super change ?"), c.warned);
    }
}

TEST_F(RacingTest, StaticAndFinishedPlatformsDoNotTrade) {
    Platform* a = Place(0, 0, 2);
    Platform* stopped = Place(0, 5, 0);
    stopped->isStatic = true;
    // The moving raft takes over the 0 of the static one, which gets nothing in return.
    a->HitPlatform(stopped);
    EXPECT_EQ(a->moveSpeed, 0);
    EXPECT_EQ(stopped->moveSpeed, 0);

    Platform* carrying = Place(1, 100, 1);
    Platform* other = Place(1, 95, 3);
    // A platform that has finished with a runner on it leaves both speeds as they were, even
    // though the other is faster and behind.
    carrying->finishedLevel = true;
    carrying->isFluffinOn = true;
    carrying->HitPlatform(other);
    EXPECT_EQ(carrying->moveSpeed, 1);
    EXPECT_EQ(other->moveSpeed, 3);
}

TEST_F(RacingTest, TheSpawnerDrawsTemplatesByWeightAndRefusesTheFinishAndOccupiedSpace) {
    // Weights 30, 50, 20: the size of the platform tells which template came.
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 300; ++i) {
        // Emptying the list keeps the same spot free for every draw; otherwise the second one
        // would be refused as occupied.
        world.spawnedPlatforms.clear();
        Platform* p = world.SpawnPlatformAt(-1, 0, 1, 10, false);
        ASSERT_NE(p, nullptr);
        // The templates are 4.5, 6 and 8 long, so limits at 5 and 7 tell them apart.
        counts[p->GetSize() < 5 ? 0 : p->GetSize() < 7 ? 1 : 2]++;
    }
    // About 90, 150 and 60 of the 300 draws are expected. Only their order is checked, which
    // leaves room for chance.
    EXPECT_GT(counts[1], counts[0]);
    EXPECT_GT(counts[0], counts[2]);
    // The loop's last platform still stands at 10 in lane 0, so 10.5 overlaps it. From here on, a
    // first argument of 1 asks for that template instead of drawing one.
    EXPECT_EQ(world.SpawnPlatformAt(1, 0, 1, 10.5f, false), nullptr) << "the space is taken";
    EXPECT_EQ(world.SpawnPlatformAt(1, 0, 1, 117.5f, false), nullptr) << "its end would reach the finish";
    EXPECT_EQ(world.SpawnPlatformAt(1, 3, 1, 40, false), nullptr) << "no fourth lane";
    // With -1 the template is drawn by weight, and a single template with weight 0 leaves nothing
    // to draw.
    world.startingLevelData[0].platformPrefabs = {{"a", 6, 1.2f, 5.6f, 0, 0}};
    EXPECT_EQ(world.SpawnPlatformAt(-1, 0, 1, 60, false), nullptr) << "a total chance of 0";
}

TEST_F(RacingTest, CoinsComeAtMostOncePerBatchAndOnlyOnAheadPlatforms) {
    // The platforms below reach x = 4000, so the finish is moved far beyond them; otherwise the
    // spawner would refuse most of them.
    world.levelLength = 1e6f;
    int coins = 0;
    for (int n = 1; n <= 400; ++n) {
        // Only an even n may carry a coin. Steps of 10 along the course keep these 6 long rafts
        // clear of each other.
        Platform* p = world.SpawnPlatformAt(1, n % 3, 1, static_cast<float>(n) * 10, n % 2 == 0);
        ASSERT_NE(p, nullptr);
        if (p->hasCoin) {
            ++coins;
            EXPECT_EQ(n % 2, 0) << "only platforms that may carry one";
            // Coins come in the second half of every 40 platforms, so 400 platforms hold ten such
            // batches, which gives the upper limit of 10 checked below.
            EXPECT_GE(n % 40, 20);
            EXPECT_LE(n % 40, 39);
        }
    }
    EXPECT_LE(coins, 10);
    EXPECT_GT(coins, 0);
}

// --- runners ---

TEST_F(RacingTest, AJumpFindsTheNextLaneOrEndsInTheWaterWhereTheLastChanceMayCatchIt) {
    Platform* start = Place(1, 10, 0);
    Place(2, 12, 0);
    PlayerFluffin runner(world);
    runner.AttachToPlatform(start, {0, 0}, true, JumpDirection::DOWN);
    runner.TryJump(JumpDirection::UP);
    // TryJump attaches the runner to its target at once, so the new lane can be read without any
    // step in between.
    EXPECT_EQ(runner.platform()->lane, 2);
    EXPECT_FALSE(runner.gameEnded);

    // Nothing below: into the water, then the life vest and the loss.
    Platform* lone = Place(1, 40, 0);
    PlayerFluffin swimmer(world);
    swimmer.AttachToPlatform(lone, {0, 0}, true, JumpDirection::DOWN);
    swimmer.TryJump(JumpDirection::DOWN);
    EXPECT_TRUE(swimmer.jumpingToWater);
    // One second of physics covers the jump and the landing in the water, where the vest and the
    // loss follow.
    for (int i = 0; i < 60; ++i) swimmer.PhysicsStep(1.0f / 60);
    EXPECT_TRUE(swimmer.lifeVest);
    EXPECT_TRUE(swimmer.gameEnded);

    // A platform of another lane under the landing point saves it at once.
    Platform* from = Place(1, 70, 0);
    Platform* saver = Place(0, 71.5f, 0);
    PlayerFluffin lucky(world);
    lucky.AttachToPlatform(from, {0, 0}, true, JumpDirection::DOWN);
    // Moving the raft away before the jump and back after it makes the jump itself find no target,
    // so only the check at the landing can save the runner.
    saver->position.x = 300;  // not within the cast's reach when it jumps
    lucky.TryJump(JumpDirection::DOWN);
    ASSERT_TRUE(lucky.jumpingToWater);
    saver->position.x = 71;  // drifted under the landing point meanwhile
    for (int i = 0; i < 40; ++i) lucky.PhysicsStep(1.0f / 60);
    EXPECT_EQ(lucky.platform(), saver);
    // The rescue comes before the loss: neither the end of the game nor the vest was set on the
    // way.
    EXPECT_FALSE(lucky.gameEnded);
    EXPECT_FALSE(lucky.lifeVest);
}

TEST_F(RacingTest, RunnersOnOnePlatformQueueFromTheFrontAndMoveUpWhenOneLeaves) {
    Platform* raft = Place(1, 20, 0, 2);
    EnemyFluffin a(world), b(world), c(world);
    // The order of attaching is the order of the queue, so `a` gets the place at the front.
    for (Fluffin* f : {static_cast<Fluffin*>(&a), static_cast<Fluffin*>(&b), static_cast<Fluffin*>(&c)})
        f->AttachToPlatform(raft, {0, 0}, true, JumpDirection::DOWN);
    // The front place lies two renderer widths inside the walkable end, and each later runner
    // waits one mesh width further back.
    const float front = raft->GetWalkableExtents() - Fluffin::rendererWidth * 2;
    EXPECT_FLOAT_EQ(a.endPosition.x, front);
    EXPECT_FLOAT_EQ(b.endPosition.x, front - Fluffin::meshWidth);
    EXPECT_FLOAT_EQ(c.endPosition.x, front - 2 * Fluffin::meshWidth);
    // When the front runner leaves, `b` takes its place and `c` takes the one `b` had. Only the
    // end positions are compared; nobody has walked yet.
    a.RemoveFromPlatform();
    EXPECT_FLOAT_EQ(b.endPosition.x, front);
    EXPECT_FLOAT_EQ(c.endPosition.x, front - Fluffin::meshWidth);
}

TEST_F(RacingTest, ASwipeJumpsOnlyPastSixtyPixelsAndWinsOverAButtonInTheSameFrame) {
    struct Case {
        bool moved;
        float dy;
        bool jumps;
    };
    // The limit is exclusive: 61 pixels jump in either direction and 60 do not. The last case is a
    // plain tap with no move between press and lift.
    for (const Case c : {Case{true, 61, true}, Case{true, 60, false}, Case{true, -61, true}, Case{false, 0, false}}) {
        world.spawnedPlatforms.clear();
        Platform* mid = Place(1, 10, 0);
        Place(2, 12, 0);
        Place(0, 12, 0);
        PlayerFluffin runner(world);
        runner.AttachToPlatform(mid, {0, 0}, true, JumpDirection::DOWN);
        // The first argument is the touch phase: 0 when the finger goes down, 1 when it moves and
        // 3 when it lifts.
        runner.OnTouch(0, {500, 300});
        if (c.moved) runner.OnTouch(1, {500, 300 + c.dy});
        runner.OnTouch(3, {500, 300 + c.dy});
        // The touches only register the swipe, and the jump is made in the next frame step.
        runner.FrameStep(1.0f / 60);
        EXPECT_EQ(runner.platform() != mid, c.jumps) << c.dy;
        if (c.jumps) {
            // A swipe towards larger y goes one lane up, from 1 to 2, and the opposite one goes
            // down to 0.
            EXPECT_EQ(runner.platform()->lane, c.dy > 0 ? 2 : 0);
        }
    }
    // A finger that went down while the runner was in the water (the retry button) and lifts
    // after the respawn is no swipe, however far from the screen's corner it lifts.
    {
        world.spawnedPlatforms.clear();
        Platform* mid = Place(1, 10, 0);
        Place(2, 12, 0);
        PlayerFluffin runner(world);
        runner.AttachToPlatform(mid, {0, 0}, true, JumpDirection::DOWN);
        runner.gameEnded = true;
        // This press comes while the runner's game has ended, so it must not leave a swipe start
        // behind for the move and lift after the respawn.
        runner.OnTouch(0, {720, 271});
        runner.gameEnded = false;
        runner.OnTouch(1, {720, 271});
        runner.OnTouch(3, {720, 271});
        runner.FrameStep(1.0f / 60);
        EXPECT_EQ(runner.platform(), mid);
    }
    // Both in one frame: the swipe's up, not the button's down.
    world.spawnedPlatforms.clear();
    Platform* mid = Place(1, 10, 0);
    Place(2, 12, 0);
    Place(0, 12, 0);
    PlayerFluffin runner(world);
    runner.AttachToPlatform(mid, {0, 0}, true, JumpDirection::DOWN);
    // The button registers its jump first and the swipe after it, and both wait for the same frame
    // step. Lanes 2 and 0 each hold a raft, so the lane reached shows which one won.
    runner.OnPressButton(JumpDirection::DOWN);
    runner.OnTouch(0, {500, 300});
    runner.OnTouch(1, {500, 400});
    runner.OnTouch(3, {500, 400});
    runner.FrameStep(1.0f / 60);
    EXPECT_EQ(runner.platform()->lane, 2);
}

TEST_F(RacingTest, ButtonsAreIgnoredWhileWalkingInAndTheFirstAcceptedPressStopsThePulse) {
    world.buttonsPulsing = true;
    PlayerFluffin runner(world);
    // While canJump is off a press does nothing at all: it neither registers a jump nor stops the
    // pulse.
    runner.canJump = false;
    runner.OnPressButton(JumpDirection::UP);
    EXPECT_TRUE(world.buttonsPulsing);
    EXPECT_EQ(runner.buttonRegisteredJump, JumpDirection::NONE);
    runner.canJump = true;
    runner.didFinish = true;
    runner.OnPressButton(JumpDirection::UP);
    EXPECT_FALSE(world.buttonsPulsing) << "after the finish a press stops the pulse";
    EXPECT_EQ(runner.buttonRegisteredJump, JumpDirection::NONE) << "but registers no jump";
    // Starting the game does not switch the pulse back on once a press has ended it.
    world.StartGame();
    EXPECT_FALSE(world.buttonsPulsing) << "for the rest of the scene";
}

TEST_F(RacingTest, WaitingAtTheFrontSlowsThePlatformEveryFiveSeconds) {
    Platform* raft = Place(1, 10, 1);
    // The raft is kept from moving along the course, while its moveSpeed of 1 can still be
    // lowered.
    raft->isMoving = false;
    PlayerFluffin runner(world);
    // An offset of 10 lies past the front of a raft 6 long, so a single physics step brings the
    // runner to the end.
    runner.AttachToPlatform(raft, {10, 0}, true, JumpDirection::DOWN);
    runner.PhysicsStep(0.01f);
    ASSERT_TRUE(runner.atTheEnd);
    world.gameStarted = true;
    // 300 frames make five seconds, and each such wait takes 0.4 off the speed: 1, 0.6, 0.2 and
    // then 0, as it does not go negative.
    for (float expected : {0.6f, 0.2f, 0.0f}) {
        for (int i = 0; i < 300; ++i) runner.FrameStep(1.0f / 60);
        EXPECT_NEAR(raft->moveSpeed, expected, 1e-4f);
    }
}

// --- rivals ---

TEST_F(RacingTest, RivalsChooseTheirLaneByTheDecisionTable) {
    struct Case {
        float up, down;  // speeds; negative: none there
        bool upLonger, downLonger;
        JumpDirection expected;
    };
    // The rival's own raft runs at 2 and is of the medium length. With both neighbours faster, a
    // longer one wins even over a slower one. A single slower neighbour is taken at 1 if it is
    // longer, but not at 0.4.
    const Case cases[] = {
        {3, 4, false, false, JumpDirection::UP},      // both faster: the slower of the two
        {4, 3, true, false, JumpDirection::UP},       // up longer
        {4, 3, false, false, JumpDirection::DOWN},
        {3.4f, -1, false, false, JumpDirection::UP},  // only up, faster
        {1, -1, true, false, JumpDirection::UP},      // only up, a little slower but longer
        {1, -1, false, false, JumpDirection::NONE},
        {0.4f, -1, true, false, JumpDirection::NONE}, // far too slow
        {-1, 2.5f, false, false, JumpDirection::DOWN},
        {-1, -1, false, false, JumpDirection::NONE},
    };
    for (const Case& c : cases) {
        world.spawnedPlatforms.clear();
        Platform* current = Place(1, 10, 2, 1);
        // A longer neighbour uses the 8 long template, the others the same 6 long one as the
        // current raft. A negative speed places nothing in that lane.
        if (c.up >= 0) Place(2, 12.5f, c.up, c.upLonger ? 2 : 1);
        if (c.down >= 0) Place(0, 12.5f, c.down, c.downLonger ? 2 : 1);
        EnemyFluffin rival(world);
        rival.AttachToPlatform(current, {0, 0}, true, JumpDirection::DOWN);
        // Decide only returns the choice and the rival stays where it is, so no step is needed.
        EXPECT_EQ(rival.Decide(), c.expected) << c.up << " " << c.down << " " << c.upLonger;
    }
}

TEST_F(RacingTest, ARivalFarFromThePlayerIsBroughtBackOnlyInTheFirstSixtyPercent) {
    world.SetCurrentLevel(-1);
    world.levelLength = 100;
    // On a course of length 100 these two values lie on either side of the 60 percent limit.
    for (const auto& [playerProgress, teleports] : {std::pair{55.0f, true}, std::pair{61.0f, false}}) {
        // A side platform left from the earlier pass would block a new one, so the list starts
        // empty each time.
        world.spawnedSidePlatforms.clear();
        world.player = std::make_unique<PlayerFluffin>(world);
        world.player->progression = playerProgress;
        world.cameraPos.x = playerProgress;
        EnemyFluffin rival(world);
        Platform* raft = Place(1, 10, 0);
        rival.AttachToPlatform(raft, {0, 0}, true, JumpDirection::DOWN);
        // The rival is 45 or 51 units behind the player, so distance alone would call for help in
        // both passes.
        rival.progression = 10;
        // The delay of 0.001 s runs out within the single step of 0.01 s, so the check for a rival
        // too far away happens in it.
        rival.catchUpRoutines = {0.001f};
        rival.FrameStep(0.01f);
        // A rival that was brought back has a wait before it jumps in, and that wait shows the
        // teleport took place.
        EXPECT_EQ(rival.jumpWaitIn > 0, teleports) << playerProgress;
        EXPECT_EQ(world.spawnedSidePlatforms.size(), teleports ? 1u : 0u);
    }
    // A second side platform is refused while one is in view.
    Vec3 where;
    // The second pass made no side platform, so the first call here finds the way free and the
    // second is refused because of the first.
    world.player->progression = 10;
    ASSERT_TRUE(world.CreateSidePlatform(where));
    EXPECT_FALSE(world.CreateSidePlatform(where));
}

TEST_F(RacingTest, OnlyRivalsStillRacingAndShortOfTheLastStretchAreRushed) {
    world.levelLength = 100;
    Platform* early = Place(0, 10, 1);
    Platform* late = Place(2, 95, 1);
    EnemyFluffin a(world), b(world);
    a.AttachToPlatform(early, {0, 0}, true, JumpDirection::DOWN);
    b.AttachToPlatform(late, {0, 0}, true, JumpDirection::DOWN);
    a.progression = 10;
    b.progression = 95;
    // A rival in the water: its platform is the one it jumped from.
    a.RemoveFromPlatform();
    a.gameEnded = true;
    a.SpeedUp();
    b.SpeedUp();
    EXPECT_EQ(early->moveSpeed, Platform::catchUpSpeed);
    EXPECT_TRUE(early->catchingUp);
    // At 95 of 100 this rival is already in the last stretch, so its raft keeps its speed of 1.
    EXPECT_EQ(late->moveSpeed, 1);
}

// --- levels and results ---

TEST_F(RacingTest, LevelNumbersChooseDesignedLevelsThenRepeatingOnesAndADebugSelectionOnce) {
    // With -1 no level is named, and the first designed one is chosen.
    world.SetCurrentLevel(-1);
    EXPECT_EQ(world.currentLevel, 0);
    EXPECT_EQ(world.levelLength, 120);
    world.SetCurrentLevel(1);
    EXPECT_EQ(world.levelLength, 160);
    // Level 5 is past the two designed levels, so the repeating one with its length of 200 is
    // used.
    world.SetCurrentLevel(5);
    EXPECT_EQ(world.levelLength, 200);
    // The debug selection takes precedence over the argument 2 and is cleared as it is used, so
    // the next call follows its argument again.
    world.debugSelectedLevel = 9998;
    world.SetCurrentLevel(2);
    EXPECT_EQ(world.currentLevel, 0) << "clamped to the last repeating level";
    EXPECT_EQ(world.debugSelectedLevel, -1);
    EXPECT_EQ(world.Difficulty(0), 0);
    // Difficulty rises from 0 at the start to 100 at the end of the level, here at 200.
    EXPECT_NEAR(world.Difficulty(200), 100, 1e-3f);
}

TEST_F(RacingTest, AFirstPlaceStoresTheLevelAndPaysItsRewardsWhileASecondStoresNothing) {
    world.earnCurrency = "star";
    world.SetCurrentLevel(-1);
    world.collectedCoins = 4;
    world.OnWinGame(0);
    EXPECT_EQ(host.saved, std::vector<int>{0});
    EXPECT_EQ(world.rewardsText, "star,3;bolt,1");
    EXPECT_EQ(host.paid["star"], 3);
    EXPECT_EQ(host.paid["bolt"], 1);
    // The 4 collected coins and the 3 stars of the reward add up to 7. The bolt is left out
    // because `star` is the currency being earned.
    EXPECT_EQ(world.GetTotalEarnedCurrencyAmount(), 7);

    host.saved.clear();
    // Level 7 plays a repeating level, but the saved number must go on counting, so 7 is stored
    // and not an index into the repeating list.
    world.SetCurrentLevel(7);  // past the designed levels: the counter itself is stored
    world.OnWinGame(0);
    EXPECT_EQ(host.saved, std::vector<int>{7});
    host.saved.clear();
    // Places count from 0, so this is the second place: it still pays its 2 stars but saves no
    // level.
    world.OnWinGame(1);
    EXPECT_TRUE(host.saved.empty());
    EXPECT_EQ(world.rewardsText, "star,2");
}

TEST_F(RacingTest, PrizesShowOnlyForPlacesTheRaceCanFillSpacedAlongTheStep) {
    world.podium.position = {0, 0, 0};
    // The argument is the last place that can be filled, so 1 covers places 0 and 1 and leaves the
    // third place's star out.
    world.podium.SpawnPrizes(1);
    ASSERT_EQ(world.podium.prizes.size(), 6u);  // place 0: 3 stars and a bolt; place 1: 2 stars
    EXPECT_EQ(world.podium.prizes[3].currency, "bolt");
    // Three prizes further along is 2.1, so neighbouring prizes stand 0.7 apart.
    EXPECT_NEAR(world.podium.prizes[3].position.x - world.podium.prizes[0].position.x, 2.1f, 1e-4f);
    // A new call replaces the earlier prizes: 4 remain, not 6 + 4.
    world.podium.SpawnPrizes(0);
    EXPECT_EQ(world.podium.prizes.size(), 4u);
}

// --- lanes and framing ---

TEST_F(RacingTest, TheLaneCountSetsTheLaneLayoutOnlyForTwoToSixLanes) {
    struct Case {
        int lanes;
        float y, distance;
    };
    // Two things change with the count: the y the lanes start from and, from five lanes on, a
    // closer spacing of 1.5.
    for (const Case c : {Case{2, -1, 2}, Case{3, -2, 2}, Case{4, -3, 2}, Case{5, -3, 1.5f}, Case{6, -4, 1.5f}}) {
        world.SetNumberOfLanes(c.lanes);
        EXPECT_EQ(world.GetNumberOfLanes(), c.lanes);
        EXPECT_EQ(world.generatorPosition.y, c.y) << c.lanes << " lanes";
        EXPECT_EQ(world.distanceBetweenLanes, c.distance) << c.lanes << " lanes";
    }
    world.SetNumberOfLanes(7);
    // The count itself is taken over as 7, while the layout stays the one set for six lanes.
    EXPECT_EQ(world.GetNumberOfLanes(), 7);
    EXPECT_EQ(world.generatorPosition.y, -4) << "an unknown count keeps the layout";
    EXPECT_EQ(world.distanceBetweenLanes, 1.5f);
}

TEST_F(RacingTest, EveryLaneGetsAStripAlongTheCourseUnlessTheToggleIsOff) {
    // The fixture's SetCurrentLevel(0) has already laid the strips, one for each of the three
    // lanes.
    ASSERT_EQ(world.spawnedBackgroundLanes.size(), 3u);
    for (int lane = 0; lane < 3; ++lane) {
        const PetsRacing::LaneStrip& strip = world.spawnedBackgroundLanes[static_cast<std::size_t>(lane)];
        // A strip is centred on the course: x is 60 for a length of 120.
        EXPECT_EQ(strip.position.x, 60);
        EXPECT_EQ(strip.position.y, world.LaneY(lane));
        EXPECT_EQ(strip.length, 120);
    }
    world.backgroundLanesToggle = false;
    // The toggle takes effect when a level is set, so choosing another level is what removes the
    // strips.
    world.SetCurrentLevel(1);
    EXPECT_TRUE(world.spawnedBackgroundLanes.empty()) << "a new level clears the old strips";
}

TEST_F(RacingTest, TheFramingOffsetAndTheAspectRatioFollowTheScreen) {
    using PetsRacing::CameraOffset;
    // This width is the neutral one, and the sign of the offset tells on which side of it a screen
    // lies.
    EXPECT_EQ(CameraOffset::GetOffset(8.887916f), 0);
    EXPECT_GT(CameraOffset::GetOffset(6.6f), 0) << "a narrower screen moves the tracked point right";
    EXPECT_LT(CameraOffset::GetOffset(10), 0);
    // The ratio comes in lowest terms: 1920 and 1080 share the factor 120, which gives 16 to 9,
    // and 2048 and 1536 share 512, which gives 4 to 3.
    EXPECT_EQ(CameraOffset::GetAspectRatio(1920, 1080), (std::pair<float, int>{16, 9}));
    EXPECT_EQ(CameraOffset::GetAspectRatio(2048, 1536), (std::pair<float, int>{4, 3}));
    EXPECT_EQ(CameraOffset::GetAspectRatio(1000, 1000), (std::pair<float, int>{1, 1}));
    EXPECT_EQ(CameraOffset::GetAspectRatio(1920, 0), (std::pair<float, int>{0, 0})) << "no height, no ratio";
}

}  // namespace
