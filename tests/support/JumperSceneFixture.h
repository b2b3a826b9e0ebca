#pragma once
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/CurrencyManagerData.h"
#include "foundation/save/SavedData.h"
#include "minigames/frame/MinigameManager.h"
#include "minigames/jumper/JumperGameManager.h"
#include "minigames/jumper/JumperScene.h"
#include "minigames/jumper/JumperUI.h"
#include "tests/support/EngineTest.h"

namespace testsupport {

/// The jumper scene from its content, with the frame and a currency manager beside it as the
/// program keeps them, and a scripted finger.
class JumperSceneFixture : public EngineTest {
protected:
    JumperSceneFixture() {
        SavedData::Init();
        input = std::make_shared<engine::ScriptedInputProvider>();
        engine::Input::SetProvider(input);
        CurrencyManagerData::Create({{"reward", {}}, {"star", {}}, {"bolt", {}}});
        engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
        frame = engine::GameObject::Create("MinigameManager")->AddComponent<MinigameManager>();
    }

    void BuildScene() {
        engine->BeginBatch();
        BuildJumperScene();
        engine->EndBatch();
        StepFrames(2);
    }
    JumperV3::GameManager* game() { return JumperV3::GameManager::Instance.get(); }
    JumperV3::JumperWorld& world() { return *game()->world(); }
    /// A tap at screen pixels through the touch hub.
    void Tap(engine::Vec2 at) {
        input->Finger(0).Press(at).Hold(2).Release().Wait(1);
        StepFrames(5);
    }
    /// Steps until the creature stands again.
    void StepUntilStill(int maxFrames = 400) {
        StepUntil([this] { return !world().player.InTheAir(); }, maxFrames);
    }

    std::shared_ptr<engine::ScriptedInputProvider> input;
    MinigameManager* frame = nullptr;
};

}  // namespace testsupport
