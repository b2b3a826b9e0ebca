/*
 * Gives colouring tests a whole scene to work on. The constructor puts the process-wide pieces in
 * place (task mode, screen size, finger script, scene names) and then makes the managers the scene
 * relies on. A test calls BuildScene first, because that call fills in the controller pointer
 * which the coordinate helpers read. The destructor takes the shared static state down again, so
 * one test's scene does not reach the next.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/render/RenderTexture.h"
#include "foundation/scene/GameManager.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "items/store/CraftedItemsManager.h"
#include "minigames/drawing/ColoringController.h"
#include "minigames/drawing/ColoringSave.h"
#include "minigames/drawing/DrawingCatalogue.h"
#include "minigames/drawing/DrawingScene.h"
#include "minigames/drawing/DrawingUI.h"
#include "minigames/frame/MinigameManager.h"
#include "platform/tasks/KeyedTaskQueue.h"
#include "tests/support/CurrencyFixture.h"

/// The colouring scene built from its content on a 2048 x 1536 screen, over a frame, a store and
/// the fixture's currencies, with scripted fingers.
class ColoringFixture : public CurrencyFixture {
protected:
    ColoringFixture() {
        platform::KeyedTaskQueue::SetDefaultMode(platform::TaskMode::Inline);
        engine::Screen::SetResolution(2048, 1536);
        script = std::make_shared<engine::ScriptedInputProvider>();
        engine::Input::SetProvider(script);
        engine::SceneList::Clear();
        engine::SceneList::Register("House", {});
        engine::SceneList::Register("Drawing", {});
        StartManager();
        engine::GameObject::Create("Transitions")->AddComponent<SceneTransitionManager>();
        engine::GameObject::Create("Game")->AddComponent<GameManager>();
        frame = engine::GameObject::Create("Minigames")->AddComponent<MinigameManager>();
    }
    // Clears what lives outside the fixture object: the input provider, the screen size, the scene
    // list, the shared catalogue and two Instance references. A derived destructor runs before its
    // base's, so this happens ahead of CurrencyFixture's own cleanup.
    ~ColoringFixture() override {
        engine::Input::SetProvider(nullptr);
        engine::Screen::Reset();
        engine::SceneList::Clear();
        DrawingCatalogue::ResetShared();
        CraftedItemsManager::Instance.reset();
        ColoringController::Instance.reset();
    }

    /// Builds the scene as a load does and runs its first frame.
    ColoringController* BuildScene(const std::string& instructions = "") {
        // The instructions have to be on the frame before the scene is built; Done later files the
        // creation under the key they carry.
        frame->minigameInstructions = instructions;
        engine->BeginBatch();
        BuildDrawingScene();
        engine->EndBatch();
        StepFrames(2);
        controller = ColoringController::Instance.get();
        return controller;
    }
    /// The screen point of a world point, through the game camera.
    engine::Vec2 OnScreen(engine::Vec2 world) const {
        const engine::Vec3 screen = controller->gameCamera->WorldToScreenPoint({world.x, world.y, 0});
        return {screen.x, screen.y};
    }
    /// The colour layer's pixel under a world point.
    engine::Color32 LayerAt(engine::Vec2 world) const {
        // World distance from the part's centre becomes pixels at 100 per unit, counted from the
        // middle of the render texture. A point 3 units left of centre on a texture 1000 wide
        // gives -300 + 500 = column 200. The cast drops the fraction, and the point must lie on
        // the layer.
        ColoringPart* part = controller->part.get();
        const engine::Vec3 centre = part->transform()->position();
        const int x = static_cast<int>((world.x - centre.x) * 100 + part->rt->width() / 2.0f);
        const int y = static_cast<int>((world.y - centre.y) * 100 + part->rt->height() / 2.0f);
        return part->rt->pixels().At(x, y);
    }
    engine::Vec2 PictureCentre() const {
        const engine::Vec3 at = controller->picture->transform()->position();
        return {at.x, at.y};
    }

    std::shared_ptr<engine::ScriptedInputProvider> script;
    MinigameManager* frame = nullptr;
    ColoringController* controller = nullptr;
};
