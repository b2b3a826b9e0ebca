/*
 * Puts the golf scene together in code: foundation, button events, controller with its levels,
 * backdrop, then the controls and windows on the canvas. BuildGolfScene creates the GameManager
 * early and the later steps write into its fields, such as colorButtons, winUI and loseUI, so the
 * controller learns of each part as it is built. The foundation has to come first, because the
 * camera and the canvas are looked up in the scene afterwards. A missing camera costs only the
 * backdrop, while a missing canvas ends the build before any button or window.
 */
#include "minigames/golf/GolfScene.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/scene/SceneFoundation.h"
#include "foundation/scene/SceneLayout.h"
#include "foundation/window/CanvasReferences.h"
#include "minigames/frame/SceneBuildParts.h"
#include "minigames/golf/GolfCourse.h"
#include "minigames/golf/GolfGameManager.h"
#include "platform/Log.h"
#include "screens/windows/WindowParts.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using namespace Golf;

/// A full-canvas window root that scales open from nothing.
template <class Window>
Window* WindowRoot(const std::string& name, engine::Transform* canvas) {
    GameObject* object = GameObject::Create(name, canvas);
    engine::RectTransform* rect = engine::RectTransform::Ensure(object);
    // Anchors at opposite corners with no size delta make the root follow the canvas at any size.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    windowparts::Backdrop(object->transform());
    auto* window = object->AddComponent<Window>();
    // The window starts hidden. BuildWindows hangs the panel and buttons under it afterwards.
    object->SetActive(false);
    return window;
}

// Positions count from the anchor, which is the lower left corner for RED and BLUE and the lower
// right for GREEN and YELLOW. On a canvas 2000 wide, GREEN is centred at 2000 - 470 = 1530.
// Neighbours lie 280 apart and each hit area is 250 wide, which leaves a gap of 30; a hit area
// wider than 280 would overlap the next one.
void BuildColourButtons(engine::Transform* canvas, GameManager& game) {
    struct Place {
        InteractableColor color;
        const char* art;
        Vec2 anchor, position;
    };
    // Two under each thumb.
    const Place places[] = {{InteractableColor::RED, "golf/button_red", {0, 0}, {190, 190}},
                            {InteractableColor::BLUE, "golf/button_blue", {0, 0}, {470, 190}},
                            {InteractableColor::GREEN, "golf/button_green", {1, 0}, {-470, 190}},
                            {InteractableColor::YELLOW, "golf/button_yellow", {1, 0}, {-190, 190}}};
    for (const Place& place : places) {
        engine::Image* hit = windowparts::Picture(std::string("Button_") + place.art, canvas, "", {250, 250},
                                                  place.position, true, place.anchor);
        // Alpha 0 hides the hit area itself; what the player sees is the slightly smaller face
        // below it, which the button receives as its child.
        hit->SetColor({1, 1, 1, 0});
        engine::Image* face = windowparts::Picture("Face", hit->transform(), place.art, {240, 240});
        auto* button = hit->gameObject()->AddComponent<GolfButton>();
        button->color = place.color;
        button->child = face->transform();
        game.colorButtons[place.color] = hit->gameObject();
    }
}

void BuildWindows(engine::Transform* canvas, GameManager& game) {
    using windowparts::MakeButton;
    using windowparts::Picture;
    auto* win = WindowRoot<GolfWinUI>("GolfWinUI", canvas);
    engine::Image* panel = Picture("Panel", win->transform(), "golf/ui_win_panel", {1100, 820});
    Picture("Reward", panel->transform(), "Sprites/Currencies/star", {230, 230}, {-110, 90});
    win->rewardText = windowparts::Label("CollectedText", panel->transform(), "x0", 110, {300, 160}, {140, 90});
    // The buttons are children of the window they capture, so the plain pointer stays valid for as
    // long as they can be pressed.
    MakeButton("HomeButton", panel->transform(), "jumper/ui_home", {200, 200}, {-280, -230}, [win] { win->OnClickExitButton(); });
    MakeButton("TryAgainButton", panel->transform(), "golf/ui_retry", {200, 200}, {0, -230}, [win] { win->OnClickTryAgain(); });
    MakeButton("NextButton", panel->transform(), "jumper/ui_next", {200, 200}, {280, -230}, [win] { win->OnClickNext(); });
    game.winUI = win;

    auto* lose = WindowRoot<GolfLoseUI>("GolfLoseUI", canvas);
    engine::Image* losePanel = Picture("Panel", lose->transform(), "golf/ui_lose_panel", {1100, 820});
    MakeButton("RespawnButton", losePanel->transform(), "golf/ui_watch_ad", {260, 260}, {-180, -170},
               [lose] { lose->OnClickRespawn(); });
    MakeButton("HomeButton", losePanel->transform(), "jumper/ui_home", {200, 200}, {200, -170},
               [lose] { lose->OnClickExitButton(); });
    game.loseUI = lose;
}

}  // namespace

void BuildGolfScene() {
    auto layout = SceneLayout::Load("Golf");
    if (!layout) {
        platform::Log::Error("Golf: no scene layout; the scene is built empty");
        return;
    }
    BuildSceneFoundation(*layout);
    GameObject::Create("InteractablesHandler")->AddComponent<InteractablesHandler>();

    GameObject* follow = GameObject::Create("CameraFollow");
    GameObject* object = GameObject::Create("GameManager");
    auto* game = object->AddComponent<GameManager>();
    game->defaultCameraFollowTransform = follow->transform();
    const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json* section = layout->Section(layout->root(), "golf", false);
    // A layout without a "golf" section is read as an empty object, so the default list path
    // applies. The same path stands in when Text returns no value.
    const std::string list = layout->Text(section ? *section : empty, "levels", "catalogues/golf_levels")
                                 .value_or("catalogues/golf_levels");
    // Entries may be empty where a level was refused; their positions still match the list.
    game->gameLevels = LoadGolfLevels(list);

    if (engine::Camera* camera = scenebuild::FindMainCamera()) {
        // The backdrop rides with the camera, behind everything.
        GameObject* background = GameObject::Create("Background");
        // The false keeps the local values instead of the place in the world, and the next line
        // then sets the backdrop 30 units in front of the camera.
        background->transform()->SetParent(camera->transform(), false);
        background->transform()->SetLocalPosition({0, 0, 30});
        auto* renderer = background->AddComponent<engine::SpriteRenderer>();
        renderer->SetSortingOrder(-100);
        game->backgroundSpriteRenderer = renderer;
    }

    engine::Transform* canvas = scenebuild::FindCanvas();
    if (!canvas) {
        platform::Log::Error("Golf: no main canvas for the buttons and windows");
        return;
    }
    BuildColourButtons(canvas, *game);
    // Looks the controller up at the moment of the press, so a press without a controller does
    // nothing.
    windowparts::MakeButton("HomeButton", canvas, "jumper/ui_home", {180, 180}, {130, -130},
                            [] { if (GameManager* g = GameManager::Instance.get()) g->ExitMiniGame(); }, {0, 1});
    BuildWindows(canvas, *game);
}
