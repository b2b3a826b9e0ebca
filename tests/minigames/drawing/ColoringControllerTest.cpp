/*
 * Checks the colouring game from the choice of picture to the reward, partly through real finger
 * strokes and partly by calling the controller directly. BuildScene comes first in tests that need
 * a running game, with an instruction that decides which templates are offered; ClickPicture then
 * starts play. Painting is judged by reading colours back from the layer and by counting active
 * stamps. Some tests write timers or stroke state straight into the controller to reach a limit
 * without playing up to it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Texture2D.h"
#include "platform/codec/Png.h"
#include "tests/minigames/drawing/ColoringFixture.h"

using namespace engine;
using Brush = ColoringController::BrushType;

namespace {

class ColoringControllerTest : public ColoringFixture {
protected:
    // The search includes inactive objects, and each stamp adds 1 or 0 by its own active flag, so
    // stamps resting in the pool are not counted.
    int ActiveStamps() const {
        int active = 0;
        for (DrawRect* stamp : FindObjectsOfType<DrawRect>(true)) active += stamp->gameObject()->activeSelf();
        return active;
    }
    int ReleasedStamps() const { return static_cast<int>(controller->drawRectPool.size()); }
};

}  // namespace

TEST_F(ColoringControllerTest, TheInstructionChoosesThePicturesOfferedAndABookOpensAtOnce) {
    struct Case {
        const char* instructions;
        TemplateType type;
    };
    // The number after the semicolon chooses the type: 1 is a book and 2 a canvas. Without a
    // semicolon, or with nothing after it, the type falls back to a picture.
    for (const Case& c : {Case{"", TemplateType::Picture}, Case{"cat", TemplateType::Picture}, Case{"3;", TemplateType::Picture},
                          Case{"3;1", TemplateType::Book}, Case{"5_NurseryDrawing;2", TemplateType::Canvas}})
        EXPECT_EQ(ColoringController::TemplateFromInstructions(c.instructions), c.type) << c.instructions;

    BuildScene("3;1");
    ASSERT_NE(controller, nullptr) << log.Dump();
    const DrawingCatalogue& catalogue = *controller->catalogue;
    ASSERT_FALSE(controller->spawnedTemplatesIndex.empty());
    for (int index : controller->spawnedTemplatesIndex) EXPECT_EQ(catalogue.templates[index].type, TemplateType::Book);
    EXPECT_TRUE(controller->isGamePlay) << "a book opens without the list";
    EXPECT_EQ(controller->pictureIndex, controller->spawnedTemplatesIndex.front());
    EXPECT_TRUE(controller->drawingUI->GameUI->activeSelf());
    EXPECT_FALSE(controller->drawingUI->SelectionUI->activeSelf());
    EXPECT_TRUE(frame->IsMinigameBeenPlayed(Minigame::Drawing));
}

TEST_F(ColoringControllerTest, APictureOffersEveryPictureTemplateAndAPressOnOneOpensIt) {
    BuildScene();
    ASSERT_NE(controller, nullptr) << log.Dump();
    EXPECT_FALSE(controller->isGamePlay);
    const auto pictures = controller->catalogue->IndexesOfType(TemplateType::Picture);
    EXPECT_GE(pictures.size(), 5u) << "a page of pictures";
    EXPECT_EQ(controller->spawnedTemplatesIndex, pictures);
    ASSERT_EQ(controller->drawingUI->pictureButtons.size(), pictures.size());
    // The first argument is the place in the offered list and the second the index in the
    // catalogue; the two can differ when templates of other types lie between.
    controller->drawingUI->ClickPicture(1, pictures[1]);
    EXPECT_TRUE(controller->isGamePlay);
    EXPECT_EQ(controller->pictureIndex, pictures[1]);
    // The picture fits the screen: its corners are in view.
    const Vec2 centre = PictureCentre();
    // Half the canvas in world units: a canvas 1000 wide reaches 5 units to each side of the
    // centre.
    const Vec2 half = controller->catalogue->templates[pictures[1]].canvasSize * 0.005f;
    // Two opposite corners are enough, since they hold the smallest and largest x and y of an
    // upright rectangle.
    for (Vec2 corner : {centre - half, centre + half}) {
        const Vec2 screen = OnScreen(corner);
        EXPECT_TRUE(screen.x >= 0 && screen.x <= 2048 && screen.y >= 0 && screen.y <= 1536) << screen.x << ", " << screen.y;
    }
}

TEST_F(ColoringControllerTest, BrushesAndTheEraserReturnToTheBrushUsedBeforeWhenAPaintIsPicked) {
    BuildScene();
    EXPECT_EQ(controller->currentBrush, Brush::Large);
    EXPECT_EQ(controller->drawSize, 128);
    controller->SetBrush(static_cast<int>(Brush::Eraser));
    controller->SetDrawColor(Color(1, 0, 0, 1));
    EXPECT_EQ(controller->currentBrush, Brush::Large) << "the eraser was the first choice after Large";
    EXPECT_EQ(controller->drawingUI->clickedBrush, static_cast<int>(Brush::Large));
    controller->SetBrush(static_cast<int>(Brush::Small));
    EXPECT_EQ(controller->drawSize, 24);
    controller->SetBrush(static_cast<int>(Brush::Eraser));
    // Choosing the eraser twice must not make the eraser itself the brush to go back to; the next
    // effect still brings back Small.
    controller->SetBrush(static_cast<int>(Brush::Eraser));
    EXPECT_EQ(controller->drawSize, 128);
    controller->OnSetEffect();
    EXPECT_EQ(controller->currentBrush, Brush::Small);
    EXPECT_EQ(controller->drawSize, 24);
    controller->SetBrush(static_cast<int>(Brush::Medium));
    EXPECT_EQ(controller->drawSize, 48);
}

TEST_F(ColoringControllerTest, AStrokePaintsTheColourLayerUnderTheFingerAndTinyMovesPaintNothing) {
    BuildScene();
    controller->drawingUI->ClickPicture(0, 0);
    const Color32 white{255, 255, 255, 255};
    const Vec2 centre = PictureCentre();
    const Vec2 from = centre + Vec2{-2, 0.3f}, to = centre + Vec2{2, 0.3f};
    ASSERT_EQ(LayerAt(from), white);
    StepFrames(1);
    // The parts are given as 107/255 and 138/255 so that they turn into exactly the bytes compared
    // below.
    controller->SetDrawColor(Color(1, 107 / 255.0f, 138 / 255.0f, 1));

    // A press aims the draw camera at the part; the first frame paints only a dot.
    script->Finger(0).Press(OnScreen(from)).Hold(1);
    StepFrames(2);
    EXPECT_EQ(ActiveStamps(), 1);
    script->Finger(0).MoveTo(OnScreen(to), 10).Hold(1).Release();
    StepFrames(14);
    const Color32 pink{255, 107, 138, 255};
    EXPECT_EQ(LayerAt(from), pink);
    EXPECT_EQ(LayerAt(centre + Vec2{0, 0.3f}), pink) << "the bars join the dots";
    EXPECT_EQ(LayerAt(to), pink);
    EXPECT_EQ(LayerAt(centre + Vec2{0, 1.5f}), white) << "beside the stroke nothing changes";
    EXPECT_EQ(controller->drawStrokes, 1);
    StepFrames(10);
    EXPECT_EQ(ActiveStamps(), 0) << "stamps go back to the pool";
    // Noted after all stamps have gone back, so that the second stroke can be checked for reuse.
    const int made = controller->stampsMade;

    // A finger that moves 0.01 world units a frame paints nothing.
    controller->SetBrush(static_cast<int>(Brush::Eraser));
    const Vec2 still = centre + Vec2{-1, 0.3f};
    controller->lastDrawPos = still;
    // Together with `lastDrawPos` this poses as a stroke already under way at `still`, so the step
    // below measures a move of just 0.01.
    controller->wasDrawing = true;
    controller->PaintingStep(still + Vec2{0.01f, 0});
    EXPECT_EQ(ActiveStamps(), 0);
    // The eraser paints the layer white again, with stamps from the pool.
    controller->wasDrawing = false;
    script->Finger(0).Press(OnScreen(still)).Hold(3).MoveBy({40, 0}, 4).Release();
    StepFrames(12);
    EXPECT_EQ(LayerAt(still), white);
    // The eraser's short stroke starts near the other end, so the pink at `to` has to survive it.
    EXPECT_EQ(LayerAt(to), pink);
    // Up to two new stamps are allowed, in case the pool runs briefly short.
    EXPECT_LE(controller->stampsMade, made + 2) << "the pool serves the second stroke";
}

TEST_F(ColoringControllerTest, TheRewardGrowsWithPlayTimeAndTheDoneButtonBlinksAfterEnoughPlay) {
    struct Case {
        float seconds;
        int reward;
    };
    // Pairs such as 11.9 with 12 and 139.9 with 140 pin the steps from both sides: the reward
    // rises on reaching the limit, not after passing it.
    for (const Case& c : {Case{0, 0}, Case{11.9f, 0}, Case{12, 1}, Case{32, 2}, Case{139.9f, 4}, Case{140, 5}})
        EXPECT_EQ(ColoringController::RewardFor(c.seconds), c.reward) << c.seconds;

    BuildScene();
    controller->drawingUI->ClickPicture(0, 0);
    controller->drawStrokes = 3;
    // Set just under the limit: three frames must not be enough, while the 1.2 seconds after them
    // carry the timer to about 121.
    controller->gameTimer = 119.9f;
    StepFrames(3);
    EXPECT_FALSE(controller->doneButtonBlinking);
    StepSeconds(1.2);
    EXPECT_TRUE(controller->doneButtonBlinking);
}

TEST_F(ColoringControllerTest, HomeLeavesWithoutRewardOrDrawingAndBackPaysOnce) {
    BuildScene();
    controller->drawingUI->ClickPicture(0, 0);
    // 140 seconds are worth 5 stars, so a payment by the home button would show up in the count.
    controller->gameTimer = 140;
    const int stars = manager->GetCurrencyAmount("star");
    controller->drawingUI->ExitMinigameViaHomeButton();
    EXPECT_EQ(manager->GetCurrencyAmount("star"), stars);
    EXPECT_TRUE(SceneTransitionManager::Instance->IsTransitionActive());
    EXPECT_TRUE(CraftedItemsManager::Instance->GetAllCraftedItems().empty());
    controller->Back();
    // The second call must add nothing: the total is `stars` plus 5, not plus 10. `stars` dates
    // from before the home button, so the sum covers that way out too.
    controller->Back();
    EXPECT_EQ(manager->GetCurrencyAmount("star"), stars + 5);
}
