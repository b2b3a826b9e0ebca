/*
 * Checks the parental gate, the settings window, the free reward in the shop and the notice about
 * a data folder that cannot be written, each built under a canvas shared within the test. Tests
 * call the click and value handlers directly, then step frames or seconds so that text and
 * animation have caught up before the checks. Two kinds of time are in play: stepped engine time
 * moves the animations, while a fake wall clock moves the reward countdown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/GameManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/timer/TimerManager.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "screens/windows/BackKey.h"
#include "screens/windows/DataFolderNotice.h"
#include "screens/windows/ParentalGate.h"
#include "screens/windows/SettingsPopUpUI.h"
#include "screens/windows/ShopUI.h"
#include "tests/support/EngineTest.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ReadOnlyFolder.h"
#include <chrono>

using namespace engine;

namespace {

class WindowsTest : public testsupport::EngineTest {
protected:
    // Base constructors run first, so saved data is ready by the time the derived fixtures create
    // their managers.
    WindowsTest() { SavedData::Init(); }
    // The canvas is made on the first call and kept, so later calls in the same test return the
    // same 2048 by 1536 parent.
    Transform* Canvas() {
        if (!canvas_) {
            canvas_ = GameObject::Create("Canvas");
            RectTransform* rect = RectTransform::Ensure(canvas_);
            rect->SetSizeDelta({2048, 1536});
        }
        return canvas_->transform();
    }
    GameObject* canvas_ = nullptr;
};

// ---- The parental gate ----

struct Guarded {
    // How often each callback of the lock has run since the test began.
    int right = 0, wrong = 0, closed = 0;
};

// The three callbacks keep a reference to counts, so counts must live for as long as the gate can
// still call the lock.
ParentalGateButtonLock* LockFor(Guarded& counts) {
    auto* lock = GameObject::Create("Guarded")->AddComponent<ParentalGateButtonLock>();
    lock->onCorrectAnswer = [&counts] { ++counts.right; };
    lock->onWrongAnswer = [&counts] { ++counts.wrong; };
    lock->onClose = [&counts] { ++counts.closed; };
    return lock;
}

// Compares each label with the gate's result and returns the first button whose match equals the
// flag. With a result of 7 and labels 5, 7, 9 and 10, true gives the second button and false the
// first. Show draws a new sum, so call this after it; a button from an earlier round may have
// changed sides. Returns null if no label fits.
Button* AnswerButton(ParentalGate* gate, bool right) {
    for (const Ref<Button>& answer : gate->answersObj)
        if ((answer->GetComponentInChildren<Text>(true)->text() == std::to_string(gate->result)) == right)
            return answer.get();
    return nullptr;
}

TEST_F(WindowsTest, TheGateAsksASmallSumWithFourDistinctAscendingAnswersOneOfThemRight) {
    ParentalGate* gate = BuildParentalGate(Canvas());
    StepFrames(1);
    Guarded counts;
    ParentalGateButtonLock* lock = LockFor(counts);
    std::set<int> sumsSeen;
    // The operands vary from call to call, so many rounds are needed to exercise the ranges. Each
    // round closes the gate without answering, which is why closed ends at 200 while right and
    // wrong stay at 0.
    for (int round = 0; round < 200; ++round) {
        gate->Show(lock);
        ASSERT_TRUE(gate->IsShown());
        EXPECT_GE(gate->val1, 1);
        EXPECT_LE(gate->val1, 8);
        EXPECT_GE(gate->val2, 1);
        EXPECT_LE(gate->val2, 8);
        EXPECT_EQ(gate->questionObj->text(),
                  "What is " + std::to_string(gate->val1) + " + " + std::to_string(gate->val2) + " = ?");
        ASSERT_EQ(gate->answers.size(), 4u);
        EXPECT_TRUE(std::is_sorted(gate->answers.begin(), gate->answers.end()));
        EXPECT_EQ(std::set<int>(gate->answers.begin(), gate->answers.end()).size(), 4u);
        EXPECT_EQ(std::count(gate->answers.begin(), gate->answers.end(), gate->result), 1);
        for (int answer : gate->answers) {
            // The limits follow from the operands: 1 + 1 is 2 and 8 + 8 is 16. The wrong answers
            // have to keep to them too, so none stands out as an impossible sum.
            EXPECT_GE(answer, 2);
            EXPECT_LE(answer, 16);
        }
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(gate->answersObj[i]->GetComponentInChildren<Text>(true)->text(), std::to_string(gate->answers[i]));
        sumsSeen.insert(gate->result);
        gate->Close();
    }
    // Sums from 2 to 16 allow 15 different results, so more than ten of them in 200 rounds leaves
    // room for chance but not for a gate that hardly varies.
    EXPECT_GT(sumsSeen.size(), 10u) << "the sums vary";
    EXPECT_EQ(counts.closed, 200);
    EXPECT_EQ(counts.right + counts.wrong, 0);
}

TEST_F(WindowsTest, TheGateRunsOnlyWhatItsAnswerEarnsAndHidesAfterEach) {
    ParentalGate* gate = BuildParentalGate(Canvas());
    StepFrames(1);
    EXPECT_FALSE(gate->IsShown()) << "hidden from its first frame";
    Guarded counts;
    ParentalGateButtonLock* lock = LockFor(counts);
    PointerEventData click;
    struct Case {
        bool right;
        int rights, wrongs;
    };
    // The expected numbers are running totals, because the cases share one lock and one set of
    // counts: a wrong answer, then a right one, then a second wrong one.
    for (const Case& c : {Case{false, 0, 1}, Case{true, 1, 1}, Case{false, 1, 2}}) {
        gate->Show(lock);
        AnswerButton(gate, c.right)->OnPointerClick(click);
        EXPECT_FALSE(gate->IsShown());
        EXPECT_EQ(counts.right, c.rights);
        EXPECT_EQ(counts.wrong, c.wrongs);
    }
    // Switched off, the guarded action runs at the first tap and nothing shows.
    gate->parentalGateOn = false;
    gate->Show(lock);
    // Up from 1 without a click, so Show itself has run the action.
    EXPECT_EQ(counts.right, 2);
    EXPECT_FALSE(gate->IsShown());
}

TEST_F(WindowsTest, TheGateGrowsInWithinHalfASecondEvenWithTheGamePaused) {
    ParentalGate* gate = BuildParentalGate(Canvas());
    StepFrames(1);
    Guarded counts;
    // With a time scale of 0, scaled time stands still, so the gate can grow only if its animation
    // runs on unscaled time. The scale is global and is set back to 1 at the end.
    Time::SetTimeScale(0);
    gate->Show(LockFor(counts));
    EXPECT_FLOAT_EQ(gate->transform()->localScale().x, 0);
    StepSeconds(0.5f);
    EXPECT_NEAR(gate->transform()->localScale().x, 1, 0.02f);
    Time::SetTimeScale(1);
}

// ---- Settings ----

class SettingsTest : public WindowsTest {
protected:
    SettingsTest() {
        // Set before the managers are created, so that tasks queued from then on find this mode in
        // place.
        platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline);
        game = GameObject::Create("GameManager")->AddComponent<GameManager>();
        sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    }
    GameManager* game = nullptr;
    SoundManager* sound = nullptr;
};

TEST_F(SettingsTest, AVolumeSliderWritesTheSoundManagerAndItsSwitchAtTheThreshold) {
    SettingsPopUpUI* window = BuildSettingsWindow(Canvas());
    StepFrames(2);
    window->Open();
    StepSeconds(0.5f);
    auto* page = window->tabs[0]->GetComponent<SettingsTabUI>();
    ASSERT_NE(page, nullptr);
    struct Case {
        float value;
        bool on;
    };
    // Each tuple ties a slider to its setting and to the SoundManager getter for its volume, held
    // as a member function pointer, so one loop covers both sliders.
    for (auto [slider, setting, volume] :
         {std::tuple{page->SoundsSlider.get(), Setting::Sounds, &SoundManager::GetSoundVolume},
          std::tuple{page->MusicSlider.get(), Setting::Music, &SoundManager::GetMusicVolume}}) {
        // The switch is on at 0.0015 and off at 0.001, while the volume keeps the exact value in
        // either case. The last case turns the setting on again after it was off and leaves the
        // 0.3 that the saved data is checked for below.
        for (const Case& c : {Case{0.5f, true}, Case{0.0015f, true}, Case{0.001f, false}, Case{0, false},
                              Case{0.3f, true}}) {
            slider->SetValue(c.value);
            EXPECT_FLOAT_EQ((sound->*volume)(), c.value);
            EXPECT_EQ(game->GetSettingState(setting), c.on) << c.value;
        }
    }
    EXPECT_TRUE(sound->soundsEnabled);
    // The fallback of 1 differs from 0.3, so a level that was never saved would fail here.
    EXPECT_FLOAT_EQ(static_cast<float>(SavedData::GetDouble(SoundManager::SoundsLevelSavedDataString, 1)), 0.3f);
}

TEST_F(SettingsTest, TheSwitchsKnobTravelsByTheTrackAndOnlyAClickOrAChangeRaisesIt) {
    GameObject* track = GameObject::Create("Track", Canvas());
    RectTransform::Ensure(track)->SetSizeDelta({200, 60});
    GameObject* knob = GameObject::Create("Knob", track->transform());
    RectTransform::Ensure(knob)->SetSizeDelta({80, 60});
    // The toggle is added and given its graphics while the track is inactive, so that it does not
    // start up before they are set.
    track->SetActive(false);
    auto* toggle = track->AddComponent<SliderToggle>();
    toggle->backgroundGraphic = track->GetComponent<RectTransform>();
    toggle->movingGraphic = knob->GetComponent<RectTransform>();
    toggle->playSound = false;
    track->SetActive(true);
    EXPECT_FLOAT_EQ(toggle->KnobX(true), 80);
    EXPECT_FLOAT_EQ(toggle->KnobX(false), -80);
    EXPECT_FLOAT_EQ(knob->GetComponent<RectTransform>()->anchoredPosition().x, 80) << "on, placed at once";
    int raised = 0;
    toggle->onValueChanged.AddListener([&](bool) { ++raised; });
    toggle->SetValue(true, true);
    EXPECT_EQ(raised, 0) << "unchanged: nothing";
    PointerEventData click;
    toggle->OnPointerClick(click);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(raised, 1);
    // After a click the knob slides, so its place is read only once time has passed, unlike the
    // first placement above.
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(knob->GetComponent<RectTransform>()->anchoredPosition().x, -80);
    // Flips the state without telling the listeners: the toggle is on again, yet the count stays
    // at 1.
    toggle->InternalToggle();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(raised, 1);
    click.button = PointerButton::Right;
    toggle->OnPointerClick(click);
    EXPECT_TRUE(toggle->isOn()) << "other buttons are ignored";
}

TEST_F(SettingsTest, TheCreditsNameTheLibrariesTheirLicencesAndTheFontAndStartAtTheTop) {
    SettingsPopUpUI* window = BuildSettingsWindow(Canvas());
    StepFrames(2);
    window->ClickTab(1);
    // The lines are joined into one string, so a needed name may stand in any line and in either
    // of its two texts.
    std::string all;
    for (CreditLine* line : window->tabs[1]->GetComponentsInChildren<CreditLine>(true))
        all += line->nameText->text() + " " + line->roleText->text() + "\n";
    for (const char* needed : {"SDL2", "Box2D", "nlohmann/json", "libpng", "OpenSSL", "Comfortaa", "Open Font License",
                               "zlib License", "MIT License"})
        EXPECT_NE(all.find(needed), std::string::npos) << needed;
    // The window was never opened in this test; activeSelf reads the page's own flag, which
    // ClickTab sets whether or not a parent is active.
    EXPECT_FALSE(window->tabs[0]->activeSelf());
    EXPECT_TRUE(window->tabs[1]->activeSelf());
    auto* credits = window->tabs[1]->GetComponent<CreditsTabUI>();
    // A normalized position of 1 is the top of the scroll area and 0 the bottom.
    EXPECT_FLOAT_EQ(credits->scrollRect->verticalNormalizedPosition(), 1);
}

// ---- The free reward ----

class FreeRewardTest : public WindowsTest {
protected:
    FreeRewardTest() {
        clock = std::make_shared<FakeWallClock>(1'800'000'000);
        // The fake clock is put in place before the managers are created, so they never start from
        // the real time.
        WallClock::SetCurrent(clock);
        GameObject::Create("TimerManager")->AddComponent<TimerManager>();
        money = GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
    }
    // The current clock is static, so the fake one must be taken out before another test runs.
    ~FreeRewardTest() override { WallClock::SetCurrent(nullptr); }
    std::shared_ptr<FakeWallClock> clock;
    CurrencyManager* money = nullptr;
};

TEST_F(FreeRewardTest, CountdownTexts) {
    struct Case {
        long long seconds;
        const char* text;
    };
    // Hours appear only from 3600 seconds on: 3599 is still 59:59. For 3725, one hour leaves 125
    // seconds, which is two minutes and five, so 01:02:05. The tag in front gives the characters a
    // fixed width.
    for (const Case& c : {Case{300, "05:00"}, Case{299, "04:59"}, Case{1805, "30:05"}, Case{3599, "59:59"},
                          Case{3600, "01:00:00"}, Case{3725, "01:02:05"}, Case{0, "00:00"}})
        EXPECT_EQ(ShopUI::CountdownText(c.seconds), std::string("<mspace=0.6em>") + c.text) << c.seconds;
}

TEST_F(FreeRewardTest, ANewDeviceCountsFiveMinutesThenAClaimPaysAndStartsThirty) {
    ShopUI* shop = BuildShopWindow(Canvas(), nullptr);
    StepFrames(2);
    shop->Open();
    StepFrames(1);
    EXPECT_EQ(shop->freeRewardTimerText->text(), "<mspace=0.6em>05:00");
    EXPECT_FALSE(shop->freeRewardButton->activeSelf());
    clock->Advance(1);
    StepFrames(1);
    EXPECT_EQ(shop->freeRewardTimerText->text(), "<mspace=0.6em>04:59");
    // Taken after the shop has opened, so the checks below depend on the difference and not on the
    // starting balance.
    const int before = money->GetCurrencyAmount("star");
    shop->OnClickFreeReward();
    EXPECT_EQ(money->GetCurrencyAmount("star"), before) << "nothing before the countdown ends";
    // One second has already passed, so 299 more complete the 300 of the first countdown.
    clock->Advance(299);
    StepFrames(1);
    EXPECT_TRUE(shop->freeRewardButton->activeSelf()) << "the button in the same frame the countdown ends";
    EXPECT_FALSE(shop->freeRewardTimerText->gameObject()->activeSelf());
    PointerEventData click;
    // This claim goes through the button's own click rather than the handler, so it also shows
    // that the two are connected.
    shop->freeRewardButton->GetComponent<Button>()->OnPointerClick(click);
    StepFrames(1);
    EXPECT_EQ(money->GetCurrencyAmount("star"), before + 25);
    EXPECT_EQ(shop->freeRewardTimerText->text(), "<mspace=0.6em>30:00");
    // The claim has started a countdown of thirty minutes, so this call again comes before its
    // end.
    shop->OnClickFreeReward();
    EXPECT_EQ(money->GetCurrencyAmount("star"), before + 25) << "a second tap at once does nothing";
}

}  // namespace

namespace {

// ---- A data folder that cannot be written ----

TEST_F(WindowsTest, AFolderThatCannotBeWrittenIsToldOnceOnScreenAndOnceInTheLog) {
    platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline);
    testsupport::LogCapture log;
    DataFolderNotice* notice = BuildDataFolderNotice(Canvas());
    StepFrames(2);
    EXPECT_FALSE(notice->IsShown());
    // A save that succeeds comes first, to show that the notice answers to a failure and not to
    // saving as such.
    SavedData::SetInt("coins", 1);
    SavedData::Save();
    ASSERT_TRUE(SavedData::WaitForPendingSaves(std::chrono::seconds(20)));
    StepFrames(2);
    EXPECT_FALSE(notice->IsShown()) << "a folder that takes the save says nothing";
    testsupport::ReadOnlyFolder readOnly(dataDir);
    // The check for a good save stands before this point, so it still runs where the rest has to
    // be skipped.
    if (!readOnly) GTEST_SKIP() << "this file system cannot make a folder read-only";
    for (int i = 0; i < 5; ++i) {
        // The value changes in each round, from 2 to 6, so each save has something new to write.
        SavedData::SetInt("coins", 2 + i);
        SavedData::Save();
        ASSERT_TRUE(SavedData::WaitForPendingSaves(std::chrono::seconds(20)));
        StepFrames(2);
    }
    // Five failed saves must leave exactly one line saying that later ones are not logged. The two
    // messages below may appear once or not at all.
    EXPECT_EQ(log.CountContaining("later failures are not logged"), 1) << log.Dump();
    EXPECT_LE(log.CountContaining("SavedData::SendError"), 1) << log.Dump();
    EXPECT_LE(log.CountContaining("PreferenceStore: could not save"), 1) << log.Dump();
    EXPECT_TRUE(SavedData::WriteFailed());
    EXPECT_TRUE(notice->IsShown());
    StepSeconds(0.5f);
    // The back key closes it, and it does not come again in this run.
    EXPECT_TRUE(backkey::CloseTopWindow());
    StepSeconds(0.5f);
    EXPECT_FALSE(notice->IsShown());
    // The folder is still read-only, since readOnly lives to the end of the test, so this is
    // another failing save and the notice must stay hidden through it.
    SavedData::SetInt("coins", 9);
    SavedData::Save();
    ASSERT_TRUE(SavedData::WaitForPendingSaves(std::chrono::seconds(20)));
    StepFrames(2);
    EXPECT_FALSE(notice->IsShown());
}

}  // namespace
