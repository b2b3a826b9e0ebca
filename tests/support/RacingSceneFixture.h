#pragma once
#include <memory>
#include <string>

#include "creatures/registry/AnimalManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/CurrencyManagerData.h"
#include "foundation/save/SavedData.h"
#include "minigames/frame/MinigameManager.h"
#include "minigames/racing/RacingGameManager.h"
#include "minigames/racing/RacingScene.h"
#include "minigames/racing/RacingUI.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "tests/support/EngineTest.h"

namespace testsupport {

/// The racing scene from its content, with the frame and a currency manager beside it as the
/// program keeps them, grown creatures in the save and a scripted finger.
class RacingSceneFixture : public EngineTest {
protected:
    RacingSceneFixture() {
        platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline);
        SavedData::Init();
        for (const char* key : {"cat", "bunny", "chick"})
            SavedData::SetInt(std::string(AnimalManager::AnimalPrefix) + key, static_cast<int>(AnimalManager::AnimalStage::Adult));
        input = std::make_shared<engine::ScriptedInputProvider>();
        engine::Input::SetProvider(input);
        CurrencyManagerData::Create({{"reward", {}}, {"star", {}}, {"bolt", {}}});
        engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
        frame = engine::GameObject::Create("MinigameManager")->AddComponent<MinigameManager>();
    }
    void BuildScene() {
        engine->BeginBatch();
        BuildRacingScene();
        engine->EndBatch();
        StepFrames(2);
    }
    PetsRacing::RacingWorld& world() { return *PetsRacing::GameManager::Instance->world(); }

    /// A drag of finger 0 (or the mouse) from `from` by `dy` pixels up, then the frames it takes.
    void Swipe(engine::Vec2 from, float dy) {
        input->Finger(0).Press(from).MoveTo({from.x, from.y + dy}, 4).Release();
        StepFrames(8);
    }

    std::shared_ptr<engine::ScriptedInputProvider> input;
    MinigameManager* frame = nullptr;
};

}  // namespace testsupport
