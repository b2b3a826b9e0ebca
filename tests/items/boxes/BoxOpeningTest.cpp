/*
 * Follows locked item and egg boxes from the paying tap to the saved unlock. A tap spends one
 * reward unit, the star flies into the lock, the box flies to the hatching window, and taps there
 * raise unboxLevel until the content comes out. Meanwhile the spent unit is recorded under
 * Lost_Currency, so that an opening cut short can be refunded; the record is cleared with the
 * unlock. The registry's isOpeningItem flag and the touch lock keep a second opening from
 * starting, and the failure tests check that both are released again.
 */
#include <string>
#include <vector>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/currency/CurrencyManagerData.h"
#include "foundation/save/SavedData.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/window/UIManager.h"
#include "items/boxes/EggBox.h"
#include "items/boxes/ItemBox.h"
#include "screens/HatchingUI.h"
#include "tests/support/HouseFixture.h"

namespace {

using engine::GameObject;

/// A house with a reward currency, touches, a window manager and the hatching window.
class BoxOpeningTest : public HouseFixture {
protected:
    // Builds the currency side first, then the window, then the house. The catalogues are kept in
    // members so they live as long as the fixture.
    BoxOpeningTest() {
        currencyCatalogue = CurrencyManagerData::Create({{"reward", {}}, {"star", {}}});
        currencies = GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
        GameObject::Create("UIManager")->AddComponent<UIManager>();
        touches = GameObject::Create("Touches")->AddComponent<TouchControls>();
        GameObject* root = GameObject::Create("HatchingUI");
        // The window's object stays inactive while its images and spotlight are assigned, so
        // activation finds them in place. It is then switched on once and off again, leaving the
        // window set up but hidden.
        root->SetActive(false);
        engine::RectTransform::Ensure(root);
        GameObject* spot = GameObject::Create("Spotlight", root->transform());
        spot->transform()->SetPosition({0, 1, -5});
        window = root->AddComponent<HatchingUI>();
        window->backgroundImage = GameObject::Create("Backdrop", root->transform())->AddComponent<engine::Image>();
        window->spotLightImage = GameObject::Create("Spot", root->transform())->AddComponent<engine::Image>();
        window->spotlightRect = engine::RectTransform::Ensure(spot);
        root->SetActive(true);
        root->SetActive(false);
        // Collects the key of every finished hatching; a list with exactly one key shows that the
        // event fired once.
        HatchingUI::OnHatchingComplete.Add([this](std::string key) { completed.push_back(key); });

        HouseItemData lamp;
        lamp.putInBox = true;
        // An offset that differs on y and z, so a wrong sign or a skipped axis shows up when the
        // lamp's final place is compared with the box's.
        lamp.boxData.positionModifier = {0, 0.5f, -0.2f};
        itemCatalogue = HouseItemManagerData::Create({{"lamp", lamp}});
        MakeRoom("NurseryRoom", -10, 10)->isActive = true;
        MakeHouse();
        house->itemBoxSprites = {engine::Sprite::Create("box", nullptr, {0, 0, 200, 200}, {0.5f, 0})};
        SavedData::SetInt("Completed_Tutorial", 6);
    }

    // Sends a whole gesture in the order a finger produces it. With moved at 50 the finger goes
    // down at x 100, drags to 150 and lifts there; with 0 there is no drag step.
    void Tap(HatchableBox* box, float moved = 0) {
        box->OnClickStart({100, 100, 0});
        if (moved > 0) box->OnClickContinue({100 + moved, 100, 0});
        box->OnClickEnd({100 + moved, 100, 0});
    }
    /// The star's flight and the lock's drop.
    void IntoTheLock() { StepSeconds(HatchableBox::STAR_FLIGHT_TIME + HatchableBox::LOCK_DROP_TIME + 0.1); }
    int Reward() const { return currencies->GetCurrencyAmount("reward"); }

    std::shared_ptr<CurrencyManagerData> currencyCatalogue;
    std::shared_ptr<HouseItemManagerData> itemCatalogue;
    CurrencyManager* currencies = nullptr;
    TouchControls* touches = nullptr;
    HatchingUI* window = nullptr;
    std::vector<std::string> completed;
};

TEST_F(BoxOpeningTest, AnItemBoxOpensOnTheFifthTapAndItsItemIsSavedUnlockedOnce) {
    currencies->SetCurrency("reward", 2);
    TestItem* lamp = MakeItem("lamp", 2);
    ItemBox* box = lamp->GetItemBox();
    ASSERT_NE(box, nullptr);
    // Turns false once the box is destroyed, which the raw pointer cannot tell.
    const engine::Ref<ItemBox> boxRef(box);
    // Read before the tap, because the opening moves the box away to the window.
    const engine::Vec3 boxPlace = box->transform()->position();
    // A box opens only when it is both offered and active; the test sets the two by hand instead
    // of waiting for the registry.
    box->isSelected = true;
    box->SetBoxState(true);

    Tap(box);
    // The flag and the touch lock are set inside the tap itself, before any frame runs, which is
    // what makes the second tap harmless.
    EXPECT_TRUE(registry->isOpeningItem);
    EXPECT_FALSE(touches->touchesEnabled());
    Tap(box);  // during the opening: ignored
    IntoTheLock();
    EXPECT_TRUE(box->lockRemoved);
    // Two units minus one; had the second tap also paid, none would be left.
    EXPECT_EQ(Reward(), 1) << "one unit, once";
    EXPECT_EQ(SavedData::GetString("Lost_Currency", ""), "reward;") << "until the item is out, a restart refunds it";
    EXPECT_TRUE(window->isMoving());

    StepSeconds(HatchingUI::BOX_FLY_TIME + 0.05);
    EXPECT_TRUE(window->isOpen());
    const engine::Vec3 spot = window->GetSpotlightMiddleWorld();
    EXPECT_FLOAT_EQ(box->transform()->position().x, spot.x) << "under the window's spotlight";
    EXPECT_FLOAT_EQ(box->transform()->position().y, spot.y);
    // The level starts at 1 and rises by one per counted click, so the fifth click brings it to 6.
    for (int tap = 1; tap <= 5; ++tap) {
        window->OnBoxClick();
        EXPECT_EQ(window->unboxLevel, tap + 1);
        window->OnBoxClick();  // before the click has played out: not counted
        EXPECT_EQ(window->unboxLevel, tap + 1);
        EXPECT_FALSE(lamp->gameObject()->activeSelf());
        // Just over a second lets the click play out, after which the window accepts the next one.
        // On the last round it also covers the lamp's release.
        StepSeconds(1.05);
    }
    EXPECT_TRUE(lamp->gameObject()->activeSelf()) << "released 0.2 s after the fifth tap";
    // Seeing the lamp is not yet owning it: the unlock is written only after the automatic end
    // click and the ending animation.
    EXPECT_FALSE(SavedData::HasKey("lamp_unlocked"));
    StepSeconds(HatchingUI::WAIT_FOR_AUTO_END_CLICK_TIME + HatchingUI::WAIT_FOR_ENDING_ANIM_TIME);
    EXPECT_TRUE(SavedData::HasKey("lamp_unlocked"));
    EXPECT_EQ(SavedData::GetString("Lost_Currency", "-"), "") << "saved with the unlock: no refund of an opened box";
    EXPECT_EQ(completed, (std::vector<std::string>{"lamp"}));
    // The box was placed at the item's position plus the modifier, so subtracting the modifier
    // gives the lamp's own place: 0.5 lower and 0.2 further along z than the box.
    EXPECT_EQ(lamp->transform()->position(), (boxPlace - engine::Vec3{0, 0.5f, -0.2f}));
    StepSeconds(HatchingUI::CLOSE_TIME + 0.1);
    EXPECT_FALSE(boxRef) << "the box is gone";
    EXPECT_FALSE(window->isOpen());
    EXPECT_TRUE(registry->activeItemBoxList.empty());

    // Making the same key a second time stands for a new visit: the saved unlock alone must keep
    // the box away.
    TestItem* again = MakeItem("lamp", 2);  // the next visit
    EXPECT_EQ(again->GetItemBox(), nullptr);
    EXPECT_FALSE(again->IsLocked());
    EXPECT_EQ(Reward(), 1);
}

TEST_F(BoxOpeningTest, TapsThatMayNotOpenABoxDoNothing) {
    TestItem* lamp = MakeItem("lamp", 2);
    ItemBox* box = lamp->GetItemBox();
    ASSERT_NE(box, nullptr);
    // One row is one situation. The fields from reward to story set it up, and popUp tells whether
    // the refused tap should bring up the earn-currency pop-up.
    struct Case {
        const char* what;
        int reward;
        int stage;
        bool selected;
        float moved;
        bool opening;
        bool story;
        bool popUp;
    };
    // The first four rows hold a unit, so only the named obstacle can stop them. The last two hold
    // none and differ in the tutorial stage: at 1 nothing appears, at 2 the pop-up does.
    const std::vector<Case> cases = {
        {"moved 50 px", 1, 6, true, 50, false, false, false},
        {"not offered", 1, 6, false, 0, false, false, false},
        {"another box opening", 1, 6, true, 0, true, false, false},
        {"a story plays", 1, 6, true, 0, false, true, false},
        {"no currency, tutorial stage 1", 0, 1, true, 0, false, false, false},
        {"no currency, tutorial stage 2", 0, 2, true, 0, false, false, true},
    };
    // All rows share one box, so each sets every value again and nothing carries over from the row
    // before.
    for (const Case& c : cases) {
        // Without this a pop-up line logged by an earlier row would count for this one.
        log.Clear();
        currencies->SetCurrency("reward", c.reward);
        SavedData::SetInt("Completed_Tutorial", c.stage);
        box->isSelected = c.selected;
        box->SetBoxState(false);
        registry->isOpeningItem = c.opening;
        stories->SetIsStoryTimePlaying(c.story);
        Tap(box, c.moved);
        // Waits as long as a real opening would take to drop the lock, so a tap accepted by
        // mistake would show in the checks.
        IntoTheLock();
        EXPECT_EQ(Reward(), c.reward) << c.what;
        EXPECT_FALSE(box->lockRemoved) << c.what;
        // The flag must keep the value set above: a refused tap neither raises it nor clears it
        // for another box that is opening.
        EXPECT_EQ(registry->isOpeningItem, c.opening) << c.what;
        EXPECT_EQ(log.HasContaining("earn-currency pop-up"), c.popUp) << c.what;
    }
}

TEST_F(BoxOpeningTest, OnlyAnActiveBoxShinesAndEachPauseIsWholeSecondsFromFiveToNineteen) {
    TestItem* lamp = MakeItem("lamp", 2);
    ItemBox* box = lamp->GetItemBox();
    // Reads the shine's position from the material: -0.4 is the resting value and 0.4 the end of a
    // sweep.
    auto shine = [&] { return box->spriteRenderer->material()->GetFloat("_ShinePos"); };
    box->isSelected = true;
    box->SetBoxState(false);
    StepSeconds(1);
    EXPECT_FLOAT_EQ(shine(), -0.4f) << "offered without currency: no shine";

    // Queues 19 as the next random integer, the longest pause allowed.
    random->PushInt(19);
    box->SetBoxState(true);
    StepFrames(2);
    // Of the two frames one draws the pause and one counts it down, so a single frame's time is
    // missing from 19.
    EXPECT_FLOAT_EQ(box->randomTime + engine::Time::deltaTime(), 19.0f) << "shines on its first active frame";
    StepSeconds(HatchableBox::SHINE_TIME + 0.05);
    EXPECT_FLOAT_EQ(shine(), 0.4f);
    // Setting the pause to 0 makes the next frame draw a new one. It is read in that same frame,
    // before any countdown, so it must still be a whole number. Forty draws sample the range from
    // 5 to 19.
    for (int i = 0; i < 40; ++i) {
        box->randomTime = 0;
        StepFrames(1);
        const float pause = box->randomTime;
        EXPECT_GE(pause, 5.0f);
        EXPECT_LE(pause, 19.0f);
        EXPECT_FLOAT_EQ(pause, std::round(pause));
    }
}

TEST_F(BoxOpeningTest, TheItemBoxPictureScalesWithTheOverrideButNeverBelowTheMinimum) {
    // The expected scale is the override plus 0.414 on each axis, with 0 counting as 1, and never
    // less than the minimum of 1.1. An override of 0.5 gives 0.914 and is raised to 1.1, 2 gives
    // 2.414, and 0 gives 1.414.
    struct Case {
        engine::Vec3 override;
        engine::Vec3 scale;
    };
    for (const Case& c : {Case{{0, 0.5f, 0}, {1.414f, 1.1f, 1}}, Case{{2, 2, 0}, {2.414f, 2.414f, 1}},
                          Case{{0, 0, 0}, {1.414f, 1.414f, 1}}}) {
        const engine::Vec3 scale = HatchingUI::BoxSkeletonScale(c.override, {1.1f, 1.1f, 1});
        EXPECT_FLOAT_EQ(scale.x, c.scale.x);
        EXPECT_FLOAT_EQ(scale.y, c.scale.y);
        EXPECT_FLOAT_EQ(scale.z, 1);
    }
    // The level is padded to two digits. An item box's name carries its type twice, while an egg
    // box's has none.
    EXPECT_EQ(HatchingUI::ItemBoxAnimation(BoxType::wide, "click", 3), "wide/box wide click 03");
    EXPECT_EQ(HatchingUI::EggBoxAnimation("idle", 1), "box idle 01");
}

TEST_F(BoxOpeningTest, AnEggBoxOpensOnTheFourthTapAndItsCreatureIsUnlockedAsAnEgg) {
    // Catalogue and manager must exist before the box is activated, since the box stays or goes by
    // its creature's stage.
    MakeCatalogue({"cat", "dog"});
    MakeManager();
    currencies->SetCurrency("reward", 1);
    GameObject* object = GameObject::Create("DogBox");
    object->transform()->SetPosition({3, 0, 0});
    // Kept inactive until the picture child and the creature's key are in place, so the box does
    // not start up without a key.
    object->SetActive(false);
    GameObject::Create("Picture", object->transform())->AddComponent<engine::SpriteRenderer>();
    auto* box = object->AddComponent<EggBox>();
    box->animalID.name = "dog";
    const engine::Ref<EggBox> boxRef(box);
    object->SetActive(true);
    StepFrames(1);
    ASSERT_EQ(registry->GetEggBox("dog"), box) << "a locked creature's box stays";
    box->isSelected = true;
    box->SetBoxState(true);

    Tap(box);
    IntoTheLock();
    StepSeconds(HatchingUI::BOX_FLY_TIME + 0.05);
    // Egg taps need no pause: two frames apart they all count, whereas an item box ignores clicks
    // for about a second.
    for (int tap = 1; tap <= 4; ++tap) {
        window->OnBoxClick();  // not an item box: ignored
        window->OnClickEggBox();
        EXPECT_EQ(window->unboxLevel, tap + 1);
        StepFrames(2);
    }
    window->OnClickEggBox();
    EXPECT_EQ(window->unboxLevel, 5) << "taps after the fourth are swallowed";
    // By now the automatic end click has taken the box out of the registry, but the ending
    // animation still runs. Until that is over the creature stays locked and the unit stays
    // refundable.
    StepSeconds(0.15 + HatchingUI::WAIT_FOR_AUTO_END_CLICK_TIME + 0.05);
    EXPECT_EQ(registry->GetEggBox("dog"), nullptr);
    EXPECT_EQ(AnimalManager::GetAnimalStage("dog"), AnimalManager::AnimalStage::Locked) << "not yet out";
    EXPECT_EQ(SavedData::GetString("Lost_Currency", ""), "reward;");
    StepSeconds(HatchingUI::WAIT_FOR_ENDING_ANIM_TIME);
    EXPECT_EQ(AnimalManager::GetAnimalStage("dog"), AnimalManager::AnimalStage::Egg);
    EXPECT_EQ(SavedData::GetString("Lost_Currency", "-"), "");
    EXPECT_EQ(completed, (std::vector<std::string>{"dog"}));
    StepSeconds(HatchingUI::CLOSE_TIME + 0.1);
    EXPECT_FALSE(boxRef);

    // The next visit: the box of a creature beyond locked goes at once.
    GameObject* next = GameObject::Create("DogBox");
    // Inactive again until the key is set; on activation the box finds its creature already an egg
    // and removes itself.
    next->SetActive(false);
    auto* again = next->AddComponent<EggBox>();
    again->animalID.name = "dog";
    const engine::Ref<EggBox> againRef(again);
    next->SetActive(true);
    StepFrames(2);
    EXPECT_FALSE(againRef);
    EXPECT_EQ(registry->GetEggBox("dog"), nullptr);
}

// Covers both moments at which a busy window can get in the way, before the unit is paid and after
// it, and then shows that the same box still opens.
TEST_F(BoxOpeningTest, ABoxTappedWhileTheHatchingWindowStillClosesSpendsNothingAndTouchesStay) {
    currencies->SetCurrency("reward", 1);
    ItemBox* box = MakeItem("lamp", 2)->GetItemBox();
    box->isSelected = true;
    box->SetBoxState(true);

    // The window still fades out after the last hatch: the tap is refused outright.
    window->SetIsMoving(true);
    Tap(box);
    IntoTheLock();
    EXPECT_EQ(Reward(), 1);
    EXPECT_FALSE(box->lockRemoved);
    EXPECT_FALSE(registry->isOpeningItem);
    EXPECT_TRUE(touches->touchesEnabled());
    window->SetIsMoving(false);

    // Taken while the window was free, but the window got busy while the star flew: the box
    // stays shut, the unit comes back and the house answers the finger again.
    Tap(box);
    ASSERT_TRUE(registry->isOpeningItem);
    // Set between the tap and the star's landing, so the unit is already spent when the opening
    // finds the window busy.
    window->SetIsMoving(true);
    IntoTheLock();
    // The unit was spent and returned, and its refund record is gone too; a record left behind
    // would pay it a second time at the next start.
    EXPECT_EQ(Reward(), 1);
    EXPECT_EQ(SavedData::GetString("Lost_Currency", "-"), "");
    EXPECT_FALSE(box->lockRemoved) << "the lock is back on";
    EXPECT_FALSE(registry->isOpeningItem);
    EXPECT_TRUE(touches->touchesEnabled());

    // Once the window is still, the same box opens as usual.
    window->SetIsMoving(false);
    Tap(box);
    IntoTheLock();
    EXPECT_EQ(Reward(), 0);
    StepSeconds(HatchingUI::BOX_FLY_TIME + 0.05);
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->itemBox(), box);
}

TEST_F(BoxOpeningTest, WithoutAHatchingWindowTheUnitComesBackAndBoxesWorkAgain) {
    // Removed before the tap, so the opening has nowhere to send the box once the lock has
    // dropped.
    engine->DestroyImmediate(window->gameObject());
    currencies->SetCurrency("reward", 1);
    ItemBox* box = MakeItem("lamp", 2)->GetItemBox();
    box->isSelected = true;
    box->SetBoxState(true);
    Tap(box);
    IntoTheLock();
    // The end state has to match that of a box never tapped: unit in hand, nothing recorded, flag
    // and touches released. Otherwise no other box could be opened.
    EXPECT_EQ(Reward(), 1);
    EXPECT_EQ(SavedData::GetString("Lost_Currency", "-"), "");
    EXPECT_FALSE(registry->isOpeningItem);
    EXPECT_TRUE(touches->touchesEnabled());
}

TEST_F(BoxOpeningTest, AnOpeningCutShortByARestartGivesTheUnitBackAndTheBoxStays) {
    currencies->SetCurrency("reward", 1);
    ItemBox* box = MakeItem("lamp", 2)->GetItemBox();
    box->isSelected = true;
    box->SetBoxState(true);
    Tap(box);
    IntoTheLock();
    StepSeconds(HatchingUI::BOX_FLY_TIME + 0.05);
    // One click puts the opening in the middle of the unboxing, after payment and before any
    // unlock.
    window->OnBoxClick();
    ASSERT_EQ(Reward(), 0);

    // The app dies here; the next start finds the spent unit recorded and the item still locked.
    SavedData::Save();
    // Stands in for the start-up check: it reads the recorded unit, pays it back and clears the
    // record.
    currencies->CheckToReturnCurrency();
    EXPECT_EQ(Reward(), 1);
    EXPECT_EQ(SavedData::GetString("Lost_Currency", "-"), "");
    EXPECT_FALSE(SavedData::HasKey("lamp_unlocked"));
    // A second item with the same key plays the role of the restarted house; with no unlock saved
    // it gets a box again.
    TestItem* again = MakeItem("lamp", 2);
    EXPECT_NE(again->GetItemBox(), nullptr) << "the box is offered again, with its item inside";
}

}  // namespace
