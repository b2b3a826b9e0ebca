/*
 * Plays the house as far as a hungry baby, opens the testers' console there and checks what the
 * tab's buttons do to money, timers, creatures, items, stories and the A/B test ids. Each test
 * starts with OpenTab, which fills `finger` and `tab`; the other helpers use them without a check
 * of their own. Results are read mostly from the game's singletons and SavedData, so a button that
 * merely repaints its row does not pass. List rows are found by content with RowOf and reached
 * with TapRowButton, which scrolls before it taps. One test ends the session and launches again to
 * see what the save brings back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "debug/Console.h"
#include "debug/DebugConsole.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "foundation/timer/Timer.h"
#include "foundation/timer/TimerManager.h"
#include "house/HouseController.h"
#include "items/framework/ItemBase.h"
#include "items/nursery/NurseryBed.h"
#include "minigames/debugtab/DebugTabRows.h"
#include "minigames/debugtab/FluffinsDebugTab.h"
#include "platform/codec/Crypto.h"
#include "screens/windows/ShopUI.h"
#include "story/StoryTimeManager.h"
#include "tests/minigames/debugtab/ConsoleFinger.h"
#include "tests/support/PlayedHouseTest.h"

namespace {

using Plumora::Utils::Debug::Console::DebugConsole;
using Stage = AnimalManager::AnimalStage;

/// The played house with the testers' console opened by its tap pattern and key line, and the
/// "Fluffins" tab shown; everything after is a tap on the tab's buttons.
class DebugTabHouseTest : public testsupport::PlayedHouseTest {
protected:
    // The console gets the SHA-512 hex of the tests' line, while the finger types the plain line.
    // It is set here so that it is in place before OpenTab types.
    DebugTabHouseTest() { DebugConsole::SetKeyForTests(platform::Crypto::Sha512Hex(debugtabtest::kUnlockLine)); }
    // The key is set through a static call and outlasts the fixture object, so this reset keeps
    // the tests' line from staying set for later tests in the same process.
    ~DebugTabHouseTest() override { DebugConsole::SetKeyForTests({}); }

    // The order is fixed: `input` and `session` are handed to the finger after the house has been
    // played up, and the tab can be found once the console is open. The lambda reads `session`
    // through `this` at each call instead of keeping a copy. Callers wrap this in
    // ASSERT_NO_FATAL_FAILURE, because a failed ASSERT returns from the helper and not from the
    // test.
    void OpenTab() {
        ASSERT_NO_FATAL_FAILURE(PlayToHungryBaby());
        finger = {input, [this](int frames) { session->Frames(frames); }};
        tab = finger.OpenFluffinsTab();
        ASSERT_TRUE(tab && DebugTab::Instance);
    }
    // Usable only while a console exists, as `instance` is followed without a check.
    static Plumora::Utils::Debug::Console::Console* Console() { return DebugConsole::instance->console.get(); }
    void Tap(engine::Transform* piece) { finger.Tap(piece); }
    void Page(const std::string& name) { finger.Page(tab, name); }
    // The name is the end of the object's name, so "Get1Star" taps "Cheat-Get1Star". No page is
    // switched here: the Misc page has to be showing, or the finger's active check fails.
    void Cheat(const std::string& name) { Tap(tab->transform()->Find("Misc/Scroll View/Content/Cheat-" + name)); }
    /// Drags the list up until `row` stands inside its view, then taps its button.
    void TapRowButton(engine::Component* row, const std::string& button) {
        ASSERT_TRUE(row);
        // Two parents up from the row is the view that the list slides in. A row nested at another
        // depth would be measured against the wrong rectangle.
        auto* view = row->transform()->parent()->parent()->GetComponent<engine::RectTransform>();
        auto rowCorners = row->GetComponent<engine::RectTransform>()->GetWorldCorners();
        auto viewCorners = view->GetWorldCorners();
        // Corner 0 is the lower left one, so dragging goes on while the row's bottom is less than
        // 4 units above the view's bottom. With the view's bottom at 100, a row at 90 is dragged
        // and one at 104 is tapped as it stands. Forty drags are the limit, so a list that does
        // not move cannot hang the test.
        for (int i = 0; i < 40 && rowCorners[0].y < viewCorners[0].y + 4; ++i) {
            const engine::Vec2 from{(viewCorners[0].x + viewCorners[2].x) / 2, viewCorners[0].y + 20};
            // The finger rests before it lifts and more frames follow, which gives the list time
            // to settle before the row is measured again.
            input->Finger(0).Press(from).MoveTo({from.x, from.y + 120}, 6).Hold(20).Release().Wait(10);
            session->Frames(40);
            // The row has moved with the list and needs new corners; the view stays put, so its
            // corners are read once.
            rowCorners = row->GetComponent<engine::RectTransform>()->GetWorldCorners();
        }
        Tap(row->transform()->Find(button));
    }
    // Gives the first match in list order, skipping empty refs, or nullptr when no row fits. The
    // pointer is borrowed from the list and must not be used after the list is made anew.
    template <class Row>
    static Row* RowOf(const std::vector<engine::Ref<Row>>& rows, const std::function<bool(Row&)>& match) {
        for (const auto& row : rows)
            if (row && match(*row)) return row.get();
        return nullptr;
    }
    // The colour has to equal kStateOn exactly. A missing button counts as not green, so an
    // EXPECT_FALSE on this also passes when there is no button.
    static bool IsGreen(const engine::Ref<engine::Button>& button) {
        return button && button->colors().normalColor == debugtabrows::kStateOn;
    }

    debugtabtest::ConsoleFinger finger;
    // Borrowed from the running session and set by OpenTab; it must not be used once the session
    // is reset.
    FluffinsDebugTab* tab = nullptr;
};

TEST_F(DebugTabHouseTest, EachCheatButtonDoesWhatItSaysAndTheSaveStaysWhole) {
    ASSERT_NO_FATAL_FAILURE(OpenTab());
    // The cheat page is the one shown first.
    EXPECT_TRUE(tab->TabObjects[static_cast<int>(DebugTab::ButtonType::Misc)]->activeSelf());
    CurrencyManager& money = *CurrencyManager::Instance;
    // Folds both currencies into one number so that a change in either shows: 2 "reward" and 5
    // "star" give 2005.
    auto wealth = [&money] {
        return money.GetCurrencyAmount("star") + money.GetCurrencyAmount("reward") * 1000;
    };
    struct Case {
        const char* cheat;
        std::function<int()> measure;
        int change;
    };
    // The order counts, as all cases run on one save. UnlockAllMinigames stands twice because it
    // is a switch: the first tap moves the saved value up by 1 and the second takes it back.
    // Button names and currency keys do not match word for word: Get10Stars and Get1Star are
    // measured on "reward", Get1Coin through "star".
    const std::vector<Case> cases = {
        {"Get1Coin", [&] { return money.GetCurrencyAmount("star") + money.GetRewardCurrencyCollected() * 1000; }, 1},
        {"Get10Stars", [&] { return money.GetCurrencyAmount("reward"); }, 10},
        {"Get1Star", [&] { return money.GetCurrencyAmount("reward"); }, 1},
        {"UnlockAllMinigames", [] { return SavedData::GetInt(FluffinsDebugTab::MINIGAMES_UNLOCKED_KEY, 0); }, 1},
        {"UnlockAllMinigames", [] { return SavedData::GetInt(FluffinsDebugTab::MINIGAMES_UNLOCKED_KEY, 0); }, -1},
        {"SkipStoriesTimeout", [] { return SavedData::GetInt(FluffinsDebugTab::NO_WAIT_KEY, 0); }, 1},
        // Nothing to skip for an egg here, nor a minigame to win in the house: nothing changes.
        {"SkipEggsTimeout", wealth, 0},
        {"CompleteMinigame", wealth, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cheat);
        // Taken afresh for each case, because earlier cheats have already moved the same money: a
        // "reward" going 0, 10, 11 must give changes of 10 and 1.
        const int before = c.measure();
        ASSERT_NO_FATAL_FAILURE(Cheat(c.cheat));
        EXPECT_EQ(c.measure() - before, c.change);
    }
    EXPECT_GE(money.GetCurrencyAmount("reward"), 0);

    ASSERT_NO_FATAL_FAILURE(Cheat("SkipFreeRewardTimeout"));
    std::shared_ptr<Timer> freeReward = TimerManager::Instance->GetTimer(ShopUI::freeRewardTimerKey);
    // A timer that is gone and one that has run out both mean that nothing is left to wait for.
    EXPECT_TRUE(!freeReward || freeReward->IsDone());
}

TEST_F(DebugTabHouseTest, CreatureRowsSetAStageAndShowIt) {
    ASSERT_NO_FATAL_FAILURE(OpenTab());
    ASSERT_NO_FATAL_FAILURE(Page("Pets"));
    // Searches the list at each call, so no row pointer is held across a change of stage.
    auto rowOf = [this](const std::string& key) {
        return RowOf<PetsTestItem>(tab->petsItems, [&](PetsTestItem& row) { return row.animalKey == key; });
    };
    PetsTestItem* cat = rowOf(AnimalManager::FirstAnimalKey);
    ASSERT_TRUE(cat);
    EXPECT_TRUE(IsGreen(cat->babyButton));
    EXPECT_FALSE(IsGreen(cat->eggButton));
    // The stage it has already: nothing moves.
    engine::GameObject* baby = HouseController::Instance->GetAnimalObject(AnimalManager::FirstAnimalKey);
    ASSERT_NO_FATAL_FAILURE(TapRowButton(cat, "Baby"));
    // Comparing addresses shows that the creature was not removed and built again, which a check
    // of its stage would miss.
    EXPECT_EQ(HouseController::Instance->GetAnimalObject(AnimalManager::FirstAnimalKey), baby);

    // A locked creature set to Kid becomes the next one unlocked, a kid at the spawn point.
    std::string locked;
    for (const auto& entry : AnimalManagerData::Instance()->entries())
        if (!entry.Key.empty() && AnimalManager::GetAnimalStage(entry.Key) == Stage::Locked) {
            locked = entry.Key;
            break;
        }
    ASSERT_FALSE(locked.empty());
    const int owned = AnimalManager::Instance->GetUnlockedAnimalCount();
    ASSERT_NO_FATAL_FAILURE(TapRowButton(rowOf(locked), "Kid"));
    EXPECT_EQ(AnimalManager::GetAnimalStage(locked), Stage::Kid);
    // `owned` was counted before the tap, which itself unlocks one: with 1 creature owned, the new
    // one must be number 2.
    EXPECT_EQ(AnimalManager::GetAnimalNumber(locked), owned + 1);
    engine::GameObject* kid = HouseController::Instance->GetAnimalObject(locked);
    ASSERT_TRUE(kid);
    // Only x is compared, with 1.5 units of slack either way, since frames run between the tap and
    // this check.
    EXPECT_NEAR(kid->transform()->position().x, HouseController::defaultAnimalSpawnPos.x, 1.5f);
    EXPECT_TRUE(IsGreen(rowOf(locked)->kidButton));
    EXPECT_FALSE(IsGreen(rowOf(locked)->lockedButton));

    // Back to an egg, then locked: the egg leaves the nursery bed and the house.
    ASSERT_NO_FATAL_FAILURE(TapRowButton(rowOf(locked), "Egg"));
    auto* bed = dynamic_cast<NurseryBed*>(HouseController::Instance->nurseryBed.get());
    ASSERT_TRUE(bed);
    // The bed slot must be taken at this point, or finding it empty after the lock would prove
    // nothing.
    ASSERT_TRUE(bed->GetBedSlotByAnimal(locked));
    ASSERT_NO_FATAL_FAILURE(TapRowButton(rowOf(locked), "Locked"));
    session->Frames(2);
    EXPECT_EQ(AnimalManager::GetAnimalStage(locked), Stage::Locked);
    EXPECT_FALSE(bed->GetBedSlotByAnimal(locked));
    EXPECT_FALSE(HouseController::Instance->GetAnimalObject(locked));
    EXPECT_TRUE(IsGreen(rowOf(locked)->lockedButton));
}

TEST_F(DebugTabHouseTest, AnAdultLockedAgainIsGoneAndTheNextLaunchLoadsTheHouseWithoutIt) {
    ASSERT_NO_FATAL_FAILURE(OpenTab());
    ASSERT_NO_FATAL_FAILURE(Page("Pets"));
    PetsTestItem* row = RowOf<PetsTestItem>(tab->petsItems, [](PetsTestItem& item) {
        return AnimalManager::GetAnimalStage(item.animalKey) == Stage::Locked;
    });
    ASSERT_TRUE(row);
    // A copy, because the row goes away with the session while the key is still needed after the
    // next launch.
    const std::string key = row->animalKey;
    ASSERT_NO_FATAL_FAILURE(TapRowButton(row, "Adult"));
    ASSERT_TRUE(HouseController::Instance->GetAnimalObject(key));
    ASSERT_NO_FATAL_FAILURE(TapRowButton(row, "Locked"));
    session->Frames(2);
    EXPECT_FALSE(HouseController::Instance->GetAnimalObject(key));
    // Closed, or it opens again at the next start over the child's screen.
    ASSERT_NO_FATAL_FAILURE(Tap(DebugConsole::instance->input->transform()));
    // The tap before this puts the focus on the console's own field, and the line break sends the
    // command.
    input->Type("close\n");
    session->Frames(3);
    ASSERT_FALSE(DebugConsole::IsOpen());

    player.reset();
    session.reset();
    ASSERT_NO_FATAL_FAILURE(LaunchAgain());
    // Waiting for the first creature proves that the house has loaded its animals; without it, the
    // missing adult below could just mean an empty house. The 60 frames after it give a late
    // arrival time to show up.
    ASSERT_NO_FATAL_FAILURE(PlayTo([] { return HouseController::Instance->GetAnimalObject(AnimalManager::FirstAnimalKey); }, {}, 60));
    session->Frames(60);
    EXPECT_EQ(AnimalManager::GetAnimalStage(key), Stage::Locked);
    EXPECT_FALSE(HouseController::Instance->GetAnimalObject(key));
    EXPECT_EQ(AnimalManager::GetAnimalStage(AnimalManager::FirstAnimalKey), Stage::Baby);
}

TEST_F(DebugTabHouseTest, ItemAndStoryRowsUnlockAndFinish) {
    ASSERT_NO_FATAL_FAILURE(OpenTab());
    ASSERT_NO_FATAL_FAILURE(Page("Items"));
    ASSERT_FALSE(tab->itemsItems.empty());
    // Two kinds of item are wanted: a locked one with a box, which must exist, and one without a
    // box, which is tested only if the list has it.
    ItemsTestItem* boxed = RowOf<ItemsTestItem>(tab->itemsItems, [](ItemsTestItem& row) {
        return row.item && row.item->IsLocked() && row.item->GetItemBox();
    });
    ItemsTestItem* open = RowOf<ItemsTestItem>(tab->itemsItems, [](ItemsTestItem& row) {
        return row.item && !row.item->GetItemBox();
    });
    ASSERT_TRUE(boxed);
    const std::string label = boxed->text->text();
    EXPECT_NE(label.find(" state: Locked"), std::string::npos) << label;
    ASSERT_NO_FATAL_FAILURE(TapRowButton(boxed, "Unlock"));
    EXPECT_FALSE(boxed->item->IsLocked());
    EXPECT_TRUE(IsGreen(boxed->unlockButton));
    EXPECT_EQ(boxed->text->text(), label);  // the label keeps the state it was made with
    if (open) {
        // Without a box the button must leave the item as it was, locked or not, so the state
        // before the tap is what counts.
        const bool locked = open->item->IsLocked();
        ASSERT_NO_FATAL_FAILURE(TapRowButton(open, "Unlock"));
        EXPECT_EQ(open->item->IsLocked(), locked);
    }

    ASSERT_NO_FATAL_FAILURE(Page("Stories"));
    StoryTimeManager& stories = *StoryTimeManager::Instance;
    StoryTimeTestItem* unfinished = RowOf<StoryTimeTestItem>(
        tab->storyItems, [&](StoryTimeTestItem& row) { return !stories.IsStoryTimeFinished(row.storyTime); });
    ASSERT_TRUE(unfinished);
    EXPECT_TRUE(unfinished->finishedButton->interactable());
    ASSERT_NO_FATAL_FAILURE(TapRowButton(unfinished, "Finish"));
    EXPECT_TRUE(stories.IsStoryTimeFinished(unfinished->storyTime));
    EXPECT_FALSE(unfinished->finishedButton->interactable());

    // Shown again, the list is made anew and the finished story's button stays off.
    const std::string key = unfinished->storyTime;
    // Leaving the tab and coming back remakes the rows, so `unfinished` is not touched again and
    // the story is looked up by its copied key.
    ASSERT_NO_FATAL_FAILURE(Tap(Console()->transform()->Find("NavigationMenu/Button-Logs")));
    ASSERT_NO_FATAL_FAILURE(Tap(Console()->transform()->Find("NavigationMenu/Button-Fluffins")));
    session->Frames(2);
    StoryTimeTestItem* again = RowOf<StoryTimeTestItem>(tab->storyItems, [&](StoryTimeTestItem& row) { return row.storyTime == key; });
    ASSERT_TRUE(again) << tab->storyItems.size() << " rows";
    EXPECT_FALSE(again->finishedButton->interactable());

    // Start plays a story in test mode, without its price.
    const int units = CurrencyManager::Instance->GetCurrencyAmount("reward");
    ASSERT_NO_FATAL_FAILURE(TapRowButton(tab->storyItems.front().get(), "Start"));
    int frames = 0;
    while (!stories.isStoryTimePlaying() && frames++ < 600) session->Frames(1);
    // The loop above also ends after 600 frames without a story, so the state is checked again
    // here.
    EXPECT_TRUE(stories.isStoryTimePlaying());
    EXPECT_EQ(CurrencyManager::Instance->GetCurrencyAmount("reward"), units);
}

TEST_F(DebugTabHouseTest, TheABTestPageShowsSetsAndRefusesWhatDoesNotParse) {
    ASSERT_NO_FATAL_FAILURE(OpenTab());
    ASSERT_NO_FATAL_FAILURE(Page("ABTest"));
    engine::Transform* page = tab->TabObjects[static_cast<int>(DebugTab::ButtonType::ABTest)]->transform();
    ASSERT_NO_FATAL_FAILURE(Tap(page->Find("Get")));
    EXPECT_EQ(tab->testID->text(), "-1");
    EXPECT_EQ(tab->variantID->text(), "-1");
    // rfind with position 0 matches at the very start or not at all, which makes it a test of the
    // prefix; what follows it varies.
    EXPECT_EQ(tab->statusTextABTest->text().rfind("ABTesting state: ", 0), 0u);
    EXPECT_EQ(tab->messageTextABTest->text().rfind("ABTest info refreshed. Time: ", 0), 0u);

    struct Case {
        const char* test;
        const char* variant;
        bool parses;
    };
    // Each refused case has one bad field, first the test id and then the variant. They run before
    // the good pair, so 3 and 4 can only be saved by the last turn.
    for (const Case& c : {Case{"abc", "2", false}, Case{"3", "", false}, Case{"3", "4", true}}) {
        SCOPED_TRACE(std::string(c.test) + "/" + c.variant);
        // The default of -7 differs from the -1 that the page shows, so a key absent from the save
        // is not mistaken for a stored -1.
        const int savedBefore = SavedData::GetInt("ab_test_id", -7);
        ASSERT_NO_FATAL_FAILURE(Tap(page->Find("TestID")));
        // Typing adds to what the field holds: without this, "3" typed after "abc" would read
        // "abc3".
        tab->testID->SetText("");
        input->Type(c.test);
        ASSERT_NO_FATAL_FAILURE(Tap(page->Find("VariantID")));
        tab->variantID->SetText("");
        input->Type(c.variant);
        ASSERT_NO_FATAL_FAILURE(Tap(page->Find("Set")));
        if (c.parses) {
            EXPECT_EQ(tab->messageTextABTest->text(), "ABTest info set successfully.");
            EXPECT_EQ(SavedData::GetInt("ab_test_id", -7), 3);
            EXPECT_EQ(SavedData::GetInt("ab_test_variant_id", -7), 4);
        } else {
            EXPECT_EQ(tab->messageTextABTest->text(), "One or more inputs could not be parsed into numbers.");
            // With "3" and an empty variant the first number does parse, and still the test id
            // must stay: one bad field refuses the pair.
            EXPECT_EQ(SavedData::GetInt("ab_test_id", -7), savedBefore);
        }
    }
}

}  // namespace
