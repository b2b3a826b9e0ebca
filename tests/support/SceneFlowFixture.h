#pragma once
#include <string>

#include "tests/support/KitTest.h"
#include "ads/AdServices.h"
#include "ads/IntroSceneKit.h"
#include "ads/testads/TestAdsController.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "foundation/scene/GameManager.h"
#include "foundation/scene/IntroScene.h"
#include "foundation/scene/JumperDropTracker.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "foundation/touch/TouchControls.h"

/// The real intro scene with the authored content, started until the start screen is up; every
/// other scene is a camera (at `cameraStart`) and a touch hub, so changes can go anywhere.
class SceneFlowTest : public testsupport::KitTest {
protected:
    SceneFlowTest() {
        engine::SceneList::Clear();
        engine::SceneList::Register("Plumora_Intro", [] {
            Plumora::BuildKitStartup();
            BuildIntroScene();
        });
        for (const char* name : {"_StartScene", "House", "JumperV3", "PetsRacing", "Golf", "HatDecoration", "Drawing"})
            engine::SceneList::Register(name, [this] { BuildPlainScene(); });
    }
    ~SceneFlowTest() override {
        SceneTransitionManager::SetAdMediation(std::nullopt);
        engine::SceneList::Clear();
    }

    void BuildPlainScene() {
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        camera->transform()->SetPosition(cameraStart);
        engine::GameObject::Create("TouchControls")->AddComponent<TouchControls>();
    }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene()->name(); }
    static SceneTransitionManager& Transition() { return *SceneTransitionManager::Instance; }

    /// Runs the program from its first scene until the start screen is shown and uncovered.
    void StartGame() {
        engine->LoadFirstScene(0);
        ASSERT_TRUE(StepUntil([] { return ActiveScene() == "_StartScene" && Transition().State() == TransitionState::AnimateInDone; }, 600))
            << log.Dump();
    }
    /// Changes scene and steps until the new one is uncovered.
    void GoTo(const std::string& scene) {
        ASSERT_TRUE(GameManager::Instance->ChangeScene(scene)) << log.Dump();
        ASSERT_TRUE(StepUntil([] { return !Transition().IsTransitionActive(); }, 600)) << log.Dump();
        ASSERT_EQ(ActiveScene(), scene);
    }

    /// Presses a button of the showing test ad's card (TestAdsPanel's button names).
    void PressOnTestAd(const std::string& button) {
        ASSERT_TRUE(Plumora::TestAdsController::instance) << "no test ad is showing";
        engine::Transform* found =
            Plumora::TestAdsController::instance->testAdsReferences->transform()->Find("Card/" + button);
        ASSERT_NE(found, nullptr);
        found->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
        StepFrames(2);
    }

    engine::Vec3 cameraStart{0, 0, -10};
};
