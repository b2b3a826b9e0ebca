/*
 * Checks the markers that stand in for hints outside the camera's view, and the hints themselves
 * in a running house. The first fixture builds a camera, manager, hint and marker by hand and
 * calls the manager's update directly, so its results are exact and need no stepped time. The
 * second builds the whole house and drives it with scripted touches, currency changes and stepped
 * seconds. Both reach shared static instances such as the hint manager, so state has to be set
 * before the step that reads it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInputProvider.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "foundation/touch/TouchControls.h"
#include "house/HouseController.h"
#include "house/HouseScene.h"
#include "house/camera/CameraController.h"
#include "house/hints/ActionHint.h"
#include "house/hints/ActionHintManager.h"
#include "house/hints/ClickableUIHint.h"
#include "house/hints/CreatureHints.h"
#include "house/hints/HintManager.h"
#include "house/hints/ItemHint.h"
#include "house/hints/StoryMarkerTemplate.h"
#include "items/boxes/HatchableBox.h"
#include "screens/windows/PetsCollectionUI.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HouseContent.h"

namespace {

using engine::GameObject;
using engine::Vec3;

/// A camera 10 units high and 16:9 (half-width 8.89) over a hint manager with one hint.
class EdgeMarkerTest : public testsupport::EngineTest {
protected:
    // Hands the marker and the hint to the manager as a pair, so that an update places this marker
    // for this hint. ShowAllHints comes after the pairing, because a hint that is held back gets
    // no marker, as the end of the first test shows.
    EdgeMarkerTest() {
        camera = GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;
        camera->SetAspect(16.0f / 9.0f);
        camera->gameObject()->SetTag("MainCamera");
        camera->transform()->SetPosition({0, 0, -10});
        manager = GameObject::Create("HintManager")->AddComponent<HintManager>();
        hint = GameObject::Create("Hint")->AddComponent<PressableHint>();
        marker = engine::Instantiate(MakeEdgeMarkerTemplate("hud/edge_marker_story"));
        manager->AddHintToList(marker, hint);
        hint->Init("", 0);
        manager->ShowAllHints();
    }
    // The instance is static and outlives the fixture, so it is cleared here and the next test
    // does not meet this manager.
    ~EdgeMarkerTest() override { HintManager::Instance.reset(); }
    // Moves the hint and updates the markers at once, without a frame. The transform and
    // currentPosition are written together so that the two can't disagree about where the hint is.
    void At(Vec3 position) {
        hint->transform()->SetPosition(position);
        hint->currentPosition = position;
        manager->UpdateMarkerPositions();
    }
    engine::Camera* camera = nullptr;
    HintManager* manager = nullptr;
    PressableHint* hint = nullptr;
    GameObject* marker = nullptr;
};

TEST_F(EdgeMarkerTest, AHintOutOfViewGetsAWholeMarkerAtThatEdgeMirroredOnTheRight) {
    // Half the view's width: 5 * 16 / 9 = 8.89. The camera stands at x 0, so this is also the x of
    // the right edge.
    const float ext = 5 * 16.0f / 9.0f;
    struct Case {
        Vec3 hint;
        bool shown;
        float x, y, scaleX;
    };
    // The first two cases enclose the point where a marker appears: a hint at ext + 0.73 = 9.62
    // gets one, a hint at ext + 0.6 = 9.49 does not. A marker is held 0.5 inside the edges, so x
    // becomes 8.39 or -8.39, and a y of 9 or -20 is cut to 4.5 or -4.5. Height alone brings no
    // marker, as the last case shows.
    for (const Case& c : {Case{{ext + 0.68f + 0.05f, 1, 0}, true, ext - 0.5f, 1, -1},
                          Case{{ext + 0.6f, 1, 0}, false, 0, 0, 0},       // its edge is still in view
                          Case{{-30, -20, 0}, true, -ext + 0.5f, -4.5f, 1},  // far left and below: kept whole
                          Case{{40, 9, 0}, true, ext - 0.5f, 4.5f, -1},
                          Case{{0, 30, 0}, false, 0, 0, 0}}) {  // above the view but within its width
        At(c.hint);
        ASSERT_EQ(marker->activeSelf(), c.shown) << c.hint.x;
        if (!c.shown) continue;
        EXPECT_NEAR(marker->transform()->position().x, c.x, 1e-4f);
        EXPECT_NEAR(marker->transform()->position().y, c.y, 1e-4f);
        EXPECT_FLOAT_EQ(marker->transform()->localScale().x, c.scaleX);
    }
    // Hints held back (a story plays): no marker.
    At({40, 0, 0});
    // The hint stays at x 40, where it would have a marker, so only the hiding can account for the
    // marker being gone after the next update.
    manager->HideAllHints();
    manager->UpdateMarkerPositions();
    EXPECT_FALSE(marker->activeSelf());
}

TEST_F(EdgeMarkerTest, TheMarkerFollowsTheCameraAndItsSizeStaysInsideTheView) {
    const float ext = 5 * 16.0f / 9.0f;
    At({30, 0, 0});
    // Only the camera moves here. At its furthest, x 12, the right edge lies at 20.89, still short
    // of the hint at 30, so a marker is due at each stop.
    for (float camX : {-5.0f, 0.0f, 7.5f, 12.0f}) {
        camera->transform()->SetPosition({camX, 0, -10});
        manager->UpdateMarkerPositions();
        ASSERT_TRUE(marker->activeSelf());
        EXPECT_NEAR(marker->transform()->position().x, camX + ext - 0.5f, 1e-4f);
        // The marker's centre sits 0.5 inside the edge and 0.45 is allowed for its right half,
        // which leaves 0.05 to spare.
        EXPECT_LE(marker->transform()->position().x + 0.45f, camX + ext) << "whole on the screen";
    }
}

// ---- In the house ----

class HouseHintsScene : public testsupport::EngineTest {
protected:
    // Saved data is initialised before the first-time flag is written to it, and flag, input and
    // currency manager are all in place before a test calls BuildHouseScene.
    HouseHintsScene() {
        SavedData::Init();
        SavedData::SetInt(HouseController::FIRST_TIME_PLAYING_STRING, 0);
        input = testsupport::UseScriptedHouseInput();
        GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
    }
    ~HouseHintsScene() override { testsupport::EndScriptedHouseScene(); }
    // Scripts one press, hold and release of finger 0, then steps half a second so that the
    // gesture is played and the house can react before the test goes on.
    void Tap(engine::Vec2 at, int holdFrames = 1) {
        input->Finger(0).Press(at).Hold(holdFrames).Release();
        StepSeconds(0.5f);
    }
    std::shared_ptr<engine::ScriptedInputProvider> input;
};

TEST_F(HouseHintsScene, ATapOnAnActionHintsMarkerAtTheEdgeScrollsTheCameraToTheHint) {
    BuildHouseScene();
    StepSeconds(1);
    HintManager* hints = HintManager::Instance.get();
    ASSERT_NE(hints, nullptr);
    // The tutorial points at something beyond the right edge of the view.
    const float far = engine::Camera::main()->transform()->position().x + 13;
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({far, 1, 0});
    // The target is a plain object without a hint of its own; the manager puts one on it. The last
    // argument is the priority, which the badge test below varies.
    auto* shown = ActionHintManager::Instance->ShowHint(target->transform(), {}, nullptr, {},
                                                        ActionHint::MoveType::Stacionary, 0, 5);
    ASSERT_NE(shown, nullptr);
    StepSeconds(1.2f);
    // Markers and hints are kept in two lists of the same order, so the last entry of each belongs
    // to the hint just added.
    ASSERT_EQ(hints->activeMarkers.size(), hints->activeHints.size());
    GameObject* marker = hints->activeMarkers.back().get();
    ASSERT_TRUE(marker->activeSelf()) << "the hint lies out of view: can show " << hints->CanShowHints() << " shown "
                                      << hints->activeHints.back()->IsShown() << " at "
                                      << hints->activeHints.back()->GetPosition().x << " camera "
                                      << engine::Camera::main()->transform()->position().x << " far " << far;
    EXPECT_FLOAT_EQ(marker->transform()->localScale().x, -1) << "mirrored on the right";
    auto* clickable = marker->GetComponentInChildren<ClickableUIHint>();
    ASSERT_NE(clickable, nullptr);
    const float before = engine::Camera::main()->transform()->position().x;
    // The clickable part is found under the marker, and its world position is turned into the
    // screen point that the finger presses.
    Tap(testsupport::OnScreen(clickable->transform()->position()));
    StepSeconds(2);
    EXPECT_GT(engine::Camera::main()->transform()->position().x, before + 1) << "the house scrolled toward the hint";
}

TEST_F(HouseHintsScene, APressOnTheCollectionHintOpensTheWindowOnlyWhenTheFingerStayedNearlyStill) {
    BuildHouseScene();
    StepSeconds(1);
    auto* hint = engine::FindObjectOfType<PetsCollectionHint>();
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->IsShown());
    // A child's tap through the touch hub opens the collection; the hint shows itself again.
    Tap(testsupport::OnScreen(hint->transform()->position()));
    ASSERT_NE(PetsCollectionUI::Instance.get(), nullptr);
    EXPECT_TRUE(PetsCollectionUI::Instance->isOpen());
    EXPECT_TRUE(hint->IsShown()) << "it reports failure and shows itself again";
    PetsCollectionUI::Instance->Close();
    StepSeconds(0.5f);
    // The hint's own count of the finger's travel (screen pixels).
    struct Case {
        float travel;
        bool opens;
    };
    // The drag runs first, while the window is still closed from the step above. After the 49
    // pixel press it is open, and a drag checked after that would prove nothing.
    for (const Case& c : {Case{51, false}, Case{49, true}}) {
        hint->OnClickStart({100, 100, 0});
        // The travel comes in two equal moves, 25.5 pixels each for the 51 case, so neither move
        // alone reaches the limit that lies between 49 and 51.
        hint->OnClickContinue({100 + c.travel / 2, 100, 0});
        hint->OnClickContinue({100 + c.travel, 100, 0});
        hint->OnClickEnd({100 + c.travel, 100, 0});
        StepSeconds(0.6f);
        EXPECT_EQ(PetsCollectionUI::Instance->isOpen(), c.opens) << c.travel;
    }
}

TEST_F(HouseHintsScene, PulsatingTwiceKeepsOnePulseAndStoppingPutsTheHintBack) {
    BuildHouseScene();
    StepSeconds(1);
    auto* hint = engine::FindObjectOfType<PetsCollectionHint>();
    const Vec3 start = hint->child->transform()->localPosition();
    hint->Pulsate(true);
    hint->Pulsate(true);
    StepSeconds(0.35f);
    EXPECT_TRUE(hint->isPulsating);
    EXPECT_GT(hint->child->transform()->localPosition().y, start.y + 0.05f);
    // One stop has to undo both starts. No time is stepped before the checks, so the call itself
    // must put position and scale back.
    hint->Pulsate(false);
    EXPECT_FALSE(hint->isPulsating);
    EXPECT_NEAR(hint->child->transform()->localPosition().y, start.y, 1e-5f);
    EXPECT_FLOAT_EQ(hint->child->transform()->localScale().x, 1);
}

TEST_F(HouseHintsScene, TheNewPetBadgeFollowsTheEggBalanceAndTheStageChanges) {
    BuildHouseScene();
    StepSeconds(1);
    // The search includes inactive objects, since the badge is not showing yet.
    auto* badge = engine::FindObjectOfType<NewPetHint>(true);
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->IsHintShowing());
    // Every locked creature is priced in stars; the badge looks when the "egg" balance moves.
    CurrencyManager::Instance->SetCurrency("star", 5);
    // The stars are set first because the badge judges the price at the moment the egg balance
    // moves. Each egg value in this test differs from the one before, so each call is a real
    // change.
    CurrencyManager::Instance->SetCurrency("egg", 1);
    StepSeconds(0.6f);
    EXPECT_TRUE(badge->IsHintShowing()) << "the bunny costs 5 stars and the bed has room";
    AnimalManager::OnAnimalStateChanged.Invoke("cat", AnimalManager::AnimalStage::Kid);
    EXPECT_FALSE(badge->IsHintShowing()) << "any stage change hides it";
    CurrencyManager::Instance->SetCurrency("egg", 2);
    EXPECT_TRUE(badge->IsHintShowing()) << "the next egg change brings it back";
    // With no stars left the bunny can't be paid for, yet the badge stays up: an egg change can
    // raise it but doesn't take it down.
    CurrencyManager::Instance->SetCurrency("star", 0);
    CurrencyManager::Instance->SetCurrency("egg", 3);
    EXPECT_TRUE(badge->IsHintShowing()) << "a badge that is up is not popped again";
}

TEST_F(HouseHintsScene, ThePetsBadgeWaitsFiveSecondsAndGivesWayToAnUrgentActionHint) {
    BuildHouseScene();
    StepSeconds(1);
    auto* badge = PetsHint::Instance.get();
    ASSERT_NE(badge, nullptr);
    CurrencyManager::Instance->SetCurrency("star", 5);
    struct Case {
        int actionPriority;
        bool shows;
    };
    // A lower number is more urgent: an action hint of priority 2 keeps the badge away, one of
    // priority 3 lets it open.
    for (const Case& c : {Case{2, false}, Case{3, true}}) {
        // Clears the badge and the action hints, so that a case doesn't inherit them from the one
        // before.
        badge->StopAnim();
        ActionHintManager::Instance->HideHints();
        GameObject* target = GameObject::Create("Target");
        ActionHintManager::Instance->ShowHint(target->transform(), {}, nullptr, {}, ActionHint::MoveType::Stacionary, 0,
                                              c.actionPriority);
        // The priority doubles as the egg balance, 2 and then 3, which makes the balance change in
        // both cases and starts the wait.
        CurrencyManager::Instance->SetCurrency("egg", c.actionPriority);
        // The checks at 4.5 s and 5.5 s lie on either side of the five second wait.
        StepSeconds(4.5f);
        EXPECT_FALSE(badge->IsOpen()) << "not before 5 s";
        StepSeconds(1);
        EXPECT_EQ(badge->IsOpen(), c.shows) << c.actionPriority;
    }
}

}  // namespace
