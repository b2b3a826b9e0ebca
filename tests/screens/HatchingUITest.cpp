/*
 * Drives the hatching window through opening, tapping, hatching and closing, with a fake egg and a
 * fake house around it. The fixture registers the house as a service and each test hands the egg
 * to the window. The egg holds a fade's completion callback until the test calls Finish, so the
 * test decides when that stage ends, while StepSeconds and StepFrames carry the timed parts. Both
 * fakes append a word per recorded call to a string, so comparing the string checks the order of
 * calls as well as their presence.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/CurrencyFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/currency/CurrencySlider.h"
#include "foundation/save/SavedData.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/window/UIManager.h"
#include "engine/ui/Button.h"
#include "foundation/scene/SceneLayout.h"
#include "screens/HatchingUI.h"
#include "screens/HatchingWindowBuilder.h"
#include "creatures/IHatchingEgg.h"
#include "screens/IHatchingHouse.h"

using namespace engine;

namespace {

/// An egg that records what the window asks and finishes its animations when told.
class FakeEgg : public Behaviour, public IHatchingEgg {
public:
    std::string GetAnimalKey() const override { return "cat"; }
    // One callback is held at a time: a fade started before Finish replaces the callback of the
    // fade before it.
    void PlayHatchingStartFadeOutAnim(std::function<void()> done) override { log += "fadeOut "; pending = done; }
    void PlayHatchingStartFadeInAnim(std::function<void()> done) override { log += "fadeIn "; pending = done; }
    void PlayIdleAnim() override { log += "idle "; }
    void AdvanceCrack() override { ++taps; }
    // Ends the running fade. The callback is moved out and the field cleared before the call,
    // because the callback may start another fade that stores its own; clearing afterwards would
    // wipe that one. With nothing pending the call does nothing.
    void Finish() {
        auto done = std::move(pending);
        pending = nullptr;
        if (done) done();
    }
    std::string log;
    std::function<void()> pending;
    int taps = 0;
};

// Answers the window's questions about the house from plain fields. The baby is found only under
// "cat", the key FakeEgg reports, so a lookup by another key gets null.
class FakeHouse : public IHatchingHouse {
public:
    GameObject* GetAnimalObject(const std::string& key) override { return key == "cat" ? baby : nullptr; }
    bool IsFirstTimePlaying() override { return firstTime; }
    void SetDepthScaling(GameObject*, bool enabled) override { log += enabled ? "depthOn " : "depthOff "; }
    void ShowHouseUI() override { log += "hud "; }
    void SetOpeningItem(bool opening) override { log += opening ? "opening " : "notOpening "; }
    GameObject* baby = nullptr;
    bool firstTime = false;
    std::string log;
};

class HatchingUITest : public CurrencyFixture {
protected:
    HatchingUITest() {
        StartManager();
        windows = GameObject::Create("UIManager")->AddComponent<UIManager>();
        touches = GameObject::Create("touch")->AddComponent<TouchControls>();
        engine::Service<IHatchingHouse>::Set(&house);

        GameObject* root = GameObject::Create("HatchingUI");
        // Inactive while the component is added and its images are filled in, so the creation step
        // does not run on a half-assembled window.
        root->SetActive(false);
        RectTransform::Ensure(root);
        GameObject* spot = GameObject::Create("Spotlight", root->transform());
        spot->transform()->SetPosition({3, 2, 0});
        GameObject* shadow = GameObject::Create("Shadow", root->transform());
        window = root->AddComponent<HatchingUI>();
        window->backgroundImage = GameObject::Create("Backdrop", root->transform())->AddComponent<Image>();
        window->spotLightImage = GameObject::Create("Spot", root->transform())->AddComponent<Image>();
        window->spotlightRect = RectTransform::Ensure(spot);
        window->shadowImage = shadow;
        // Created active with the scene, so that its creation step runs; it starts closed.
        root->SetActive(true);
        root->SetActive(false);

        GameObject* eggObject = GameObject::Create("Egg");
        // Egg and baby start away from the spotlight at (3, 2), and at sorting order 7, so being
        // moved, raised and put back all show as changed values.
        eggObject->transform()->SetPosition({-4, -1, 0});
        auto* renderer = eggObject->AddComponent<SpriteRenderer>();
        renderer->SetSortingLayerName("Default");
        renderer->SetSortingOrder(7);
        egg = eggObject->AddComponent<FakeEgg>();

        GameObject* babyObject = GameObject::Create("Baby");
        babyObject->transform()->SetPosition({-4, -1, 0});
        babyRenderer = babyObject->AddComponent<SpriteRenderer>();
        babyRenderer->SetSortingOrder(7);
        house.baby = babyObject;
        StepFrames(1);
    }
    // The service holds the address of a member of this fixture, so it is reset before that member
    // is destroyed; the next test would otherwise find a dangling pointer.
    ~HatchingUITest() override { engine::Service<IHatchingHouse>::Reset(); }

    // Brings the window to open and still by the longer path, the one with fades. The wait between
    // the two Finish calls lets the backdrop come in before the egg's arrival is reported.
    void OpenFully() {
        window->Open(egg, false);
        egg->Finish();                // out of the house
        StepSeconds(0.55);            // backdrop in
        egg->Finish();                // into the spotlight
    }
    float BackdropAlpha() const { return window->backgroundImage->color().a; }

    // The engine's objects own these components and the fixture only points at them: once a test
    // destroys an object, its pointer here must not be used again.
    UIManager* windows = nullptr;
    TouchControls* touches = nullptr;
    FakeHouse house;
    HatchingUI* window = nullptr;
    FakeEgg* egg = nullptr;
    SpriteRenderer* babyRenderer = nullptr;
};

}  // namespace

TEST_F(HatchingUITest, TheEggComesIntoTheSpotlightAndTheWindowTakesTapsOnlyWhenStill) {
    window->Open(egg, false);
    EXPECT_TRUE(window->isMoving());
    EXPECT_EQ(windows->GetActiveWindow(), window);
    EXPECT_FALSE(touches->touchesEnabled());
    // The egg is raised from order 7 on Default to 32 on ForeGround by Open itself, before a frame
    // has passed or a fade has ended.
    EXPECT_EQ(egg->GetComponent<SpriteRenderer>()->sortingLayerName(), "ForeGround");
    EXPECT_EQ(egg->GetComponent<SpriteRenderer>()->sortingOrder(), 32);
    window->OnClickEgg();  // moving: ignored
    EXPECT_EQ(egg->taps, 0);

    egg->Finish();
    // No frame runs between Finish and this check, so the move and the 1.15 scale must happen
    // inside the fade-out's callback.
    EXPECT_EQ(egg->transform()->position(), (Vec3{3, 2, 0}));
    EXPECT_FLOAT_EQ(egg->transform()->localScale().x, 1.15f);
    // Partway through the backdrop's fade. The wide bounds, 0.2 to 0.8, leave room for frame
    // rounding; 0.25 + 0.3 = 0.55 s after the callback it must be fully in.
    StepSeconds(0.25);
    EXPECT_GT(BackdropAlpha(), 0.2f);
    EXPECT_LT(BackdropAlpha(), 0.8f);
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(BackdropAlpha(), 1.0f);
    EXPECT_TRUE(window->shadowImage->activeSelf());
    EXPECT_EQ(egg->log, "fadeOut fadeIn ");
    egg->Finish();
    EXPECT_EQ(egg->log, "fadeOut fadeIn idle ");
    EXPECT_TRUE(window->isOpen());
    EXPECT_FALSE(window->isMoving());
    EXPECT_TRUE(window->canClick);
    EXPECT_TRUE(touches->touchesEnabled());
    const IHatchingWindowState* asked = engine::Service<IHatchingWindowState>::Get();
    EXPECT_TRUE(asked && asked->IsHatchingWindowOpen()) << "the star bar hears that the window is open";

    for (int i = 0; i < 7; ++i) window->OnClickEgg();  // every tap goes to the egg, which counts cracks
    EXPECT_EQ(egg->taps, 7);
}

TEST_F(HatchingUITest, TheHatchShowsTheBabyPutsItBackAndClosesWithTheCreatureKey) {
    house.firstTime = true;
    // Starts at 1 so that the 0 read after the hatch must have been written by the window; the
    // default of -1 would expose a missing key.
    SavedData::SetInt("FirstTimePlaying", 1);
    OpenFully();
    std::vector<std::string> completed;
    // Taken inside the handler, because the window is inactive once its fade ends and a later look
    // could not tell when the event was raised.
    bool activeWhenRaised = false;
    HatchingUI::OnHatchingComplete.Add([&](std::string key) {
        completed.push_back(key);
        activeWhenRaised = window->gameObject()->activeSelf();
    });

    window->OnEggHatch();
    EXPECT_FALSE(window->canClick);
    EXPECT_EQ(babyRenderer->sortingLayerName(), "ForeGround");
    EXPECT_EQ(babyRenderer->sortingOrder(), 32);
    EXPECT_FLOAT_EQ(house.baby->transform()->localScale().x, 1.1f);
    EXPECT_EQ(SavedData::GetInt("FirstTimePlaying", -1), 0);
    // Moved by the test, so that finding the baby at (-4, -1) later proves it was put back and not
    // merely left alone.
    house.baby->transform()->SetPosition(window->GetSpotlightMiddle());

    // Brackets the moment of completion: nothing at 2.55 s after the hatch, the event by 2.65 s.
    StepSeconds(2.55);
    EXPECT_TRUE(completed.empty());
    StepSeconds(0.1);
    EXPECT_EQ(completed, (std::vector<std::string>{"cat"}));
    EXPECT_TRUE(activeWhenRaised);  // raised as the fade starts
    EXPECT_EQ(house.baby->transform()->position(), (Vec3{-4, -1, 0}));
    EXPECT_EQ(babyRenderer->sortingLayerName(), "Default");
    EXPECT_EQ(babyRenderer->sortingOrder(), 7);
    EXPECT_FLOAT_EQ(house.baby->transform()->localScale().x, 1.0f);
    // The house gets its depth scaling and HUD back by the time the event is raised; "notOpening"
    // follows only during the closing fade, which is over 2.05 s later.
    EXPECT_EQ(house.log, "depthOff depthOn hud ");
    EXPECT_EQ(windows->GetActiveWindow(), nullptr);

    StepSeconds(2.05);
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_FALSE(window->isMoving());
    EXPECT_EQ(house.log, "depthOff depthOn hud notOpening ");
    // The end of the fade must not raise the event a second time.
    EXPECT_EQ(completed.size(), 1u);
}

// The fake house says this is not the first play although the saved key is still 1. The key
// staying 1 shows that the write depends on the house's answer, not on the saved value.
TEST_F(HatchingUITest, LaterEggsLeaveTheFirstPlayKeyAlone) {
    SavedData::SetInt("FirstTimePlaying", 1);
    OpenFully();
    window->OnEggHatch();
    EXPECT_EQ(SavedData::GetInt("FirstTimePlaying", -1), 1);
}

// With the second argument true, no Finish and no time step is needed: the egg gets only its idle
// animation, the backdrop is full at once, and the UIManager has no active window.
TEST_F(HatchingUITest, TheIntroEggOpensAtOnceWithoutItsFadesOrTheRegistry) {
    window->Open(egg, true);
    EXPECT_TRUE(window->isOpen());
    EXPECT_FALSE(window->isMoving());
    EXPECT_EQ(egg->log, "idle ");
    EXPECT_FLOAT_EQ(BackdropAlpha(), 1.0f);
    EXPECT_EQ(windows->GetActiveWindow(), nullptr);
    // Displaces the egg after Open has placed it; within two frames the window must bring it back
    // from the origin to the spotlight.
    egg->transform()->SetPosition({0, 0, 0});
    StepFrames(2);
    EXPECT_EQ(egg->transform()->position(), (Vec3{3, 2, 0}));  // set again a moment later
}

TEST_F(HatchingUITest, OpenWhileMovingIsIgnoredAndOpenWhileOpenCloses) {
    window->Open(egg, false);
    window->Open(egg, false);
    // A single "fadeOut" shows that the second Open started nothing.
    EXPECT_EQ(egg->log, "fadeOut ");
    egg->Finish();
    StepSeconds(0.55);
    egg->Finish();
    ASSERT_TRUE(window->isOpen());
    // The same call on an open window acts as a close: isOpen drops at once, while isMoving holds
    // until the fade ends and the object goes inactive.
    window->Open(egg, false);
    EXPECT_TRUE(window->isMoving());
    EXPECT_FALSE(window->isOpen());
    StepSeconds(2.1);
    EXPECT_FALSE(window->gameObject()->activeSelf());
}

TEST_F(HatchingUITest, AnEggRemovedOnItsWayInClosesTheWindowAndGivesTouchesBack) {
    window->Open(egg, false);
    ASSERT_FALSE(touches->touchesEnabled());
    // The pending fade callback goes with the egg, so Finish can no longer move the window on. The
    // window has to notice the loss by itself within a frame, or touches would stay off.
    DestroyImmediate(egg->gameObject());
    StepFrames(1);
    EXPECT_TRUE(log.HasContaining("the egg went away")) << log.Dump();
    EXPECT_TRUE(touches->touchesEnabled());
    StepSeconds(2.1);
    EXPECT_FALSE(window->gameObject()->activeSelf());
    EXPECT_FALSE(window->isMoving());
}

// Taps count from 1: tap 1 gives the first sound and tap 2 the second. Taps 0 and 3 fall outside a
// list of two and give null, as does tap 1 on an empty list, so callers must check the result.
TEST_F(HatchingUITest, ATapSoundListShorterThanTheTapsStaysSilentPastItsEnd) {
    std::vector<SoundItem> sounds{SoundItem("one"), SoundItem("two")};
    EXPECT_EQ(HatchingUI::TapSound(sounds, 1)->name, "one");
    EXPECT_EQ(HatchingUI::TapSound(sounds, 2)->name, "two");
    EXPECT_EQ(HatchingUI::TapSound(sounds, 3), nullptr);
    EXPECT_EQ(HatchingUI::TapSound(sounds, 0), nullptr);
    std::vector<SoundItem> none;
    EXPECT_EQ(HatchingUI::TapSound(none, 1), nullptr);
}

TEST_F(HatchingUITest, WhatABoxCostIsKeptForItsRefundUntilTheResultIsOut) {
    CurrencyManager::Instance->SetLostCurrencyString("reward");
    OpenFully();
    window->Close();  // closed from outside before the release
    EXPECT_EQ(CurrencyManager::Instance->GetLostCurrencyString(), "reward");
    // Lets the closing finish first, since Open is ignored while the window is moving.
    StepSeconds(2.1);

    OpenFully();
    window->OnEggHatch();
    // Just past the completion, which comes by 2.65 s after the hatch; the stored currency must be
    // cleared by then.
    StepSeconds(2.7);
    EXPECT_EQ(CurrencyManager::Instance->GetLostCurrencyString(), "");
}

TEST_F(HatchingUITest, TheWindowIsBuiltClosedFromItsLayoutAndAMissingPieceIsLoggedNotBuilt) {
    SceneLayout layout(nlohmann::json::parse(R"({"hatching": {
        "backdrop": {"sprite": "hatching/backdrop"},
        "spotlight": {"sprite": "hatching/spotlight", "size": [900, 900], "position": [0, 80]},
        "shadow": {"sprite": "hatching/shadow", "size": [360, 90]},
        "itemAppearSound": {"name": "StarCollect", "group": "Main/SFX"}}})"),
                       "House.json");
    GameObject* canvas = GameObject::Create("canvas");
    RectTransform::Ensure(canvas);
    HatchingUI* built = BuildHatchingWindow(layout, layout.root()["hatching"], canvas->transform());
    ASSERT_NE(built, nullptr) << log.Dump();
    // The fixture's own window still exists here, so this also shows that the newly built one
    // takes over as Instance.
    EXPECT_EQ(HatchingUI::Instance.get(), built);
    EXPECT_FALSE(built->gameObject()->activeSelf());
    EXPECT_FALSE(built->isOpen());
    EXPECT_EQ(built->spotLightImage->spriteName(), "hatching/spotlight");
    EXPECT_EQ(built->itemAppearSound.name, "StarCollect");
    ASSERT_EQ(built->backgroundImage->gameObject()->GetComponent<Button>()->onClick.persistentListeners().size(), 3u)
        << "one tap surface for the egg, the item box and the egg box";

    // The backdrop's sprite is a number instead of a name, and the spotlight and shadow are
    // absent. The builder must answer with null and a log line, not a partly built window.
    SceneLayout broken(nlohmann::json::parse(R"({"hatching": {"backdrop": {"sprite": 3}}})"), "Broken.json");
    EXPECT_EQ(BuildHatchingWindow(broken, broken.root()["hatching"], canvas->transform()), nullptr);
    EXPECT_TRUE(log.HasContaining("the hatching window is not built"));
}

TEST_F(HatchingUITest, AWindowBuiltWhileTheSceneLoadsIsWhatEggsAndBoxesOpenUntilItGoesAwakeOrNot) {
    // Removes the fixture's window so the service starts empty and whatever is found later can
    // only be the built one.
    DestroyImmediate(window->gameObject());
    ASSERT_EQ(engine::Service<IHatchingWindow>::Get(), nullptr);
    // No itemAppearSound here, and the window is still built: the sound may be left out of a
    // layout.
    SceneLayout layout(nlohmann::json::parse(R"({"hatching": {
        "backdrop": {"sprite": "hatching/backdrop"},
        "spotlight": {"sprite": "hatching/spotlight", "size": [900, 900], "position": [0, 80]},
        "shadow": {"sprite": "hatching/shadow", "size": [360, 90]}}})"),
                       "House.json");
    GameObject* canvas = GameObject::Create("canvas");
    RectTransform::Ensure(canvas);
    // Inside the batch the new window does not wake, so its service entries cannot depend on its
    // wake step having run.
    engine->BeginBatch();
    HatchingUI* built = BuildHatchingWindow(layout, layout.root()["hatching"], canvas->transform());
    ASSERT_NE(built, nullptr) << log.Dump();
    EXPECT_EQ(engine::Service<IHatchingWindow>::Get(), built);
    EXPECT_EQ(engine::Service<IBoxHatchingWindow>::Get(), built);
    // Both entries must be withdrawn even for a window that never woke; otherwise eggs and boxes
    // would be handed a destroyed object.
    DestroyImmediate(built->gameObject());  // gone before it ever woke
    EXPECT_EQ(engine::Service<IHatchingWindow>::Get(), nullptr);
    EXPECT_EQ(engine::Service<IBoxHatchingWindow>::Get(), nullptr);
    engine->EndBatch();
}
