/*
 * Plays the hat decoration scene with scripted fingers and stepped frames, and checks what ends up
 * in the controller, the saved data and the item store. The fixture builds the whole scene anew
 * for each test; a test then chooses a hat, adds stickers through the buttons or by direct calls,
 * and reads the outcome. Finishing a hat is followed all the way: the tap on done, the item id
 * saved for the traveller, the stars paid, and a second store that reads the hat back.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "creatures/hats/HatController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/PointerEventData.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/CurrencyManagerData.h"
#include "foundation/save/SavedData.h"
#include "items/store/CraftedItemsManager.h"
#include "minigames/frame/MinigameManager.h"
#include "minigames/hats/HatDecoration.h"
#include "minigames/hats/HatScene.h"
#include "minigames/hats/Stickers.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace HatDecoration;
using engine::Vec2;

/// The hat scene from its content, with the frame (the cat came along) and a currency manager.
class HatDecorationTest : public testsupport::EngineTest {
protected:
    // Saved data, the input provider and the currencies are in place before the managers and the
    // scene, which may need them as they start. The traveller joins before the scene is built,
    // since the finished hat goes to it. Two frames are stepped so that each test begins on a
    // running scene.
    HatDecorationTest() {
        SavedData::Init();
        input = std::make_shared<engine::ScriptedInputProvider>();
        engine::Input::SetProvider(input);
        CurrencyManagerData::Create({{"reward", {}}, {"star", {}}});
        engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
        frame = engine::GameObject::Create("MinigameManager")->AddComponent<MinigameManager>();
        frame->AddTravellingFluffin("cat", true);
        engine->BeginBatch();
        BuildHatDecorationScene();
        engine->EndBatch();
        StepFrames(2);
    }
    GameController& game() { return *GameController::Instance; }
    // The path is looked up below the HatUI object, and the position found is used as screen
    // pixels. A wrong path fails the test but yields the origin, so the run goes on instead of
    // following a null pointer.
    Vec2 ScreenOf(const char* path) {
        engine::Transform* found = HatUI::Instance->transform()->Find(path);
        EXPECT_NE(found, nullptr) << path;
        const engine::Vec3 at = found ? found->position() : engine::Vec3{};
        return {at.x, at.y};
    }
    // The first line only queues what the finger does; the frames stepped after it play the script
    // and let the UI answer.
    void Tap(Vec2 at) {
        input->Finger(0).Press(at).Hold(1).Release().Wait(1);
        StepFrames(4);
    }
    void ChooseHat(int index) { Tap(ScreenOf(("HatScrollView/Hat_" + std::to_string(index)).c_str())); }
    StickerUI& Button(int index) { return *game().stickers[static_cast<size_t>(index)]; }
    /// A press on a sticker button that moves by `delta` and lifts.
    void Drag(StickerUI& button, Vec2 delta) {
        // The handlers are called directly, without the scripted input. One event object is
        // reused, so a delta of {10, 25} presses at {500, 150} and drags to {510, 175}.
        engine::PointerEventData data;
        data.position = {500, 150};
        button.OnPointerDown(data);
        data.position = data.position + delta;
        button.OnDrag(data);
    }

    std::shared_ptr<engine::ScriptedInputProvider> input;
    MinigameManager* frame = nullptr;
};

TEST_F(HatDecorationTest, APictureOfThreeByTwoHundredIsCapturedLargerAndStoredTwoHundredFiftySixHigh) {
    // The capture is 1.2 times the picture at scale 1 and 1.8 times at scale 1.6, so it does not
    // grow in proportion to the scale.
    EXPECT_EQ(GameController::CaptureSize({300, 200}, {1, 1}), (std::pair<int, int>{360, 240}));
    EXPECT_EQ(GameController::CaptureSize({300, 200}, {1.6f, 1.6f}), (std::pair<int, int>{540, 360}));

    ChooseHat(0);
    ASSERT_EQ(game().activeHat, 0);
    EXPECT_EQ(game().save->imageWidth, 540);
    EXPECT_EQ(game().save->imageHeight, 360);
    // A negative id means that no item was made, hence the check before it is used for the lookup.
    const int id = game().save->ConvertToImage();
    ASSERT_GE(id, 0) << log.Dump();
    auto hat = std::dynamic_pointer_cast<CraftedHat>(CraftedItemsManager::Instance->GetCraftedItem(ItemType::Hat, id));
    ASSERT_TRUE(hat);
    // The stored height is fixed and the width keeps the 3 to 2 shape: 540 * 256 / 360 = 384.
    EXPECT_EQ(hat->GetItemTexture()->height(), 256);
    EXPECT_EQ(hat->GetItemTexture()->width(), 384);
    EXPECT_EQ(hat->hatOffset, game().hatSO[0].offset);
}

TEST_F(HatDecorationTest, DoneGivesTheHatToTheTravellerPaysFiveAndLeavesForTheHouse) {
    ChooseHat(1);
    ASSERT_TRUE(game().isGamePlay);
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    // A tap on a sticker button drops one at the screen's centre, which lies on the hat.
    Tap(ScreenOf("GameUI/StickerStrip/Content/Sticker_0"));
    ASSERT_EQ(game().activeStickers.size(), 1u);
    Tap(ScreenOf("GameUI/DoneButton"));
    StepFrames(3);
    // The id is stored under a key ending in the traveller's name. The default of -1 makes a
    // missing entry fail the next check.
    const int id = SavedData::GetInt("Hat_cat", -1);
    ASSERT_GE(id, 0) << log.Dump();
    EXPECT_TRUE(CraftedItemsManager::Instance->GetCraftedItem(ItemType::Hat, id));
    EXPECT_EQ(CurrencyManager::Instance->GetCurrencyAmount("star"), 5);
    EXPECT_TRUE(engine::Input::multiTouchEnabled());

    // The adult finds the same hat after a restart: the store reads it back from its folder.
    SavedData::Save();
    engine::Destroy(CraftedItemsManager::Instance->gameObject());
    // A frame passes between destroying the old manager and creating the new one, so the hat found
    // below comes from the new store and not from the old one's memory.
    StepFrames(1);
    engine::GameObject::Create("Store")->AddComponent<CraftedItemsManager>();
    auto* adult = engine::GameObject::Create("Adult");
    engine::GameObject* hatObject = engine::GameObject::Create("Hat", adult->transform());
    auto* controller = adult->AddComponent<HatController>();
    // This has to match the traveller's name in the saved key, and is set before the frames in
    // which the controller finds its hat.
    controller->animalKey = "cat";
    controller->hatGO = hatObject;
    StepFrames(2);
    ASSERT_TRUE(controller->hatItem);
    EXPECT_EQ(controller->hatItem->itemID, id);
    EXPECT_TRUE(hatObject->activeSelf());
}

TEST_F(HatDecorationTest, APressOnAStickerButtonPullsOutScrollsOrWaitsByHowItMoves) {
    ChooseHat(0);
    struct Case {
        Vec2 delta;
        DragStates state;
        size_t stickers;
    };
    // A mainly upward move pulls a sticker out and a mainly sideways one scrolls. {80, 30} rises
    // further than {10, 25} and still scrolls, so height alone does not decide. {15, 15} settles
    // neither way and leaves the state at NONE.
    const Case cases[] = {{{10, 25}, DragStates::DRAGGING_ITEM, 1},
                          {{40, 5}, DragStates::DRAGGING_SCROLL, 0},
                          {{80, 30}, DragStates::DRAGGING_SCROLL, 0},
                          {{15, 15}, DragStates::NONE, 0}};
    for (const Case& c : cases) {
        // Clearing makes each case count its stickers from zero. The same button serves all the
        // cases, so the last one also shows that the scroll state of the case before it does not
        // linger.
        game().Clear();
        StickerUI& button = Button(0);
        Drag(button, c.delta);
        EXPECT_EQ(button.dragState, c.state) << c.delta.x << ", " << c.delta.y;
        EXPECT_EQ(game().activeStickers.size(), c.stickers) << c.delta.x << ", " << c.delta.y;
    }
}

TEST_F(HatDecorationTest, FiftyStickersAtMostAndALockedButtonMakesNone) {
    ChooseHat(0);
    // The index cycles through buttons 0 to 4. The 51st click is refused and is not counted in
    // usedItems either.
    for (int i = 0; i < 51; ++i) game().OnClickSticker(i % 5, {640, 360, -6});
    EXPECT_EQ(game().activeStickers.size(), 50u);
    EXPECT_EQ(game().usedItems, 50);
    game().Clear();
    ASSERT_TRUE(Button(5).IsLocked());
    // A click on a locked button makes no sticker; it starts the ad and remembers which button
    // asked for it.
    game().OnClickSticker(5, {640, 360, -6});
    EXPECT_TRUE(game().activeStickers.empty());
    EXPECT_TRUE(game().watchingAd);
    EXPECT_EQ(game().adStickerIndex, 5);
}

TEST_F(HatDecorationTest, ATouchedStickerComesToTheFrontAndOneLetGoOffTheHatIsThrownAway) {
    ChooseHat(0);
    for (int i = 0; i < 3; ++i) game().OnClickSticker(i, {640, 360, -6});
    ASSERT_EQ(game().activeStickers.size(), 3u);
    Sticker* first = game().activeStickers[0].get();
    // Depth follows the place in the list: the first of three lies at -0.01 and the last at -0.03,
    // and the lower value is nearer the front.
    EXPECT_FLOAT_EQ(first->transform()->position().z, -0.01f);

    // A finger on the stickers picks one up, and it comes to the front.
    first->transform()->SetPosition({-0.3f, 0, first->transform()->position().z});
    const Vec2 on = {640 - 0.3f * 72, 360};  // 720 pixels over the 10-unit view
    // There is no release here, so the finger stays down through the checks below until the script
    // is continued.
    input->Finger(0).Press(on).Hold(3);
    StepFrames(2);
    Sticker* held = game().activeStickers.back().get();
    EXPECT_TRUE(held->IsDragging());
    EXPECT_FLOAT_EQ(held->transform()->position().z, -0.03f);
    EXPECT_FALSE(game().CanSend());
    HatUI::Instance->Send();
    EXPECT_TRUE(HatUI::Instance->gameUI->activeSelf()) << "done is refused while a sticker is held";

    // Carried off the hat and let go there: thrown away; the count for the pulse stays.
    input->Finger(0).MoveTo({1200, 650}, 4).Release();
    StepFrames(8);
    EXPECT_EQ(game().activeStickers.size(), 2u);
    EXPECT_EQ(game().usedItems, 3);
    EXPECT_TRUE(game().CanSend());
}

TEST_F(HatDecorationTest, TheDoneButtonPulsesOnceStickersAndTimeAddUpPastFifteen) {
    ChooseHat(0);
    // Fifteen stickers alone only reach the limit; the time that passes in the two frames below
    // carries the sum over it.
    for (int i = 0; i < 15; ++i) game().OnClickSticker(0, {640, 360, -6});
    EXPECT_FALSE(game().doneButtonBlinking);
    StepFrames(2);
    EXPECT_TRUE(game().doneButtonBlinking);
    // Back and a new hat keep the pulse.
    game().BackButtonClick();
    EXPECT_TRUE(game().activeStickers.empty());
    ChooseHat(1);
    EXPECT_TRUE(game().doneButtonBlinking);
}

}  // namespace
