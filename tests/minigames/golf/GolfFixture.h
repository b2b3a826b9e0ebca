#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/physics2d/Physics2D.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/CurrencyManagerData.h"
#include "foundation/save/SavedData.h"
#include "minigames/frame/MinigameManager.h"
#include "minigames/golf/GolfCourse.h"
#include "minigames/golf/GolfGameManager.h"
#include "minigames/golf/GolfScene.h"
#include "tests/support/EngineTest.h"

namespace golftest {

/// The golf scene from its content, with the frame and a currency manager beside it as the
/// program keeps them, and a scripted finger for the buttons.
class GolfFixture : public testsupport::EngineTest {
protected:
    GolfFixture() {
        SavedData::Init();
        input = std::make_shared<engine::ScriptedInputProvider>();
        engine::Input::SetProvider(input);
        CurrencyManagerData::Create({{"reward", {}}, {"star", {}}, {"bolt", {}}});
        engine::GameObject::Create("CurrencyManager")->AddComponent<CurrencyManager>();
        frame = engine::GameObject::Create("MinigameManager")->AddComponent<MinigameManager>();
        engine::Physics2D::SetGravity({0, -9.81f});
    }

    /// The scene with the content's levels, or only `levels` when given.
    void BuildScene(std::optional<std::vector<std::optional<Golf::GolfLevel>>> levels = std::nullopt) {
        engine->BeginBatch();
        BuildGolfScene();
        engine->EndBatch();
        if (levels) game()->gameLevels = *levels;
        StepFrames(2);
    }
    /// A level of the authored frame with these elements (the ball drops at `spawn`).
    static Golf::GolfLevel Level(std::vector<Golf::CourseElement> elements, engine::Vec2 spawn = {0, 3}) {
        Golf::GolfLevel level;
        level.name = "Test";
        level.boundsMin = {-12, -7.5f};
        level.boundsMax = {12, 7.5f};
        level.spawnCenter = spawn;
        level.spawnSize = {0, 0};
        level.elements = std::move(elements);
        return level;
    }
    static Golf::CourseElement Element(Golf::ElementKind kind, engine::Vec2 at, engine::Vec2 size = {1, 1},
                                       Golf::InteractableColor color = Golf::InteractableColor::NONE) {
        Golf::CourseElement element;
        element.kind = kind;
        element.position = at;
        element.size = size;
        element.color = color;
        return element;
    }
    template <class T>
    std::vector<T*> Parts() {
        return engine::FindObjectsOfType<T>();
    }
    Golf::GameManager* game() { return Golf::GameManager::Instance.get(); }
    engine::GameObject* ball() { return game()->playerBall.get(); }

    /// The screen point of a coloured button (the canvas's world is pixels).
    engine::Vec2 ButtonAt(Golf::InteractableColor color) {
        engine::Vec3 at = game()->colorButtons[color]->transform()->position();
        return {at.x, at.y};
    }
    /// A finger on a coloured button for `frames` frames, then lifted.
    void PressButton(Golf::InteractableColor color, int frames) {
        input->Finger(0).Press(ButtonAt(color)).Hold(frames).Release().Wait(1);
        StepFrames(frames + 3);
    }
    /// Taps past the intro and waits for the ball to drop.
    void SkipIntro() {
        input->Finger(0).Press({1024, 900}).Hold(1).Release().Wait(1);
        StepUntil([this] { return game()->gameRunning; }, 120);
    }

    std::shared_ptr<engine::ScriptedInputProvider> input;
    MinigameManager* frame = nullptr;
};

}  // namespace golftest
