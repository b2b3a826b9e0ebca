/*
 * Drives the star bar frame by frame at a fixed time step and checks how a star balance turns into
 * reward units, flying stars, sounds and particles. The fixture sets up sound and the managers,
 * and MakeBar then builds the bar's objects by hand and wires them. A test sets the saved balances
 * before MakeBar, because the bar picks up its opening value and target in its first frame, run by
 * Steps(1). From there frame counts stand for durations, and the results are read from the
 * manager, the slider and the headless audio log.
 */
#include <gtest/gtest.h>

#include "tests/support/CurrencyFixture.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/ui/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/core/Transform.h"
#include "foundation/currency/CurrencySlider.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundManagerData.h"
#include "foundation/timer/TimerManager.h"
#include "minigames/frame/MinigameManager.h"
#include "screens/HatchingUI.h"
#include "screens/InventoryItemUI.h"

namespace {

/// The house HUD's star bar over the fixture's currencies, with its slot, particles and sounds.
class CurrencySliderTest : public CurrencyFixture {
protected:
    // Every frame count below rests on this step: 0.3 s is 12 frames, 0.4 s is 16 and 0.9 s is 36.
    // A different step means recounting them all.
    static constexpr float kStep = 0.025f;

    // The clip names here are the same ones MakeBar gives the bar and the tests pass to Plays, so
    // a rename has to reach all three.
    CurrencySliderTest() {
        auto fly = engine::AudioClip::Create({.name = "StarFliesToBar", .length = 0.4f});
        auto made = engine::AudioClip::Create({.name = "RewardCurrencyGenerated", .length = 1.2f});
        sounds = SoundManagerData::Create({{"StarFliesToBar", fly}, {"RewardCurrencyGenerated", made}});
        engine::GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        StartManager();
        minigames = engine::GameObject::Create("Minigames")->AddComponent<MinigameManager>();
    }

    /// Builds the HUD with the bar; its first frame runs at the next step.
    CurrencySlider* MakeBar() {
        hud = engine::GameObject::Create("HouseHUD");
        engine::GameObject* barObject = engine::GameObject::Create("StarBar", hud->transform());
        barObject->transform()->SetPosition({-3, 4, 0});
        slider = engine::GameObject::Create("Slider", barObject->transform())->AddComponent<engine::Slider>();
        engine::GameObject* fillArea = engine::GameObject::Create("FillArea", slider->transform());
        auto* fillRect = engine::RectTransform::Ensure(fillArea);
        // The width of 400 is what turns a slider value into a particle position: value 1 of 3
        // puts the particle at 400 / 3.
        fillRect->SetSizeDelta({400, 40});
        fillParticle = engine::GameObject::Create("FillParticle", fillArea->transform())
                           ->AddComponent<engine::ParticleSystem>();
        engine::RectTransform::Ensure(fillParticle->gameObject());
        rewardParticle = engine::GameObject::Create("RewardParticle", barObject->transform())
                             ->AddComponent<engine::ParticleSystem>();
        // The tests read isPlaying as the sign that a unit was made, so the particle must start
        // out stopped and empty.
        rewardParticle->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        engine::GameObject* slot = engine::GameObject::Create("Slot", barObject->transform());
        engine::RectTransform::Ensure(slot);
        cell = slot->AddComponent<InventoryItemUI>();
        cell->itemImage = engine::GameObject::Create("Icon", slot->transform())->AddComponent<engine::Image>();
        cell->Text = engine::GameObject::Create("Count", slot->transform())->AddComponent<engine::Text>();
        badge = engine::GameObject::Create("ShopBadge", hud->transform());
        badge->AddComponent<engine::Animator>();

        // The fields are filled in after AddComponent returns, so the bar can rely on them from
        // its first frame on, but not while it is being added.
        bar = barObject->AddComponent<CurrencySlider>();
        bar->mainCurrency = CurrencyItem("reward");
        bar->starCurrency = CurrencyItem("star");
        bar->flyingCurrencySortingID = 5;
        bar->currencySlider = slider;
        bar->currencySlot = slot;
        bar->sliderFillParticle = fillParticle;
        bar->rewardCurrencyEarnedParticle = rewardParticle;
        bar->currencyRewardIsGeneratedSound = SoundItem("RewardCurrencyGenerated");
        bar->currencyFliesToBarSound = SoundItem("StarFliesToBar");
        bar->fillRect = fillRect;
        bar->mainCurrencyRect = slot->GetComponent<engine::RectTransform>();
        bar->shopFreeRewardHint = badge;
        return bar;
    }

    void Steps(int frames) { StepFrames(frames, kStep); }
    int Balance(const char* key) const { return manager->GetCurrencyAmount(key); }
    // Counts starts in the headless backend's event log, so nothing has to be audible. The cast
    // lets the result be compared with plain int literals.
    int Plays(const std::string& clip) {
        return static_cast<int>(engine->Module<engine::AudioModule>()
                                    .headless()
                                    ->EventsOf(engine::AudioEventKind::Start, clip)
                                    .size());
    }
    // Gives null when no star is in the scene, which some tests expect. The lookup is by name, so
    // it depends on the copy keeping its "(Clone)" ending.
    static engine::GameObject* FlyingStar() { return engine::GameObject::Find("FlyingStar(Clone)"); }

    std::shared_ptr<SoundManagerData> sounds;
    MinigameManager* minigames = nullptr;
    // These pointers stay null until MakeBar has run, and the fixture does not delete what they
    // point to.
    engine::GameObject* hud = nullptr;
    engine::GameObject* badge = nullptr;
    engine::Slider* slider = nullptr;
    engine::ParticleSystem* fillParticle = nullptr;
    engine::ParticleSystem* rewardParticle = nullptr;
    InventoryItemUI* cell = nullptr;
    CurrencySlider* bar = nullptr;
};

// With a target of 3 the balance goes 7, 4, 1: two units are made and one star is left over, too
// few for a third.
TEST_F(CurrencySliderTest, SevenStarsAtCounterZeroMakeExactlyTwoRewardUnitsAndShowOne) {
    manager->SetCurrency("star", 7);
    MakeBar();
    Steps(1);
    EXPECT_EQ(slider->maxValue(), 3);
    EXPECT_EQ(slider->value(), 3) << "the bar cannot show more than full";

    EXPECT_FALSE(fillParticle->isEmitting());
    // The balance was set before the bar existed, so no change reaches it and the test has to
    // start the fill itself.
    bar->AnimateCurrencyBarValue();
    EXPECT_TRUE(fillParticle->isEmitting());
    EXPECT_FALSE(rewardParticle->isPlaying());
    // First fill to full: 0.3 s.
    Steps(11);
    // Eleven frames are 0.275 s, just short of the first fill's 0.3 s, and two more make 0.325 s.
    // Checking on both sides avoids depending on the exact frame of the conversion.
    EXPECT_EQ(Balance("reward"), 0);
    Steps(2);
    EXPECT_EQ(Balance("reward"), 1);
    EXPECT_EQ(Balance("star"), 4);
    EXPECT_EQ(manager->GetRewardCurrencyCollected(), 1);
    EXPECT_TRUE(rewardParticle->isPlaying());
    // The leftover four fill the emptied bar again: another 0.3 s, another unit.
    Steps(10);
    // 23 frames in all are 0.575 s, still before the second fill ends at 0.6 s; 25 frames are
    // 0.625 s.
    EXPECT_EQ(Balance("reward"), 1);
    Steps(2);
    EXPECT_EQ(Balance("reward"), 2);
    EXPECT_EQ(Balance("star"), 1);
    // Then the bar catches up with the last star: 0.4 s.
    Steps(14);
    // 39 frames are 0.975 s, short of the 0.3 + 0.3 + 0.4 = 1.0 s of the whole chain; three more
    // reach 1.05 s.
    EXPECT_TRUE(bar->valueDescr.IsRunning());
    Steps(3);
    EXPECT_FALSE(bar->valueDescr.IsRunning());
    EXPECT_EQ(slider->value(), 1);
    EXPECT_EQ(slider->maxValue(), 3);
    EXPECT_EQ(manager->GetRewardCurrencyCollected(), 2);
    EXPECT_EQ(manager->GetCollectedStarsDisplayed(), 1);
    EXPECT_FALSE(fillParticle->isEmitting());
    EXPECT_NEAR(fillParticle->GetComponent<engine::RectTransform>()->anchoredPosition().x, 400.0f / 3, 1e-3);
    EXPECT_EQ(Plays("RewardCurrencyGenerated"), 2);
    EXPECT_EQ(cell->currencyName, "reward");
    EXPECT_EQ(cell->Text->text(), "2") << "the slot follows the reward balance";
    EXPECT_GT(cell->Text->outlineWidth(), 0) << "counts carry the number rim";
}

// Two stars plus the earned one exactly reach the target of 3, so a single flight leads to a
// single conversion.
TEST_F(CurrencySliderTest, AnEarnedStarFliesToTheBarWhichThenFillsAndConverts) {
    manager->SetCurrency("star", 2);
    MakeBar();
    Steps(1);
    manager->AddCoins(1, {2, 1, 0});
    engine::GameObject* star = FlyingStar();
    ASSERT_NE(star, nullptr);
    // The star is destroyed during the test, which would leave the raw pointer dangling. The Ref
    // can still be asked afterwards and then reads as false.
    engine::Ref<engine::GameObject> flying(star);
    EXPECT_EQ(star->transform()->parent(), hud->transform()) << "under the root of the HUD";
    EXPECT_EQ(star->GetComponent<engine::SpriteRenderer>()->sortingOrder(), 5);
    // 0.2 s wait, 0.1 s scale up, 0.6 s flight to the fill particle; only then the bar moves.
    Steps(34);
    // 34 frames are 0.85 s, before the arrival at 0.2 + 0.1 + 0.6 = 0.9 s; four more make 0.95 s,
    // when the sound has started and the fill is under way.
    EXPECT_EQ(slider->value(), 2);
    EXPECT_EQ(Plays("StarFliesToBar"), 0);
    Steps(4);
    EXPECT_EQ(Plays("StarFliesToBar"), 1);
    EXPECT_GT(slider->value(), 2);
    Steps(6);
    EXPECT_FALSE(flying) << "the star shrinks away after it arrives";
    // The fill to 3 takes 0.4 s and makes one unit: the bar empties with the same target.
    Steps(12);
    // 56 frames are 1.4 s, past the arrival at 0.9 s plus the 0.4 s fill.
    EXPECT_EQ(Balance("reward"), 1);
    EXPECT_EQ(Balance("star"), 0);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(slider->maxValue(), 3);
}

TEST_F(CurrencySliderTest, StarsPaidWithoutAFlightStillFillTheBarAndConvert) {
    manager->SetCurrency("star", 1);
    MakeBar();
    Steps(1);
    // Paid straight into the balance (a reward, a kept record): no star flies, the bar moves itself.
    manager->ChangeCurrency("star", 2, false);
    EXPECT_EQ(FlyingStar(), nullptr);
    // 24 frames are 0.6 s, enough for the bar to fill from 1 to 3 with no flight to wait for.
    Steps(24);
    EXPECT_EQ(Balance("reward"), 1);
    EXPECT_EQ(Balance("star"), 0);
    EXPECT_TRUE(rewardParticle->isPlaying());
    EXPECT_EQ(Plays("RewardCurrencyGenerated"), 1);
    // While a star flies the bar waits for it: one conversion, not two.
    manager->ChangeCurrency("star", 2, false);
    manager->AddCoins(1, {2, 1, 0});
    // Two paid stars and one flying star make 3, worth one unit. The 80 frames are 2 s, well past
    // flight and fill together.
    Steps(80);
    EXPECT_EQ(Balance("reward"), 2);
    EXPECT_EQ(Balance("star"), 0);
}

// Counter 4 still gives a target of 3. The three stars make one unit, the counter becomes 5, and
// the next target is 4.
TEST_F(CurrencySliderTest, TheTargetGrowsWithTheRewardCounter) {
    manager->SetRewardCurrencyCollected(4);
    manager->SetCurrency("star", 3);
    MakeBar();
    Steps(1);
    EXPECT_EQ(slider->maxValue(), 3);
    bar->AnimateCurrencyBarValue();
    Steps(20);
    EXPECT_EQ(Balance("reward"), 1);
    EXPECT_EQ(manager->GetRewardCurrencyCollected(), 5);
    EXPECT_EQ(slider->maxValue(), 4);
}

TEST_F(CurrencySliderTest, NoStarFliesWhenTheBarShowsTheBalanceOrIsHidden) {
    manager->SetCurrency("star", 2);
    MakeBar();
    Steps(1);
    bar->AddStarsAnim({1, 1, 0});
    EXPECT_EQ(FlyingStar(), nullptr);
    // No frame runs after this change, so the balance is ahead of the bar's 2 and the inactive bar
    // is what holds the star back.
    manager->SetCurrency("star", 3);
    bar->gameObject()->SetActive(false);
    bar->AddStarsAnim({1, 1, 0});
    // Looks for any sprite renderer, which is broader than a lookup by name; MakeBar adds none of
    // its own.
    EXPECT_TRUE(engine::Engine::Current().FindObjectsOfType<engine::SpriteRenderer>(true).empty());
}

TEST_F(CurrencySliderTest, BackFromAMinigameTheBarResumesAndCatchesUpWhenTheSceneIsUncovered) {
    auto* transitions = engine::GameObject::Create("Transitions")->AddComponent<SceneTransitionManager>();
    // A counter this high puts the target above 5, so the five stars stay on the bar and the
    // reward balance stays 0.
    manager->SetRewardCurrencyCollected(10);
    manager->SetCurrency("star", 5);
    // The bar last showed 2 and the minigame paid 3, which together are the balance of 5. The bar
    // must open at 2, not at 5.
    manager->SetCollectedStarsDisplayed(2);
    minigames->minigameRewards = "star,3;";
    MakeBar();
    Steps(1);
    EXPECT_EQ(slider->value(), 2);
    EXPECT_EQ(minigames->minigameRewards, "");

    // The event is raised by hand, and the star is looked up before another frame runs, so it has
    // to be created inside the handler.
    transitions->OnSceneTransitionStateChanged.Invoke(TransitionState::AnimateInDone);
    ASSERT_NE(FlyingStar(), nullptr);
    EXPECT_EQ(FlyingStar()->transform()->localPosition(), (engine::Vec3{})) << "from the HUD root's origin";
    Steps(60);
    EXPECT_EQ(slider->value(), 5);
    EXPECT_EQ(manager->GetCollectedStarsDisplayed(), 5);
    EXPECT_EQ(Balance("reward"), 0);
}

TEST_F(CurrencySliderTest, WithTheHatchingWindowOpenNoParticlePlaysAndTheStarDrawsInFront) {
    auto* hatching = engine::GameObject::Create("Hatching")->AddComponent<HatchingUI>();
    hatching->SetIsOpen(true);
    manager->SetCurrency("star", 2);
    MakeBar();
    Steps(1);
    manager->AddCoins(1, {2, 1, 0});
    engine::Ref<engine::GameObject> star(FlyingStar());
    Steps(9);
    // Nine frames are 0.225 s, just past the 0.2 s wait. The order is 10 here instead of the 5 set
    // in MakeBar.
    EXPECT_EQ(star->GetComponent<engine::SpriteRenderer>()->sortingOrder(), 10);
    Steps(30);
    // 39 frames are 0.975 s, inside the fill that runs from 0.9 to 1.3 s. Without this assertion
    // the particle check could pass merely because nothing was filling.
    ASSERT_TRUE(bar->valueDescr.IsRunning());
    EXPECT_FALSE(fillParticle->isEmitting()) << "the bar fills without its particle";
    Steps(16);
    // The unit was made, so the silent reward particle below is due to the open window and not to
    // a missing conversion.
    EXPECT_EQ(Balance("reward"), 1);
    EXPECT_FALSE(rewardParticle->isPlaying());
}

TEST_F(CurrencySliderTest, TheShopBadgeShowsWhenTheFreeRewardTimerIsDone) {
    clock->SetUtcNowUnixSeconds(1000);
    auto* timers = engine::GameObject::Create("Timers")->AddComponent<TimerManager>();
    Steps(1);
    bool wasCompleted = false;
    timers->AddTimer("FreeReward", engine::TimeSpan::FromSeconds(2), TimerAddRule::OverrideTime, wasCompleted)
        ->StartTimer();
    MakeBar();
    auto* animator = badge->GetComponent<engine::Animator>();
    Steps(14);
    // Asserted first, because a badge that stays hidden proves nothing unless the bar has found
    // the timer.
    ASSERT_TRUE(bar->freeRewardTimer);
    EXPECT_FALSE(animator->GetBool("Show"));
    // The timer lasts 2 s on the test clock, so the clock is moved by that much before frames are
    // run for the badge to react.
    clock->Advance(2);
    Steps(80);
    EXPECT_TRUE(animator->GetBool("Show"));
    EXPECT_TRUE(animator->keepAnimatorControllerStateOnDisable());
}

}  // namespace
