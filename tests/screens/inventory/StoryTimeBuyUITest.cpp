/*
 * Drives the window that asks for coins and drawings before a story plays, from opening through
 * dragging or automatic filling to the true or false it reports. The fixture builds a camera, the
 * managers and one coin entry, and opens the window with a callback that appends to answers. Tests
 * then step time so that animations end before the checks. A coin placed in a slot leaves the
 * balance at once and returns on a refusal, so answers and Balance() are read together. The
 * services and Instance statics outlive a test, so the fixture clears them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "foundation/window/UIManager.h"
#include "items/store/CraftedItemSlot.h"
#include "items/store/CraftedItemsManager.h"
#include "minigames/frame/MinigameManager.h"
#include "screens/StoryTimeBuyUI.h"
#include "screens/StoryTimeBuyWindowBuilder.h"
#include "tests/screens/inventory/InventoryFixture.h"
#include "screens/StoryTimeScriptableObject.h"

using namespace engine;
using Price = StoryTimePriceRequirement;
using Kind = StoryTimePriceRequirementType;

namespace {

class StoryTimeBuyUITest : public InventoryFixture {
protected:
    StoryTimeBuyUITest() {
        manager->SetCurrency("star", 3);
        auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 5;
        cam->gameObject()->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        GameObject::Create("UIManager")->AddComponent<UIManager>();
        frame = GameObject::Create("Minigames")->AddComponent<MinigameManager>();
        store = GameObject::Create("Store")->AddComponent<CraftedItemsManager>();
        window = BuildStoryTimeBuyWindow(canvas->transform());
        coin = MakeEntry("Star", 300, Coin());
        StepFrames(1);
    }
    // The callbacks capture this, and answers is destroyed only after this body has run, so an
    // immediate destroy here can still append to it. One test also stores lambdas in the static
    // services that capture its locals by reference, so these must be dropped before the next
    // test.
    ~StoryTimeBuyUITest() override {
        // Gone before the answers it reports into: a window destroyed while open says false.
        if (StoryTimeBuyUI* live = StoryTimeBuyUI::Instance.get()) DestroyImmediate(live->gameObject());
        StoryTimeBuyUI::services = {};
        StoryTimeBuyUI::Instance.reset();
        CraftedItemsManager::Instance.reset();
    }

    // Name and hint position are the same for every story made here, so tests differ only in the
    // price and in the key they pass to Open.
    static std::shared_ptr<StoryTimeScriptableObject> Story(std::vector<Price> price) {
        auto story = std::make_shared<StoryTimeScriptableObject>();
        story->name = "1_KitchenBreakfast";
        story->hintPos = {0, 1, 0};
        story->price = std::move(price);
        return story;
    }
    /// Opens the window for the price and waits out the opening.
    void OpenFor(std::vector<Price> price) {
        // Appending rather than overwriting means that a second report for the same story shows up
        // as an extra element.
        window->Open(Story(std::move(price)), "1_KitchenBreakfast", [this](bool paid) { answers.push_back(paid); });
        StepSeconds(0.8);
        // The assertion needs a void function and, on failure, leaves only this helper, not the
        // test that called it.
        ASSERT_TRUE(window->isOpen());
    }
    // A slot is told by its component: an object without a CraftedItemSlot counts as a coin slot.
    // The list follows spawnedObjects, so comparing it checks number and order in one step.
    std::vector<std::string> SlotKinds() const {
        std::vector<std::string> kinds;
        for (const auto& object : window->spawnedObjects)
            kinds.push_back(object->GetComponent<CraftedItemSlot>() ? "crafted" : "coin");
        return kinds;
    }
    // The index is not checked, so it must be below the number of spawned slots, and the slot
    // there must be a coin slot for the result to be usable.
    MovingUIInventoryItemSlot* CoinSlot(int index) const {
        return window->spawnedObjects[static_cast<std::size_t>(index)]->GetComponent<MovingUIInventoryItemSlot>();
    }
    CraftedItemSlot* Crafted(int index) const {
        return window->spawnedObjects[static_cast<std::size_t>(index)]->GetComponent<CraftedItemSlot>();
    }
    /// Drags a coin from the row onto a slot with a real finger.
    void DragCoinOnto(MovingUIInventoryItemSlot* slot) {
        const Vec3 target = slot->transform()->position();
        const Vec2 finger{target.x, target.y - 460.8f};
        // The press has to land on the coin entry made by the fixture. The finger then moves along
        // y at x 300 until it is level with the target, and only then sideways onto it. The wait
        // after the release lets the drop settle before a test looks at the slot or the balance.
        script->Finger(0).Press({300, 150}).MoveTo({300, finger.y}, 10).MoveTo(finger, 5).Release();
        StepSeconds(0.6);
    }
    // Returns the id the store gives the drawing, which tests use later to look it up or delete
    // it. The texture is tiny because no test here looks at its pixels.
    int AddDrawing(TemplateType kind) {
        auto drawing = std::make_shared<CraftedDrawing>();
        drawing->type = ItemType::Drawing;
        drawing->drawingTemplate = kind;
        auto texture = std::make_shared<Texture2D>("d", 4, 4);
        texture->Apply();
        drawing->SetItemTexture(texture);
        return store->AddCraftedItem(drawing, true);
    }

    MinigameManager* frame = nullptr;
    CraftedItemsManager* store = nullptr;
    StoryTimeBuyUI* window = nullptr;
    MovingUIInventoryItem* coin = nullptr;
    // One element for each report, in the order they came: true for paid, false for refused.
    std::vector<bool> answers;
};

}  // namespace

TEST_F(StoryTimeBuyUITest, ThePriceMakesAtMostThreeSlotsInItsOrderAndTheDrawingBadgeSaysMakeOrPick) {
    struct Case {
        std::vector<Price> price;
        std::vector<std::string> kinds;
    };
    // A price of star/5 asks for five coins but yields three slots; with a crafted item in front,
    // that item takes one slot and two are left for coins. The Ad price and the empty currency
    // text add no slot. Neither does nothing/2, but that one leaves a log line, which is checked
    // after the loop.
    const Case cases[] = {
        {{{Kind::Currency, "star/5"}}, {"coin", "coin", "coin"}},
        {{{Kind::CraftedItem, "0|1"}, {Kind::Currency, "star/5"}}, {"crafted", "coin", "coin"}},
        {{{Kind::Ad, "1"}, {Kind::Currency, ""}, {Kind::Currency, "star/1"}}, {"coin"}},
        {{{Kind::Currency, "nothing/2"}, {Kind::CraftedItem, "1"}}, {"crafted"}},
    };
    for (const Case& c : cases) {
        // The window is set up again without being closed, so each case also shows that the slots
        // of the case before it are gone.
        window->SetUpStoryBuy(Story(c.price));
        EXPECT_EQ(SlotKinds(), c.kinds);
    }
    EXPECT_TRUE(log.HasContaining("the price \"nothing/2\"")) << log.Dump();
    EXPECT_TRUE(window->hat);

    window->SetUpStoryBuy(Story({{Kind::CraftedItem, "0|1"}}));
    EXPECT_EQ(Crafted(0)->ItemData()->drawingTemplate, TemplateType::Book);
    EXPECT_EQ(Crafted(0)->specialButton->GetComponent<Image>()->sprite(), window->specialCreateDrawingImage);
    AddDrawing(TemplateType::Book);
    // The price is the same as before and only the store has changed: with no Book drawing the
    // badge shows the create picture, with one it shows the select picture. The slots are set up
    // anew before the badge is read again.
    window->SetUpStoryBuy(Story({{Kind::CraftedItem, "0|1"}}));
    EXPECT_EQ(Crafted(0)->specialButton->GetComponent<Image>()->sprite(), window->specialSelectDrawingImage);
    EXPECT_TRUE(Crafted(0)->specialButton->activeSelf());
}

TEST_F(StoryTimeBuyUITest, CoinsDraggedIntoEverySlotPayTheStoryOnceAndStaySpent) {
    OpenFor({{Kind::Currency, "star/2"}});
    ASSERT_EQ(SlotKinds().size(), 2u);
    DragCoinOnto(CoinSlot(0));
    EXPECT_TRUE(CoinSlot(0)->IsPopulated());
    // One of the two slots is still empty, so no report is due yet.
    EXPECT_TRUE(answers.empty());
    DragCoinOnto(CoinSlot(1));
    EXPECT_EQ(answers, std::vector<bool>{true});
    StepSeconds(1);
    EXPECT_EQ(Balance(), 1);
    EXPECT_FALSE(window->isOpen());
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_TRUE(window->spawnedObjects.empty());
    EXPECT_TRUE(coin->forgottenClones.empty()) << "the coins were eaten";
    // Closing a window that has already been paid and has shut must neither report again nor hand
    // coins back: the balance stays at 1, which is 3 minus the 2 spent.
    window->Close();
    StepSeconds(1);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(Balance(), 1);
}

TEST_F(StoryTimeBuyUITest, ARefusalReturnsTheCoinsOnceAndTheEntryCanBeUsedAgain) {
    OpenFor({{Kind::Currency, "star/2"}});
    DragCoinOnto(CoinSlot(0));
    EXPECT_EQ(Balance(), 2);
    window->Close();
    // The second call comes while the first is still closing. It must not add another false or
    // return the coin twice, which would end at 4 instead of 3. The answer is there at once, while
    // the balance is checked a second later.
    window->Close();
    EXPECT_EQ(answers, std::vector<bool>{false});
    StepSeconds(1);
    EXPECT_EQ(Balance(), 3);
    EXPECT_TRUE(coin->isMovable);

    // A touch on the house (not on the UI) refuses too.
    OpenFor({{Kind::Currency, "star/1"}, {Kind::CraftedItem, "0"}});
    // The drawing slot stays empty, so this coin alone does not complete the price and the window
    // is still open for the touch that follows.
    DragCoinOnto(CoinSlot(0));
    EXPECT_EQ(Balance(), 2);
    script->Finger(1).Press({1800, 1400}).Release();
    StepSeconds(1);
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(Balance(), 3);
}

TEST_F(StoryTimeBuyUITest, OpeningAgainRefusesTheStoryShownAndReturnsItsCoins) {
    OpenFor({{Kind::Currency, "star/2"}});
    DragCoinOnto(CoinSlot(0));
    window->Open(Story({{Kind::Currency, "star/1"}}), "2_LivingRoomSofa", [this](bool paid) { answers.push_back(paid); });
    // The story on show hears false inside the call to Open; the new one gets its time to appear
    // in the longer wait below, which has to cover a closing and an opening.
    EXPECT_EQ(answers, std::vector<bool>{false});
    StepSeconds(1.5);
    EXPECT_EQ(Balance(), 3);
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->STKey, "2_LivingRoomSofa");
    EXPECT_EQ(SlotKinds().size(), 1u);

    // Two more while it is closing: only the last comes back, the one it replaced hears false.
    window->Open(Story({{Kind::Currency, "star/2"}}), "3_BathroomBubbles", [this](bool paid) { answers.push_back(paid); });
    StepFrames(1);
    window->Open(Story({{Kind::Currency, "star/3"}}), "4_LivingRoomToys", [this](bool paid) { answers.push_back(paid); });
    // Three refusals by now: the kitchen story, the sofa story that was on show, and the bubbles
    // story that was still waiting when the toys story took its place.
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
    StepSeconds(1.5);
    EXPECT_EQ(window->STKey, "4_LivingRoomToys");
    window->Close();
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false, false}));
}

TEST_F(StoryTimeBuyUITest, PlayFillsWhatTheChildCanPayAndOutlinesWhatItCannot) {
    // One star against a price of two lets the walk fill slot 0 and leaves slot 1 to be outlined.
    manager->SetCurrency("star", 1);
    OpenFor({{Kind::Currency, "star/2"}});
    window->OnPurchase();
    // Has to be checked before time is stepped, because touches return when the walk ends without
    // full payment.
    EXPECT_FALSE(touches->touchesEnabled());
    StepSeconds(1);
    EXPECT_TRUE(CoinSlot(0)->IsPopulated());
    EXPECT_FALSE(CoinSlot(1)->IsPopulated());
    ASSERT_NE(CoinSlot(1)->slotImage->material(), nullptr);
    EXPECT_FLOAT_EQ(CoinSlot(1)->slotImage->material()->GetColor("_OutlineColor").r, 1.0f);
    EXPECT_TRUE(touches->touchesEnabled()) << "the walk ended, so touches come back";
    EXPECT_TRUE(window->purchaseButton->interactable());
    EXPECT_TRUE(answers.empty());
    window->Close();
    StepSeconds(1);
    EXPECT_EQ(Balance(), 1);

    // Now the balance just covers the price: both slots fill, a true follows the false of the
    // first half, and 2 minus 2 leaves 0.
    manager->SetCurrency("star", 2);
    OpenFor({{Kind::Currency, "star/2"}});
    window->OnPurchase();
    StepSeconds(1.5);
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(Balance(), 0);
    EXPECT_FALSE(touches->touchesEnabled()) << "the paid story owns input now";
}

TEST_F(StoryTimeBuyUITest, ADrawingPriceChoosesOneFreeDrawingAndOnlyThatOneGoesWithTheStory) {
    std::vector<int> added;
    int cleared = 0;
    StoryTimeBuyUI::services.AddDrawing = [&](int id) { added.push_back(id); };
    StoryTimeBuyUI::services.ClearDrawingsList = [&] { ++cleared; };
    const int book = AddDrawing(TemplateType::Book);
    const int hung = AddDrawing(TemplateType::Picture);
    const int free = AddDrawing(TemplateType::Picture);
    // With a house spot this picture no longer counts as free, so the choice must pass over it
    // although it was added before the one expected below.
    store->GetCraftedItemDrawing(hung)->houseSpot = 0;

    OpenFor({{Kind::CraftedItem, "x"}, {Kind::Currency, "star/1"}});
    window->OnPurchase();
    StepSeconds(1.5);
    ASSERT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(added, std::vector<int>{free});
    EXPECT_EQ(window->chosenDrawings(), std::vector<int>{free});
    // The story, once played, deletes the drawings it used: only that one.
    for (int id : window->chosenDrawings()) store->DeleteCraftedItem(id);
    EXPECT_EQ(store->GetCraftedItemDrawing(free), nullptr);
    EXPECT_NE(store->GetCraftedItemDrawing(hung), nullptr);
    EXPECT_NE(store->GetCraftedItemDrawing(book), nullptr);

    // The count may have risen during the first opening, so the later check asks only that it has
    // grown from here.
    const int clearedBefore = cleared;
    OpenFor({{Kind::CraftedItem, "0"}, {Kind::CraftedItem, "1"}});
    StoryTimeBuyUI::services.GetMinigameCreations = [&](const std::string& key) {
        return key == "1_KitchenBreakfast" ? std::vector<int>{book} : std::vector<int>{};
    };
    // The text before the semicolon is the story key, which the lambda above answers with the book
    // drawing. CheckForAutoFillItems puts that drawing into the empty place and leaves the
    // instruction empty.
    frame->minigameInstructions = "1_KitchenBreakfast;1";
    window->CheckForAutoFillItems();
    EXPECT_TRUE(Crafted(0)->IsPopulated());
    EXPECT_FALSE(Crafted(1)->ItemData()->key.size()) << "a hat place is not filled with a drawing";
    EXPECT_EQ(frame->minigameInstructions, "");
    window->Close();
    EXPECT_GT(cleared, clearedBefore);
    EXPECT_EQ(answers.back(), false);
}

TEST_F(StoryTimeBuyUITest, ATapOnAnEmptyDrawingPlaceStartsTheDrawingMinigameForThisStory) {
    frame->SetMinigameState(Minigame::Drawing, MinigameState::Unlocked);
    OpenFor({{Kind::CraftedItem, "0|2"}});
    // The handler is called directly with the slot, so no finger is needed. The expected
    // instruction joins the key given to OpenFor with the 2 that stands after the bar in the
    // price.
    window->OnClickCraftedSlot(Crafted(0));
    EXPECT_EQ(frame->minigameInstructions, "1_KitchenBreakfast;2");
}
