/*
 * Plays the golf scene from level choice to win or loss and checks the game manager's state along
 * the way. Most tests build a small walled course, skip the intro, press coloured buttons with a
 * scripted finger and step frames until the physics has done its part. The order matters: the ball
 * is kinematic and play is not running until the intro is over. Progress is read back from the
 * saved data, and gravity is shared by the whole physics world, so its restoring is tested too.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "tests/minigames/golf/GolfFixture.h"

namespace golftest {

using Golf::ElementKind;
using Golf::InteractableColor;
using Golf::SlidingDoor;
using engine::Vec2;

// Adds course builders to the golf fixture. They return plain level data, which BuildScene puts in
// place of the authored list before the first frames run.
class GolfFlowTest : public GolfFixture {
protected:
    /// The frame of walls every test course stands in.
    static std::vector<Golf::CourseElement> Box() {
        // With positions as centres, the outer edges fall at x = -12 and 12 and y = -7.5 and 7.5,
        // exactly the bounds that Level sets. The floor's top is at y = -6.5, which is why parts
        // on the ground sit near -6.
        return {Element(ElementKind::Wall, {0, -7}, {24, 1}), Element(ElementKind::Wall, {0, 7}, {24, 1}),
                Element(ElementKind::Wall, {-11.5f, 0}, {1, 14}), Element(ElementKind::Wall, {11.5f, 0}, {1, 14})};
    }
    // Makes a list of a single level, so level 0 is the one played. The walls come first and the
    // extra elements keep their order, which lets a test find pick-ups by index.
    static std::vector<std::optional<Golf::GolfLevel>> Only(std::vector<Golf::CourseElement> extra, Vec2 spawn = {0, 3}) {
        std::vector<Golf::CourseElement> elements = Box();
        elements.insert(elements.end(), extra.begin(), extra.end());
        return {Level(std::move(elements), spawn)};
    }
    // The element's own position is the open stop, where the door starts; the closed stop is
    // stored separately.
    static Golf::CourseElement Door(InteractableColor color, Vec2 open, Vec2 closed) {
        Golf::CourseElement door = Element(ElementKind::SlidingDoor, open, {2, 0.4f}, color);
        door.closedPosition = closed;
        door.speed = 2;
        return door;
    }
    // Returns the first door of that colour, or null if the course has none, so callers assert
    // before using it.
    SlidingDoor* DoorOf(InteractableColor color) {
        for (SlidingDoor* door : Parts<SlidingDoor>())
            if (door->GetInteractableColor() == color) return door;
        return nullptr;
    }
};

TEST_F(GolfFlowTest, TheLevelComesFromTheSavedProgress) {
    BuildScene();
    struct Case {
        std::optional<int> saved;
        bool restarted;
        int level;
    };
    // The saved number is the last completed level. With 4 saved, a normal start gives 5 and a
    // restart gives 4 again; with nothing saved both give 0.
    const Case cases[] = {{std::nullopt, false, 0}, {std::nullopt, true, 0}, {0, false, 1},
                          {0, true, 0},             {4, false, 5},           {4, true, 4}};
    for (const Case& c : cases) {
        if (c.saved) SavedData::SetInt(Golf::GameManager::completedLevelSaveData, *c.saved);
        else SavedData::DeleteKey(Golf::GameManager::completedLevelSaveData);
        EXPECT_EQ(game()->ChooseLevel(c.restarted), c.level) << "saved " << c.saved.value_or(-1);
    }
}

TEST_F(GolfFlowTest, PastTheLastLevelRandomLevelsComeFromSixOnMarkedRepeating) {
    BuildScene();
    ASSERT_EQ(game()->gameLevels.size(), 8u);
    EXPECT_EQ(game()->repeatingLevels, (std::vector<int>{6, 7}));
    for (int draw : {0, 1}) {
        // The pushed number is the next random draw and acts as an index into the repeating
        // levels: 0 picks level 6 and 1 picks level 7. Level 8 is one past the end of the
        // eight-level list.
        random->PushInt(draw);
        game()->SetUpLevel(8);
        EXPECT_EQ(game()->loadedLevel, 6 + draw);
        EXPECT_TRUE(game()->isRepeating);
    }
    // A level inside the list must clear the repeating mark left by the calls above.
    game()->SetUpLevel(3);
    EXPECT_FALSE(game()->isRepeating);

    // With fewer than seven levels the last one is played over and over.
    game()->gameLevels.resize(3);
    // The entries 6 and 7 were gathered for eight levels and would point past the three that
    // remain.
    game()->repeatingLevels.clear();
    game()->SetUpLevel(5);
    EXPECT_EQ(game()->loadedLevel, 2);
    EXPECT_TRUE(game()->isRepeating);
    EXPECT_TRUE(log.HasContaining("track golf level start: Level_02 isRepeating: True")) << log.Dump();
}

TEST_F(GolfFlowTest, TheIntroVisitsEachPickUpThenTheSpawnAndATapCutsItShort) {
    BuildScene();  // level 0: two pick-ups
    auto* body = ball()->GetComponent<engine::Rigidbody2D>();
    EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Kinematic);
    EXPECT_TRUE(game()->introActive);
    // These waits bracket the intro's length. After 2.5 seconds the camera is at the first
    // pick-up, at 7.4 seconds play has not begun, and by 7.6 seconds the ball is dynamic and
    // followed by the camera.
    StepSeconds(2.5);
    const engine::Vec3 first = game()->GetLevelManager()->rewards[0]->transform()->position();
    EXPECT_NEAR(game()->defaultCameraFollowTransform->position().y, first.y, 0.1f);
    StepSeconds(4.9);
    EXPECT_FALSE(game()->gameRunning);
    StepSeconds(0.2);
    EXPECT_TRUE(game()->gameRunning);
    EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Dynamic);
    EXPECT_EQ(game()->cameraFollow.get(), ball()->transform());
}

TEST_F(GolfFlowTest, ATapThatEndsDuringTheIntroStartsPlayHalfASecondLater) {
    BuildScene();
    StepSeconds(1);
    // The tap needs its release to count. The intro ends within these few frames, but play waits a
    // further half second, so for a while both flags are false.
    input->Finger(0).Press({1024, 900}).Hold(1).Release();
    StepFrames(3);
    EXPECT_FALSE(game()->introActive);
    EXPECT_FALSE(game()->gameRunning);
    StepSeconds(0.5);
    EXPECT_TRUE(game()->gameRunning);
}

TEST_F(GolfFlowTest, TakingEveryMustCollectPickUpWinsSavesAndFreezesTheBall) {
    BuildScene();
    SkipIntro();
    // Gives the ball a second or so to drop and settle before the spring is pulled.
    StepFrames(60);
    PressButton(InteractableColor::YELLOW, 60);
    ASSERT_TRUE(StepUntil([this] { return game()->won; }, 300));
    EXPECT_FALSE(game()->gameRunning);
    // The default of -1 tells a missing entry from a saved level 0.
    EXPECT_EQ(SavedData::GetInt(Golf::GameManager::completedLevelSaveData, -1), 0);
    EXPECT_FALSE(ball()->GetComponent<engine::Rigidbody2D>()->simulated());
    EXPECT_EQ(game()->cameraFollow.get(), nullptr);
    StepSeconds(3);  // the pick-ups have reached the ball and gone from sight
    EXPECT_TRUE(game()->winUI->isOpen());
    game()->winUI->UpdateRewardText();
    EXPECT_EQ(game()->winUI->rewardText->text(), "x2");
    EXPECT_TRUE(log.HasContaining("track golf level end: Level_00  duration: ")) << log.Dump();
    EXPECT_EQ(CurrencyManager::Instance->GetCurrencyAmount("star"), 2);
}

TEST_F(GolfFlowTest, TheDebugWinEndsTheLevelAndIsSavedLikeAnyOther) {
    frame->debugSelectedLevel = 3;
    BuildScene();
    // The debug choice is used up by the scene's start, so it does not carry over to the next one.
    EXPECT_EQ(frame->debugSelectedLevel, -1);
    // The intro has not been skipped here: the debug win works before play has begun.
    frame->CompleteCurrentMinigame();
    EXPECT_TRUE(game()->won);
    EXPECT_EQ(SavedData::GetInt(Golf::GameManager::completedLevelSaveData, -1), 3);
}

TEST_F(GolfFlowTest, APressMovesOnlyThePartsOfItsColourAndOnlyUsedColoursHaveButtons) {
    // The ball starts on the floor between the doors, with a pick-up 8 units to either side, so it
    // stays out of the way while the doors are watched.
    BuildScene(Only({Door(InteractableColor::RED, {-4, 2}, {-4, -2}), Door(InteractableColor::RED, {4, 2}, {4, -2}),
                     Door(InteractableColor::BLUE, {0, 5}, {0, 1}), Element(ElementKind::Reward, {8, -5}),
                     Element(ElementKind::Reward, {-8, -5})},
                    {0, -5}));
    EXPECT_TRUE(game()->colorButtons[InteractableColor::RED]->activeSelf());
    EXPECT_TRUE(game()->colorButtons[InteractableColor::BLUE]->activeSelf());
    EXPECT_FALSE(game()->colorButtons[InteractableColor::GREEN]->activeSelf());
    EXPECT_FALSE(game()->colorButtons[InteractableColor::YELLOW]->activeSelf());
    SkipIntro();
    PressButton(InteractableColor::RED, 2);
    for (SlidingDoor* door : Parts<SlidingDoor>()) {
        const bool red = door->GetInteractableColor() == InteractableColor::RED;
        // The flag is true when the door is bound for its open stop. It changes with the press
        // itself, while the door is still on its way, which is why the red doors read false and
        // CLOSING a few frames later.
        EXPECT_EQ(door->doorPosition, !red);
        EXPECT_EQ(door->doorState, red ? SlidingDoor::DoorState::CLOSING : SlidingDoor::DoorState::OPEN);
    }
}

TEST_F(GolfFlowTest, ASlidingDoorReleasedAgainMidMoveSlidesBackToItsStop) {
    BuildScene(Only({Door(InteractableColor::RED, {-4, 2}, {-4, -2}), Element(ElementKind::Reward, {8, -5}),
                     Element(ElementKind::Reward, {-8, -5})},
                    {0, -5}));
    SkipIntro();
    SlidingDoor* door = DoorOf(InteractableColor::RED);
    ASSERT_NE(door, nullptr);
    PressButton(InteractableColor::RED, 2);
    // With the five frames stepped by PressButton this makes 35, which leaves the door between its
    // stops at y = 2 and y = -2.
    StepFrames(30);
    const float mid = door->slidingTransform->position().y;
    EXPECT_LT(mid, 2);
    EXPECT_GT(mid, -2);
    EXPECT_EQ(door->doorState, SlidingDoor::DoorState::CLOSING);
    // A second press in mid-move turns the door round from where it is; it does not finish closing
    // first.
    PressButton(InteractableColor::RED, 2);
    EXPECT_EQ(door->doorState, SlidingDoor::DoorState::OPENING);
    const float turned = door->slidingTransform->position().y;
    StepFrames(10);
    EXPECT_GT(door->slidingTransform->position().y, turned);
    ASSERT_TRUE(StepUntil([door] { return door->doorState == SlidingDoor::DoorState::OPEN; }, 300));
    EXPECT_FLOAT_EQ(door->slidingTransform->position().y, 2);
}

TEST_F(GolfFlowTest, AHeldSpringStopsAtItsLimitOnceAndItsReleaseLaunchesTheBall) {
    Golf::CourseElement spring = Element(ElementKind::Spring, {0, -6.2f}, {2.6f, 1.4f}, InteractableColor::YELLOW);
    spring.power = spring.powerR = 4;
    BuildScene(Only({spring, Element(ElementKind::Reward, {8, -5}), Element(ElementKind::Reward, {-8, -5})}, {0, -3}));
    SkipIntro();
    StepFrames(60);  // the ball rests on the spring
    Golf::Spring* part = Parts<Golf::Spring>().front();
    const engine::Vec2 button = ButtonAt(InteractableColor::YELLOW);
    // The hold outlasts the checks on purpose: at frame 90 the spring is at its limit, and at
    // frame 120 it must still be there with the limit counted once, not once per frame.
    input->Finger(0).Press(button).Hold(120).Release();
    StepFrames(90);
    EXPECT_TRUE(part->reachedEnd);
    EXPECT_EQ(part->reachedEndCount, 1);
    const float held = part->topPlatform->transform()->position().y;
    StepFrames(30);
    EXPECT_NEAR(part->topPlatform->transform()->position().y, held, 0.02f);
    EXPECT_EQ(part->reachedEndCount, 1);
    // By now the finger has lifted, which clears the limit flag; the launch shows in the ball's
    // speed six frames later.
    StepFrames(3);
    EXPECT_FALSE(part->reachedEnd);
    StepFrames(6);
    EXPECT_GT(ball()->GetComponent<engine::Rigidbody2D>()->velocity().y, 5);

    // Waits for the ball to come to rest again. Speed alone would not do, since it also passes
    // through zero at the top of a flight; the height check rules out any turn above y = -3.
    ASSERT_TRUE(StepUntil([this] { return std::abs(ball()->GetComponent<engine::Rigidbody2D>()->velocity().y) < 0.05f &&
                                          ball()->transform()->position().y < -3; },
                          600));
    input->Finger(0).Press(button).Hold(120).Release();
    StepFrames(3);
    // A new press starts the count from zero, then reaches the limit once more.
    EXPECT_EQ(part->reachedEndCount, 0);
    StepFrames(90);
    EXPECT_EQ(part->reachedEndCount, 1);
}

TEST_F(GolfFlowTest, AGravityZoneFlipsGravityUntilTryAgainOrTheSceneEnds) {
    BuildScene(Only({Element(ElementKind::GravityFlip, {0, 0}, {3, 1}), Element(ElementKind::Reward, {8, -5}),
                     Element(ElementKind::Reward, {-8, -5})},
                    {0, 2}));
    SkipIntro();
    ASSERT_TRUE(StepUntil([] { return engine::Physics2D::gravity().y > 0; }, 120));
    EXPECT_EQ(engine::Physics2D::gravity(), (Vec2{0, 9.81f}));
    game()->winUI->OnClickTryAgain();
    EXPECT_EQ(engine::Physics2D::gravity(), (Vec2{0, -9.81f}));

    // Flips gravity a second time so that there is something to undo when the manager is
    // destroyed. The destruction takes effect during the next frame, hence the step. Without the
    // reset, upward gravity would last into the following scene.
    game()->ChangeBallGravity();
    engine::Destroy(game()->gameObject());
    StepFrames(1);
    EXPECT_EQ(engine::Physics2D::gravity(), (Vec2{0, -9.81f}));
}

TEST_F(GolfFlowTest, LavaOpensTheLoseWindowWhilePlayGoesOn) {
    BuildScene(Only({Element(ElementKind::Lava, {0, -6}, {6, 1}), Element(ElementKind::Reward, {8, -5}),
                     Element(ElementKind::Reward, {-8, -5})},
                    {0, 0}));
    SkipIntro();
    // The fall is recognised by its log line, because landing in lava does not stop play.
    ASSERT_TRUE(StepUntil([this] { return log.HasContaining("ball fallen in lava"); }, 200));
    StepSeconds(1);
    EXPECT_TRUE(game()->loseUI->isOpen());
    EXPECT_TRUE(game()->gameRunning);
    // A second fall closes the window again, as a second open does.
    game()->OnFallOutOfBounds();
    StepSeconds(1);
    EXPECT_FALSE(game()->loseUI->isOpen());
}

TEST_F(GolfFlowTest, APickUpTakesAKnownCurrencysLookAndKeepsItsOwnForAnUnknownOne) {
    Golf::CourseElement bolt = Element(ElementKind::Reward, {8, -5});
    bolt.currency = "bolt";
    Golf::CourseElement unknown = Element(ElementKind::Reward, {-8, -5});
    unknown.currency = "nosuch";
    BuildScene(Only({bolt, unknown}, {0, 0}));
    // Pick-ups are listed in the order of the course's elements, so index 0 is the bolt and index
    // 1 the unknown currency.
    auto& rewards = game()->GetLevelManager()->rewards;
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[0]->GetCurrencyKey(), "bolt");
    EXPECT_FALSE(rewards[0]->mustCollectSpriteRenderer->gameObject()->activeSelf());
    EXPECT_EQ(rewards[1]->GetCurrencyKey(), "nosuch");
    // The key is kept even though no such currency exists; the look stays that of the star, and
    // the must-collect sprite stays visible.
    EXPECT_EQ(rewards[1]->spriteRenderer->sprite()->name, "Sprites/Currencies/star");
    EXPECT_TRUE(rewards[1]->mustCollectSpriteRenderer->gameObject()->activeSelf());
}

}  // namespace golftest
