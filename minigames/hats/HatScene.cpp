/*
 * Assembles the hat decoration scene: the layout and the catalogue supply numbers and art, then
 * the world objects, the canvas widgets and the controller are made and wired together. The
 * controller's hat and sticker lists are filled before the widget builders run, since those loop
 * over them. The builders write what they make back into HatUI and GameController, where later
 * steps read it. Button callbacks look up the singleton at the moment of the press and do nothing
 * when it is null.
 */
#include "minigames/hats/HatScene.h"

#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/scene/SceneFoundation.h"
#include "foundation/scene/SceneLayout.h"
#include "foundation/window/CanvasReferences.h"
#include "minigames/frame/SceneBuildParts.h"
#include "items/store/CraftedItemsManager.h"
#include "minigames/hats/HatDecoration.h"
#include "minigames/hats/Stickers.h"
#include "platform/Log.h"
#include "screens/windows/WindowParts.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using namespace HatDecoration;

constexpr float kStickerButton = 200;

/// The hat list: one big button per hat across the middle of the screen.
void BuildHatList(engine::Transform* canvas, HatUI& ui, GameController& game) {
    engine::Image* list = windowparts::Picture("HatScrollView", canvas, "hats/ui_shelf", {1700, 700}, {0, 0});
    ui.hatScrollView = list->gameObject();
    ui.hatSelectionContent = list->transform();
    const int count = static_cast<int>(game.hatSO.size());
    for (int i = 0; i < count; ++i) {
        const HatInfo& hat = game.hatSO[static_cast<size_t>(i)];
        // Centres the row on the shelf with 520 between button centres: three hats land at -520, 0
        // and 520, two at -260 and 260.
        const float x = (static_cast<float>(i) - (count - 1) / 2.0f) * 520;
        // The index is captured by value because the loop variable is gone by the time of a press.
        engine::Button* button = windowparts::MakeButton("Hat_" + std::to_string(i), list->transform(), "hats/ui_hat_button",
                                                         {460, 460}, {x, 0}, [i] {
                                                             if (GameController* g = GameController::Instance.get()) g->OnClickHat(i);
                                                         });
        // The longer side becomes 400, which leaves room inside the 460 button; a 300 by 200
        // picture grows to 400 by about 267.
        const float fit = 400 / std::max(hat.size.x, hat.size.y);
        windowparts::Picture("Hat", button->transform(), hat.sprite, hat.size * fit);
    }
}

/// The decorating controls: the sticker strip along the bottom, done, back.
void BuildGameUI(engine::Transform* canvas, HatUI& ui, GameController& game) {
    GameObject* controls = GameObject::Create("GameUI", canvas);
    engine::RectTransform* rect = engine::RectTransform::Ensure(controls);
    // Anchors at opposite corners with no extra size make this group cover its parent, so the
    // buttons below can be placed from the screen's corners.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    ui.gameUI = controls;

    engine::Image* strip = windowparts::Picture("StickerStrip", controls->transform(), "hats/ui_strip", {1800, 260}, {0, 150},
                                                true, {0.5f, 0});
    strip->gameObject()->AddComponent<engine::RectMask2D>();
    GameObject* content = GameObject::Create("Content", strip->transform());
    engine::RectTransform* contentRect = engine::RectTransform::Ensure(content);
    // Each sticker takes 230 (the button and a 30 gap) after a left margin of 40. Ten stickers
    // need 2340, more than the strip's 1800, so the strip has to scroll.
    const float width = static_cast<float>(game.stickerSO.size()) * (kStickerButton + 30) + 40;
    contentRect->SetAnchors({0, 0.5f}, {0, 0.5f});
    contentRect->SetPivot({0, 0.5f});
    contentRect->SetSizeDelta({width, 230});
    contentRect->SetAnchoredPosition({0, 0});
    auto* scroll = strip->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetContent(contentRect);
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    ui.stickerScrollRect = scroll;
    // Must be set before BuildStickerButtons, which makes no buttons without it.
    game.stickersUIHolder = content->transform();

    engine::Button* done = windowparts::MakeButton("DoneButton", controls->transform(), "hats/ui_done", {220, 220}, {-170, -170},
                                                   [] { if (HatUI* u = HatUI::Instance.get()) u->Send(); }, {1, 1});
    game.doneButton = done->gameObject();
    windowparts::MakeButton("BackButton", controls->transform(), "hats/ui_back", {180, 180}, {130, -130},
                            [] { if (GameController* g = GameController::Instance.get()) g->BackButtonClick(); }, {0, 1});
}

/// One button per sticker in the strip.
void BuildStickerButtons(GameController& game) {
    engine::Transform* content = game.stickersUIHolder.get();
    if (!content) return;
    for (size_t i = 0; i < game.stickerSO.size(); ++i) {
        const StickerInfo& info = game.stickerSO[i];
        engine::Image* back = windowparts::Picture("Sticker_" + std::to_string(i), content, "hats/ui_sticker_slot",
                                                   {kStickerButton, kStickerButton},
                                                   {40 + static_cast<float>(i) * (kStickerButton + 30) + kStickerButton / 2, 0},
                                                   true, {0, 0.5f});
        // Its picture at its own size, no taller than 192.
        Vec2 size = info.size;
        // One factor for both sides keeps the proportions: 128 by 256 becomes 96 by 192, and the
        // 0.85 below then shrinks it to about 82 by 163.
        if (size.y > 192) size = size * (192 / size.y);
        windowparts::Picture("Picture", back->transform(), info.sprite, size * 0.85f);
        auto* button = back->gameObject()->AddComponent<StickerUI>();
        button->SetIndex(static_cast<int>(i));
        engine::Image* lock = windowparts::Picture("Lock", back->transform(), "hats/ui_lock", {90, 90}, {60, -60});
        // Set before Lock, which can show or hide the picture only once it has this reference.
        button->lockGO = lock->gameObject();
        button->Lock(info.adLocked);
        game.stickers.emplace_back(button);
    }
}

}  // namespace

// A missing layout leaves the scene unbuilt. A missing canvas is noticed only after the stage, the
// hat and the picture camera exist, so these then remain without a controller or a hat screen.
void BuildHatDecorationScene() {
    auto layout = SceneLayout::Load("HatDecoration");
    if (!layout) {
        platform::Log::Error("HatDecoration: no scene layout; the scene is built empty");
        return;
    }
    BuildSceneFoundation(*layout);
    if (!CraftedItemsManager::Instance) GameObject::Create("CraftedItemsManager")->AddComponent<CraftedItemsManager>();
    // Stands in for an absent section so that the reads below fall back to their defaults; it has
    // to outlive the reference bound to it.
    const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json* section = layout->Section(layout->root(), "hats", false);
    const nlohmann::json& hats = section ? *section : empty;
    const std::string catalogue = layout->Text(hats, "catalogue", "catalogues/hats").value_or("catalogues/hats");
    const Vec2 hatPosition = layout->Vector2(hats, "hatPosition", {0, 1}).value_or(Vec2{0, 1});
    const float hatScale = layout->Number(hats, "hatScale", 1).value_or(1);

    engine::Camera* camera = scenebuild::FindMainCamera();
    // The stage behind the hat; never in the picture.
    GameObject* stage = GameObject::Create("Stage");
    stage->SetLayer(engine::Layers::NameToLayer("Background"));
    stage->transform()->SetPosition({0, 0, 20});
    auto* stageArt = stage->AddComponent<engine::SpriteRenderer>();
    stageArt->SetSprite(engine::Sprite::Create("hats/background", nullptr, {0, 0, 2048, 1536}));
    stageArt->SetSortingOrder(-100);
    stage->transform()->SetLocalScale({1.4f, 1.4f, 1});

    GameObject* shown = GameObject::Create("DisplayHat");
    // Sticker::IsOnHat casts against this layer alone, so the hat has to be on it for dropped
    // stickers to stay.
    shown->SetLayer(engine::Layers::NameToLayer("Hat"));
    shown->transform()->SetPosition({hatPosition.x, hatPosition.y, 0});
    shown->transform()->SetLocalScale({hatScale, hatScale, 1});
    auto* hatArt = shown->AddComponent<engine::SpriteRenderer>();
    hatArt->SetSortingOrder(1);

    GameObject* saveObject = GameObject::Create("HatCamera");
    auto* saveCamera = saveObject->AddComponent<engine::Camera>();
    saveCamera->orthographic = true;
    saveCamera->backgroundColor = {0, 0, 0, 0};
    // Sets every layer bit but the stage's: were that layer number 8, only bit 8 would be clear.
    saveCamera->cullingMask = ~(1 << engine::Layers::NameToLayer("Background"));
    // Disabled so that it takes no part in normal drawing; Save reaches it through its cam
    // reference.
    saveCamera->SetEnabled(false);
    auto* save = saveObject->AddComponent<Save>();
    save->cam = saveCamera;

    GameObject* holder = GameObject::Create("Stickers");

    engine::Transform* canvas = scenebuild::FindCanvas();
    if (!canvas) {
        platform::Log::Error("HatDecoration: no main canvas for the hat screen");
        return;
    }
    GameObject* uiObject = GameObject::Create("HatUI", canvas);
    engine::RectTransform* uiRect = engine::RectTransform::Ensure(uiObject);
    uiRect->SetAnchors({0, 0}, {1, 1});
    uiRect->SetSizeDelta({0, 0});
    auto* ui = uiObject->AddComponent<HatUI>();

    GameObject* object = GameObject::Create("GameController");
    auto* game = object->AddComponent<GameController>();
    game->gameCam = camera;
    game->displayHat = hatArt;
    game->stickersHolder = holder->transform();
    game->save = save;
    game->hatUI = ui;
    // Has to precede the builders, which size their loops and the strip from these lists; empty
    // lists give a screen with no hat or sticker buttons.
    LoadHatCatalogue(game->hatSO, game->stickerSO, catalogue);

    BuildHatList(uiObject->transform(), *ui, *game);
    BuildGameUI(uiObject->transform(), *ui, *game);
    BuildStickerButtons(*game);
    // Hangs under the HatUI object and not under GameUI, so it does not depend on the decorating
    // controls being shown. At 340 it stands clear of the back button, whose offset is 130.
    engine::Button* home = windowparts::MakeButton("HomeButton", uiObject->transform(), "jumper/ui_home", {180, 180}, {340, -130},
                                                   [] { if (HatUI* u = HatUI::Instance.get()) u->ExitMinigame(); }, {0, 1});
    ui->homeButton = home->gameObject();
}
