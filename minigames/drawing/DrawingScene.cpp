/*
 * Assembles the colouring scene in one pass: layout and foundation, the cameras, the screen, then
 * the controller, which is handed references to the rest. The cameras divide the world by layer:
 * the game camera is set to see everything but the stamp layer, the draw camera sees that layer
 * alone, and the save camera sees Default alone. If the layout does not load, nothing is built; a
 * missing main camera or canvas still gives a controller, with that reference left null.
 */
#include "minigames/drawing/DrawingScene.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "foundation/scene/SceneFoundation.h"
#include "foundation/scene/SceneLayout.h"
#include "foundation/window/CanvasReferences.h"
#include "minigames/frame/SceneBuildParts.h"
#include "items/store/CraftedItemsManager.h"
#include "minigames/drawing/ColoringController.h"
#include "minigames/drawing/ColoringSave.h"
#include "minigames/drawing/DrawingUI.h"
#include "platform/Log.h"

namespace {

using engine::GameObject;

}  // namespace

void BuildDrawingScene() {
    auto layout = SceneLayout::Load("Drawing");
    if (!layout) return;
    BuildSceneFoundation(*layout);
    // Reuses a store that already exists, so a second one is not made when the scene is entered
    // again.
    if (!CraftedItemsManager::Instance) GameObject::Create("CraftedItemsManager")->AddComponent<CraftedItemsManager>();
    const int stampLayer = engine::Layers::NameToLayer(ColoringController::STAMP_LAYER);
    const int backgroundLayer = engine::Layers::NameToLayer("Background");

    engine::Camera* gameCamera = scenebuild::FindMainCamera();
    if (gameCamera) gameCamera->cullingMask = ~(1 << stampLayer);

    // A warm desk behind the picture, never in the saved drawing.
    const nlohmann::json& root = layout->root();
    if (const nlohmann::json* background = layout->Section(root, "background", false)) {
        auto art = layout->Text(*background, "sprite", "drawing/background");
        auto size = layout->Vector2(*background, "size", {4096, 2048});
        if (art && size) {
            GameObject* object = GameObject::Create("Background");
            // The layer is what keeps the desk out of the save camera's view; moved to Default, it
            // would fall under that camera's mask.
            object->SetLayer(backgroundLayer);
            object->transform()->SetPosition({0, 0, 20});
            auto* renderer = object->AddComponent<engine::SpriteRenderer>();
            renderer->SetSprite(engine::Sprite::Create(*art, nullptr, {0, 0, size->x, size->y}));
            renderer->SetSortingOrder(-100);
        }
    }

    GameObject* drawObject = GameObject::Create("DrawCamera");
    auto* drawCamera = drawObject->AddComponent<engine::Camera>();
    // With nothing cleared, what is already in the camera's target stays, and new stamps are added
    // to it.
    drawCamera->clearFlags = engine::CameraClearFlags::Nothing;
    drawCamera->cullingMask = 1 << stampLayer;
    drawCamera->SetEnabled(false);

    GameObject* saveObject = GameObject::Create("SaveCamera");
    auto* saveCamera = saveObject->AddComponent<engine::Camera>();
    saveCamera->cullingMask = 1 << engine::Layers::NameToLayer("Default");
    saveCamera->backgroundColor = engine::Color::white();
    saveCamera->SetEnabled(false);
    auto* save = saveObject->AddComponent<ColoringSave>();
    save->cam = saveCamera;

    GameObject* frame = GameObject::Create("Frame");
    frame->AddComponent<engine::SpriteRenderer>()->SetSortingOrder(10);
    // Starts hidden; the controller gets it through frameGO below.
    frame->SetActive(false);

    // The screen first: its set-up runs before the controller's first frame, which may open a
    // book or canvas at once.
    DrawingUI* ui = BuildDrawingUI(scenebuild::FindCanvas());
    if (!ui) platform::Log::Error("Drawing: no main canvas for the colouring screen");

    GameObject* object = GameObject::Create("ColoringController");
    auto* controller = object->AddComponent<ColoringController>();
    controller->gameCamera = gameCamera;
    controller->drawCamera = drawCamera;
    controller->save = save;
    controller->frameGO = frame;
    controller->drawingUI = ui;
    // The button is found by name as a direct child of GameUI, so "Done" must match the name given
    // in BuildDrawingUI; otherwise doneButton stays unset.
    if (ui)
        if (engine::Transform* done = ui->GameUI ? ui->GameUI->transform()->Find("Done") : nullptr)
            controller->doneButton = done->gameObject();
    controller->PaintingLoop = SoundItem("SinkWash01");
    controller->backgroundMusic = SoundItem("IntroSoundtrackLoop");
    controller->ButtonDoneClick = SoundItem("StarCollect");
}
