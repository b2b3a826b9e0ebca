/*
 * Follows rewards and food lying on the house floor from the moment they appear until they are
 * paid or dropped from a list. A pickup has a matching record in HouseManager while it lies there;
 * a tap or its expiry pays the currency and ends both. The first fixture loads the full scene and
 * touches it through scripted fingers, while the second uses a bare house and calls the pickups
 * directly to check their timing. In both, nothing advances until frames are stepped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/CurrencyManagerData.h"
#include "foundation/currency/CurrencySlider.h"
#include "foundation/save/SavedData.h"
#include "house/CollectibleReward.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "house/HouseScene.h"
#include "items/registry/ItemManager.h"
#include "screens/HatchingUI.h"
#include "screens/InventoryItemUI.h"
#include "story/StoryTimeManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HouseContent.h"
#include "tests/support/HouseFixture.h"

namespace {

/// The "House" scene from its content, headless, touched through the touch hub.
class FloorPickupsScene : public testsupport::EngineTest {
protected:
    // The scene is not built here, so a test can still write saved values that start-up will read.
    FloorPickupsScene() {
        SavedData::Init();
        input = testsupport::UseScriptedHouseInput();
        currencies = engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
    }
    ~FloorPickupsScene() override { testsupport::EndScriptedHouseScene(); }

    // The gap also supplies the frames in which the finger is seen, so it must not be zero.
    void Tap(engine::Vec2 at, float gap) {
        input->Finger(0).Press(at).Hold(1).Release();
        StepSeconds(gap);
    }
    /// A child's finger on the pickup where it shows now.
    void TapPickup(CollectibleReward* pickup) { Tap(testsupport::OnScreen(pickup->transform()->position()), 0.3f); }
    // Returns its own list, so a loop over it stays valid while taps remove pickups from the
    // house.
    std::vector<CollectibleReward*> Pickups() const { return HouseController::Instance->LivePickups(); }
    int Balance(const char* key) const { return currencies->GetCurrencyAmount(key); }

    std::shared_ptr<engine::ScriptedInputProvider> input;
    CurrencyManager* currencies = nullptr;
};

TEST_F(FloorPickupsScene, TheHatchsStarsAreTappedOffTheFloorAndTheBarMakesARewardUnitWithItsIcon) {
    BuildHouseScene();
    StepFrames(3);
    HouseController* house = HouseController::Instance.get();
    ASSERT_NE(house, nullptr);
    ASSERT_TRUE(house->houseUI);
    EXPECT_FALSE(house->houseUI->activeSelf()) << "the intro hides the HUD";
    // The intro has opened the hatching window, so touches at one screen point crack the egg; 0.8
    // s between them lets each one count.
    for (int i = 0; i < 5; ++i) Tap({640, 360}, 0.8f);
    // The stars fall 5.5 s after the hatch, which the limit of eight seconds covers.
    ASSERT_TRUE(StepUntil([&] { return Pickups().size() == 3; }, 60 * 8)) << "the hatch drops three stars";
    StepSeconds(1);  // they land
    EXPECT_TRUE(house->houseUI->activeSelf()) << "the HUD is back once the window let go";
    EXPECT_EQ(Balance("star"), 0);
    ASSERT_EQ(HouseManager::Instance->collectablesData.size(), 3u) << "saved as floor records while they lie";

    int introDone = 0;
    auto token = HouseController::OnIntroCurrencyPickedUp.Add([&] { ++introDone; });
    int paid = 0;
    for (CollectibleReward* pickup : Pickups()) {
        // Turns false when the pickup is destroyed, where the raw pointer would be left dangling.
        engine::Ref<CollectibleReward> ref = pickup;
        EXPECT_LT(ItemManager::TutorialStage(), 2);
        TapPickup(pickup);
        EXPECT_FALSE(ref) << "a tapped star is gone";
        ++paid;
        // The first two stars must not raise the event; it waits until the last intro star is
        // picked up.
        if (paid < 3) EXPECT_EQ(introDone, 0);
    }
    HouseController::OnIntroCurrencyPickedUp.Remove(token);
    EXPECT_EQ(introDone, 1) << "the last intro star raises the event";
    EXPECT_EQ(ItemManager::TutorialStage(), 2) << "and completes the pickup stage";
    EXPECT_TRUE(HouseManager::Instance->collectablesData.empty());

    // Each star flies to the bar; the third fills it and it becomes one reward unit.
    ASSERT_TRUE(StepUntil([&] { return Balance("reward") == 1; }, 60 * 3));

    // The three stars were exchanged for the unit, so they do not remain beside it.
    EXPECT_EQ(Balance("star"), 0);
    EXPECT_EQ(currencies->GetRewardCurrencyCollected(), 1);
    CurrencySlider* bar = CurrencySlider::Instance.get();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->rewardCurrencyEarnedParticle->isPlaying());
    auto* slot = bar->currencySlot->GetComponent<InventoryItemUI>();
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->itemImage->sprite());
    EXPECT_EQ(slot->itemImage->sprite()->name, CurrencyManagerData::Instance()->GetValue("reward").sprite->name)
        << "the slot shows the reward's icon, not an empty square";
}

TEST_F(FloorPickupsScene, AStorysRewardsKeptWithoutAHouseComeBackAsPickupsThatPayWhenTapped) {
    // With the first run over there is no intro, and no stars of its own mix with the two records
    // below.
    SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
    BuildHouseScene();
    // A story that ended with no house to show its rewards kept them as floor records.
    HouseManager* records = HouseManager::Instance.get();
    ASSERT_NE(records, nullptr);
    engine::Vec3 spot{-4, 0, -3};
    // The floor height depends on depth, so y is worked out from z to place the record on the
    // ground.
    spot.y = HouseController::GetFloorYFromZStatic(spot.z);
    // Kept before the first frame steps, so the house turns the records into pickups as it starts.
    ASSERT_TRUE(records->KeepReward(spot, "reward", 1));
    // Three units to the side, so that a tap on one pickup does not land on the other.
    ASSERT_TRUE(records->KeepReward(spot + engine::Vec3{3, 0, 0}, "seashell", 1));
    StepFrames(3);
    ASSERT_EQ(Pickups().size(), 2u) << "the records show as pickups";
    StepSeconds(1);
    for (CollectibleReward* pickup : Pickups()) TapPickup(pickup);
    EXPECT_EQ(Balance("reward"), 1);
    EXPECT_EQ(Balance("seashell"), 1);
    EXPECT_TRUE(records->collectablesData.empty());
    EXPECT_EQ(SavedData::GetString(HouseManager::collectableString, "?"), "");
}

// ---- expiry, without a scene -------------------------------------------------------------------

class PickupExpiryTest : public HouseFixture {
protected:
    // The currencies and HouseManager exist before the house is made, and one frame lets it start.
    PickupExpiryTest() {
        CurrencyManagerData::Create({{"reward", {}}, {"star", {}}, {"seashell", {}}});
        MakeCurrencies(0);
        engine::GameObject::Create("HouseManager")->AddComponent<HouseManager>();
        MakeHouse();
        StepFrames(1);
    }
    ~PickupExpiryTest() override { HouseManager::Instance.reset(); }
};

// One row of the timing table. The payment falls at 15 s, or at the end of a story still playing
// then: a story from 10 to 30 gives 30, one from 2 to 8 leaves 15.
struct ExpiryCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    bool expires;
    /// A story plays from `storyFrom` to `storyTo` seconds after the drop (none when equal).
    float storyFrom, storyTo;
    /// The first frame, in seconds after the drop, by which it has paid (never: negative).
    float paysAt;
};

// A class of its own, so the tests written on PickupExpiryTest need no parameter.
class PickupExpiry : public PickupExpiryTest, public ::testing::WithParamInterface<ExpiryCase> {};

TEST_P(PickupExpiry, PaysByItselfOnlyOnTheFirstFrameItMay) {
    const ExpiryCase& c = GetParam();
    // Both closing flags take the same value, so these cases do not tell their effects apart.
    CollectibleReward* pickup =
        house->SpawnCollectableReward({0, 1, -2}, "seashell", 1, false, {0, 3, 0}, false, "", c.expires, c.expires);
    // The clock starts with the drop, not with the spawn.
    pickup->StartDropAnimation();
    int frame = 0, paidFrame = -1;
    // Gives up after 3600 frames, one minute, which is twice the latest expected payment.
    for (; frame < 60 * 60 && paidFrame < 0; ++frame) {
        const float t = static_cast<float>(frame) / 60.0f;
        // Set before the frame steps, from the time at which the frame begins. The end is
        // exclusive: at t = 30 a story from 10 to 30 is already over.
        if (c.storyTo > c.storyFrom) stories->SetIsStoryTimePlaying(t >= c.storyFrom && t < c.storyTo);
        StepFrames(1);
        // Counts frames completed, so a payment in the frame with index 899 is number 900, or 15
        // s.
        if (CurrencyManager::Instance->GetCurrencyAmount("seashell") > 0) paidFrame = frame + 1;
    }
    // A negative time means the loop must have run its full minute without a payment.
    if (c.paysAt < 0) {
        EXPECT_EQ(paidFrame, -1) << "never paid by itself";
        return;
    }
    // Frames of 1/60 s summed in single precision reach the moment within a frame.
    EXPECT_NEAR(paidFrame, c.paysAt * 60.0f, 1.0f) << "paid on the first frame it may";
    EXPECT_EQ(CurrencyManager::Instance->GetCurrencyAmount("seashell"), 1) << "once";
    EXPECT_TRUE(house->collectibleRewards.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickupExpiry,
    ::testing::Values(ExpiryCase{"ExpiringAfterFifteenSeconds", true, 0, 0, 15},
                      ExpiryCase{"AStoryCoveringTheMomentHoldsItToTheStorysEnd", true, 10, 30, 30},
                      ExpiryCase{"AStoryOverBeforeTheMomentChangesNothing", true, 2, 8, 15},
                      ExpiryCase{"AHiddenRewardNeverPaysByItself", false, 0, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PickupExpiryTest, APressThatTravelsBecomesAScrollAndPaysNothing) {
    CollectibleReward* pickup =
        house->SpawnCollectableReward({0, 1, -2}, "seashell", 1, false, {}, false, "", false, false);
    // Two moves of 30 carry the finger 60 from where it went down, enough to turn the press into a
    // scroll.
    pickup->OnClickStart({100, 100, 0});
    pickup->OnClickContinue({130, 100, 0});
    pickup->OnClickContinue({160, 100, 0});
    pickup->OnClickEnd({160, 100, 0});
    EXPECT_EQ(CurrencyManager::Instance->GetCurrencyAmount("seashell"), 0);
    // A second press that stays still pays, so the scroll neither used up the pickup nor left its
    // travel behind.
    pickup->OnClickStart({100, 100, 0});
    pickup->OnClickEnd({100, 100, 0});
    EXPECT_EQ(CurrencyManager::Instance->GetCurrencyAmount("seashell"), 1);
}

TEST_F(PickupExpiryTest, TheFoodListKeepsTheNewestHundredAndLeavesTheOldestOnTheFloor) {
    std::vector<engine::Ref<engine::GameObject>> pieces;
    // Runs from 0 to 100 inclusive, which makes 101 pieces, one above the limit.
    for (int i = 0; i <= 100; ++i) {
        auto record = std::make_shared<CollectibleData>();
        record->type = CollectibleType::Food;
        record->key = "apple";
        record->position = {static_cast<float>(i) * 0.01f, 0, -2};
        house->SpawnFood(record);
        // Holds each piece apart from the house's list, to tell one that merely left the list from
        // one that was destroyed.
        pieces.push_back(house->foodItems.back().object);
    }
    ASSERT_EQ(house->foodItems.size(), 101u);
    // Spawning lets the list grow past the limit; the next frame trims it.
    StepFrames(1);
    EXPECT_EQ(house->foodItems.size(), 100u);
    // The second piece is now first, so the trim took the oldest from the front.
    EXPECT_EQ(house->foodItems.front().object.get(), pieces[1].get());
    EXPECT_TRUE(pieces[0]) << "the oldest piece stays in the scene";
    EXPECT_EQ(HouseManager::Instance->collectablesData.size(), 101u) << "and in the records";
}

TEST_F(PickupExpiryTest, ACreaturesHandOverIsAPickupTheHouseMakesAndDropsWhenLetGo) {
    ICurrencyPickups* pickups = engine::Service<ICurrencyPickups>::Get();
    ASSERT_EQ(pickups, house) << "the house answers the creatures' hand-overs";
    // Spawned but not dropped: the record is made at once, while falling and the expiry clock wait
    // for StartPickupDrop.
    engine::GameObject* object = pickups->SpawnCurrencyPickup("seashell", 2, {1, 2, 0}, false);
    ASSERT_NE(object, nullptr);
    auto* pickup = object->GetComponent<CollectibleReward>();
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(house->LivePickups().size(), 1u);
    ASSERT_EQ(HouseManager::Instance->collectablesData.size(), 1u) << "recorded while it is in the hand";
    EXPECT_FALSE(pickup->countTime) << "no clock while it is held";
    // Stands for the hand moving while it holds the pickup, so the fall begins from here and not
    // from the spawn point.
    object->transform()->SetPosition({0, 3, -2});
    pickups->StartPickupDrop(object);
    EXPECT_TRUE(pickup->falling && pickup->countTime);
    StepSeconds(1);
    EXPECT_FALSE(pickup->falling) << "it lands";
    pickup->OnClickStart({100, 100, 0});
    pickup->OnClickEnd({100, 100, 0});
    // One tap pays the whole amount given at the spawn, 2, and not one unit per tap.
    EXPECT_EQ(CurrencyManager::Instance->GetCurrencyAmount("seashell"), 2);
}

}  // namespace
