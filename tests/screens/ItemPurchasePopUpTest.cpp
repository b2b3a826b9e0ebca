/*
 * Drives the item purchase pop-up the way the house does: opened with a callback and a key, then
 * closed by a currency change, a finger or a direct call. The fixture puts a fake minigame frame
 * behind the service, builds the pop-up under the canvas, and collects each callback in answers.
 * Open and close are animated, so tests step time by the pop-up's own tweenSpeed before reading
 * its final state. Loads asked for by the panels end in the fake's list, where their number and
 * instruction are checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "foundation/common/IMinigameFrame.h"
#include "foundation/save/SavedData.h"
#include "foundation/window/UIManager.h"
#include "house/HouseTouchController.h"
#include "screens/ItemPurchasePopUp.h"
#include "tests/screens/inventory/InventoryFixture.h"

using namespace engine;
using Direction = GenericPurchasePopUp::ContentDirection;

namespace {

/// The minigame frame as far as the pop-up asks it: which minigames are unlocked, and the loads.
class FakeFrame : public IMinigameFrame {
public:
    struct Load {
        Minigame minigame;
        std::string instruction;
    };
    const std::string& MinigameRewards() const override { return empty; }
    void ClearMinigameRewards() override {}
    const std::string& MinigameInstructions() const override { return empty; }
    void ClearMinigameInstructions() override {}
    // Jumper is unlocked and the rest locked, which gives the tests one panel of either kind
    // without touching saved progress.
    MinigameState GetMinigameState(Minigame minigame) override {
        return minigame == Minigame::Jumper ? MinigameState::Unlocked : MinigameState::Locked;
    }
    bool LoadMinigame(Minigame minigame, const std::string& instruction, bool) override {
        loads.push_back({minigame, instruction});
        return true;
    }
    std::vector<Load> loads;
    // Returned by reference from the two string getters, so it has to be a member: a local string
    // would leave the caller with a dangling reference.
    std::string empty;
};

/// The pop-up on a 2048 x 1536 canvas under an orthographic camera, with the house's touch rule
/// (a finger on the UI is the UI's).
class ItemPurchasePopUpTest : public InventoryFixture {
protected:
    ItemPurchasePopUpTest() {
        auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 5;
        cam->gameObject()->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        GameObject::Create("UIManager")->AddComponent<UIManager>();
        touches->SetInterface(std::make_shared<HouseTouchController>());
        // The service is given the address of a fixture member, so the destructor must take it out
        // again before the member dies.
        Service<IMinigameFrame>::Set(&frame);
        popUp = BuildItemPurchasePopUp(canvas->transform());
        StepFrames(1);
    }
    // The pop-up goes first, while the frame is still registered, and the service is emptied after
    // it. Both happen before frame is destroyed, because a destructor's body runs ahead of its
    // members' destructors. Instance may already be empty, hence the check.
    ~ItemPurchasePopUpTest() override {
        if (ItemPurchasePopUp* live = ItemPurchasePopUp::Instance.get()) DestroyImmediate(live->gameObject());
        Service<IMinigameFrame>::Reset();
    }
    void OpenForStory() {
        // The fourth argument is the tapped thing's key, which comes back as the instruction of a
        // minigame load.
        popUp->Open({0, 2}, nullptr, nullptr, "1_KitchenBreakfast", [this](bool purchased) { answers.push_back(purchased); });
        // Steps a tenth of a second past the opening tween, so tests start from a settled bubble.
        StepSeconds(popUp->tweenSpeed + 0.1);
    }
    bool Locked(Minigame minigame) const {
        for (const MinigamePanelUI& panel : popUp->minigamePanels)
            if (panel.minigame == minigame) return panel.lock->activeSelf();
        // Records the failure without leaving the function, so the value returned after it does
        // not decide the test.
        ADD_FAILURE() << "no panel for the minigame";
        return false;
    }
    Button* PanelButton(Minigame minigame) const {
        // Gives null when no panel carries the minigame. Callers use the result directly, so ask
        // just for minigames that have a panel.
        for (const MinigamePanelUI& panel : popUp->minigamePanels)
            if (panel.minigame == minigame) return panel.button->GetComponent<Button>();
        return nullptr;
    }

    FakeFrame frame;
    ItemPurchasePopUp* popUp = nullptr;
    std::vector<bool> answers;
};

}  // namespace

TEST_F(ItemPurchasePopUpTest, TheBubbleLiesBesideThePointAndTurnsSidewaysNearTheEdges) {
    ASSERT_NE(popUp, nullptr);
    EXPECT_FALSE(popUp->gameObject()->activeSelf()) << "hidden until asked for";
    struct Case {
        Vec3 viewport;
        Direction direction;
    };
    for (const Case& c : {Case{{0.97f, 0.5f, 0}, Direction::Left}, Case{{0.02f, 0.5f, 0}, Direction::Right},
                          Case{{0.5f, 0.8f, 0}, Direction::Down}, Case{{0.5f, 0.3f, 0}, Direction::Up}}) {
        popUp->UpdatePosition(c.viewport, {25, 20}, false);
        EXPECT_EQ(popUp->direction, c.direction) << c.viewport.x << ", " << c.viewport.y;
        const Vec3 local = popUp->transform()->localPosition();
        // The local position is measured from the canvas centre. For x = 0.97 that is 0.97 * 2048
        // - 1024 = 962.56, and for y = 0.5 it is 0.5 * 1536 - 768 = 0.
        EXPECT_FLOAT_EQ(local.x, c.viewport.x * 2048 - 1024);
        EXPECT_FLOAT_EQ(local.y, c.viewport.y * 1536 - 768);
    }
}

TEST_F(ItemPurchasePopUpTest, ForAStoryAUnitEarnedWhileOpenClosesItAndReportsTheCloseThenThePurchase) {
    OpenForStory();
    ASSERT_TRUE(popUp->isOpen());
    EXPECT_TRUE(popUp->gameObject()->activeSelf());
    EXPECT_TRUE(log.Has("Open purchase"));
    manager->ChangeCurrency("star", 1, true);
    EXPECT_TRUE(answers.empty()) << "another currency changes nothing";
    manager->ChangeCurrency("reward", 1, true);
    // One earned unit calls back twice: false from the closing, then true for the purchase. A
    // listener that takes the first false as final would miss the purchase.
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    StepSeconds(popUp->tweenSpeed);
    EXPECT_FALSE(popUp->isOpen());
    EXPECT_FALSE(popUp->gameObject()->activeSelf());
    manager->ChangeCurrency("reward", 1, true);
    EXPECT_EQ(answers.size(), 2u) << "closed, it listens no more";
}

TEST_F(ItemPurchasePopUpTest, PanelsShowTheirLocksAndAChosenMinigameLoadsOnceWithTheTappedThingsKey) {
    OpenForStory();
    EXPECT_FALSE(Locked(Minigame::Jumper));
    EXPECT_TRUE(Locked(Minigame::Golf));
    PointerEventData click;
    PanelButton(Minigame::Jumper)->OnPointerClick(click);
    PanelButton(Minigame::Golf)->OnPointerClick(click);  // while the first one loads
    ASSERT_EQ(frame.loads.size(), 1u);
    EXPECT_EQ(frame.loads[0].minigame, Minigame::Jumper);
    EXPECT_EQ(frame.loads[0].instruction, "1_KitchenBreakfast");

    // A locked panel cannot be pressed, even when nothing loads.
    popUp->transitioning = false;
    // With transitioning cleared, the running load no longer blocks the click, so the lock alone
    // has to stop it.
    PanelButton(Minigame::Golf)->OnPointerClick(click);
    EXPECT_EQ(frame.loads.size(), 1u);
    EXPECT_FALSE(PanelButton(Minigame::Golf)->interactable());

    // The debug console's switch unlocks every panel at the next showing.
    popUp->Close();
    // Lets the closing tween end before the pop-up is opened again.
    StepSeconds(popUp->tweenSpeed);
    SavedData::SetInt(ItemPurchasePopUp::MINIGAMES_UNLOCKED, 1);
    OpenForStory();
    for (const MinigamePanelUI& panel : popUp->minigamePanels) EXPECT_FALSE(panel.lock->activeSelf());
}

TEST_F(ItemPurchasePopUpTest, AFingerOnTheHouseClosesItAndAFingerOnTheBubbleDoesNot) {
    OpenForStory();
    const Vec3 bubble = popUp->background->transform()->position();
    // Pressed at the background's own position, used as the screen point, so that the touch lands
    // on the bubble.
    script->Finger(0).Press({bubble.x, bubble.y}).Hold(2).Release();
    StepFrames(6);
    EXPECT_TRUE(popUp->isOpen()) << "a tap on the bubble is the bubble's";
    EXPECT_TRUE(answers.empty());
    // Near the left edge and close to the top, away from the bubble, so the touch belongs to the
    // house.
    script->Finger(0).Press({100, 1400}).Hold(2).Release();
    StepFrames(6);
    // A close without a purchase reports a single false.
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    StepSeconds(popUp->tweenSpeed);
    EXPECT_FALSE(popUp->gameObject()->activeSelf());
}
