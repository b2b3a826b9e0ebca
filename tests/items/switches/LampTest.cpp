/*
 * Checks the two kinds of wall switch, a lamp and a window, that share one on/off state, its saved
 * record and the adult's poke that flips it. The fixture builds each from a layout, and the suffix
 * given there names its record in SavedData. A change by an adult goes through availability,
 * intent and a timed poke, while a player's tap changes the state directly. Both restart the wait
 * that adults must respect.
 */
#include <string>
#include <vector>

#include "creatures/ai/ObjectOfInterest.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/SceneLayout.h"
#include "items/switches/Lamp.h"
#include "items/switches/LampScene.h"
#include "tests/support/GrownFixture.h"

namespace {

using Stage = AnimalManager::AnimalStage;

class LampTest : public GrownFixture {
protected:
    LampTest() {
        manager = MakeManager();
        manager->SetAnimalStage("cat", Stage::Kid);
        manager->SetAnimalStage("fox", Stage::Adult);
        manager->SetAnimalStage("owl", Stage::Adult);
    }
    Lamp* BuildLamp() {
        const SceneLayout layout(nlohmann::json::parse(R"({"switch": {"savedataSuffix": "TestLamp",
            "glow": "items/nursery_lamp_glow", "openSound": {"name": "ButtonClick"}}})"),
                                 "test layout");
        engine::GameObject* object = engine::GameObject::Create("Lamp");
        object->transform()->SetPosition({0, 0, 1});
        auto* picture = object->AddComponent<engine::SpriteRenderer>();
        Lamp* lamp = BuildLampSwitch(layout, layout.root()["switch"], object, picture, {160, 340});
        EXPECT_EQ(layout.errorCount(), 0);
        // A frame passes before the switch is handed out, so the tests see it after its first
        // update.
        StepFrames(1);
        return lamp;
    }
    HouseWindow* BuildWindow() {
        const SceneLayout layout(nlohmann::json::parse(R"({"window": {"savedataSuffix": "TestWindow",
            "position": [3, 2, 4], "art": "items/furniture/window_closed", "openArt": "items/furniture/window_open",
            "size": [220, 240]}})"),
                                 "test layout");
        HouseWindow* window = BuildHouseWindow(layout, layout.root()["window"], nullptr);
        EXPECT_EQ(layout.errorCount(), 0);
        StepFrames(1);
        return window;
    }
    AnimalManager* manager;
};

TEST_F(LampTest, ANewPlayerSeesTheLampOnAndTheWindowClosedAndAChangeSurvivesARestart) {
    Lamp* lamp = BuildLamp();
    HouseWindow* window = BuildWindow();
    EXPECT_TRUE(lamp->turnedOn);
    // The same state shows in two ways: the lamp switches the whole glow object on and off, the
    // window only enables its sprite.
    EXPECT_TRUE(lamp->lampOnSprite->gameObject()->activeSelf());
    EXPECT_FALSE(window->turnedOn);
    EXPECT_FALSE(window->lampOnSprite->enabled());
    lamp->ClickInteraction();
    window->ChangeState();
    // The default of -1 is neither state, so a record that was never written cannot pass for off.
    EXPECT_EQ(SavedData::GetInt("Item_Turned_On_TestLamp", -1), 0);
    EXPECT_EQ(SavedData::GetInt("Item_Turned_On_TestWindow", -1), 1);
    engine::Destroy(lamp->gameObject());
    engine::Destroy(window->gameObject());
    // Destroy takes effect with a frame, so the old switches are gone before new ones with the
    // same suffixes read the records.
    StepFrames(1);
    lamp = BuildLamp();
    window = BuildWindow();
    EXPECT_FALSE(lamp->turnedOn);
    EXPECT_FALSE(lamp->lampOnSprite->gameObject()->activeSelf());
    EXPECT_TRUE(window->turnedOn);
    EXPECT_TRUE(window->lampOnSprite->enabled());
}

TEST_F(LampTest, OnlyAnAdultFlipsAndOnlyFiveSecondsAfterAnyChange) {
    Lamp* lamp = BuildLamp();
    Kid* kid = Make<Kid>("cat", {-1, 0, 0});
    Adult* adult = Make<Adult>("fox", {-1, 0, 0});
    Adult* other = Make<Adult>("owl", {1, 0, 0});
    EXPECT_FALSE(lamp->CheckAvailability(kid, "FlipLampSwitch", false));
    struct Case {
        float sinceChange;
        bool available;
    };
    // The limit itself still refuses: 5.0 is too early and 5.01 is enough. The time is set by hand
    // to avoid waiting.
    for (const Case& c : std::vector<Case>{{0, false}, {4.9f, false}, {5.0f, false}, {5.01f, true}}) {
        lamp->timeSinceLastChanged = c.sinceChange;
        EXPECT_EQ(lamp->CheckAvailability(adult, "", false), c.available) << c.sinceChange;
    }
    lamp->DeclareIntent(adult, "FlipLampSwitch");
    // The last case left the time at 5.01, so this refusal comes from the first adult's intent and
    // not from the wait.
    EXPECT_FALSE(lamp->CheckAvailability(other, "", true));
    lamp->RemoveIntent(adult);
    // From the left the right-hand poke, from above or the right the left-hand one.
    EXPECT_EQ(lamp->PokeFor(-0.1f), SwitchItem::POKE_RIGHT);
    // Zero counts as the right side, so an adult exactly in line with the switch uses the left
    // hand.
    EXPECT_EQ(lamp->PokeFor(0), SwitchItem::POKE_LEFT);
    EXPECT_EQ(lamp->PokeFor(2), SwitchItem::POKE_LEFT);

    std::vector<bool> results;
    const bool before = lamp->turnedOn;
    // The callback refers to a local list, so the test must wait for the ending before it returns.
    lamp->FlipLampSwitch(adult, [&](GrownAnimal*, bool ok) { results.push_back(ok); });
    EXPECT_FALSE(lamp->CheckAvailability(other, "", false));  // one flip at a time
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }, 600));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_NE(lamp->turnedOn, before);  // changed once, however often the progress reported
    EXPECT_FALSE(lamp->CheckAvailability(other, "", false));  // the five seconds start again
    // A tap right after changes it back at once.
    lamp->OnClickStart({0, 0, 0});
    lamp->OnClickContinue({49, 0, 0});
    // A finger that moved 49 px still taps, and the tap works although adults must wait after the
    // flip. At 50 px the same gesture changes nothing, so the state stays as this tap left it.
    lamp->OnClickEnd({49, 0, 0});
    EXPECT_EQ(lamp->turnedOn, before);
    lamp->OnClickStart({0, 0, 0});
    lamp->OnClickContinue({50, 0, 0});
    lamp->OnClickEnd({50, 0, 0});
    EXPECT_EQ(lamp->turnedOn, before);  // exactly 50 px is no tap
}

TEST_F(LampTest, AnInterruptedFlipEndsOnceAndTheInterrupterHearsBack) {
    HouseWindow* window = BuildWindow();
    // The window is at x = 3, so this adult stands to its right.
    Adult* adult = Make<Adult>("fox", {5, 0, 0});
    std::vector<bool> results;
    window->FlipLampSwitch(adult, [&](GrownAnimal*, bool ok) { results.push_back(ok); });
    int answered = 0;
    window->Interrupt(adult, true, [&] { ++answered; });
    // No frame is stepped after the interruption: an instant one must report the ending and answer
    // before it returns.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(answered, 1);
    StepSeconds(2);
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_FALSE(window->turnedOn);  // the poke was cut before its mark
    // With the flip over the adult no longer holds the window, so there is nothing left to
    // interrupt.
    EXPECT_FALSE(window->CanInterrupt(adult, true));
}

}  // namespace
