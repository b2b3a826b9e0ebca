#include <gtest/gtest.h>

#include <string>

#include "tests/desktop/OffscreenSceneTest.h"
#include "tests/support/RacingSceneFixture.h"

namespace {

using namespace PetsRacing;

/// The race drawn offscreen at 1280 x 720: mid-race, the lose window and the podium.
class RacingSceneTest : public testsupport::OffscreenSceneTest<testsupport::RacingSceneFixture> {
protected:
    // As a child looks at the river: a raft just ahead in the lane above or below is worth a swipe.
    bool RaftAhead(int lane) {
        const float x = world().player->WorldPosition().x;
        for (Platform* p : world().GetPlatformsInLane(lane))
            if (p->position.x - p->GetExtents() < x + 1.6f && p->position.x + p->GetExtents() > x + 1.2f &&
                p->moveSpeed >= world().player->platform()->moveSpeed - 0.2f)
                return true;
        return false;
    }
    void RaceOn() {
        PlayerFluffin& p = *world().player;
        if (world().playerLost) {
            // The lose window's retry button.
            input->Finger(0).Press({720, 271}).Hold(2).Release();
            StepFrames(6);
            return;
        }
        if (p.atTheEnd && !p.IsJumping() && p.platform() && p.canJump) {
            const int lane = p.platform()->lane;
            if (lane < 2 && RaftAhead(lane + 1)) Swipe({900, 300}, 120);
            else if (lane > 0 && RaftAhead(lane - 1)) Swipe({900, 400}, -120);
        }
        StepFrames(6);
    }
};

TEST_F(RacingSceneTest, MidRaceTheLoseWindowAndThePodium) {
    frame->travellingFluffins = {"cat"};
    BuildScene();
    ASSERT_NE(GameManager::Instance.get(), nullptr) << log.Dump();
    ASSERT_TRUE(StepUntil([&] { return world().gameStarted; }, 600));
    StepSeconds(6);
    Shot("racing_mid.png");

    // Off the top lane into the water: the lose window with the creature in its life vest.
    bool lost = false;
    for (int i = 0; i < 400 && !lost; ++i) {
        PlayerFluffin& p = *world().player;
        if (p.atTheEnd && !p.IsJumping() && p.canJump && p.platform()) Swipe({900, 300}, 120);
        StepFrames(5);
        lost = world().playerLost;
    }
    ASSERT_TRUE(lost);
    StepFrames(20);
    ASSERT_TRUE(PetsRacingUI::Instance->IsLoseWindowOpen());
    Shot("racing_lose.png");

    for (int i = 0; i < 6000 && !world().readyToLeave; ++i) RaceOn();
    ASSERT_TRUE(world().readyToLeave) << "the race ends";
    StepFrames(105);  // the window's first confetti flies 1.5 s after it opens
    EXPECT_TRUE(PetsRacingUI::Instance->IsWinWindowOpen());
    Shot("racing_win.png");
    EXPECT_EQ(log.CountContaining("racing/"), 0) << "every picture of the race reads\n" << log.Dump();
}

// The podium as the player steps onto it, before the win window comes.
TEST_F(RacingSceneTest, ThePodium) {
    frame->travellingFluffins = {"cat"};
    BuildScene();
    ASSERT_TRUE(StepUntil([&] { return world().gameStarted; }, 600));
    for (int i = 0; i < 6000 && world().playerPlace < 0; ++i) RaceOn();
    ASSERT_GE(world().playerPlace, 0);
    ASSERT_TRUE(StepUntil([&] { return world().podium.nextButtonIn > 0; }, 900));
    StepFrames(30);
    Shot("racing_podium.png");
}

}  // namespace
