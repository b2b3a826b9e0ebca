/*
 * Reads all pieces, sounds and numbers first and creates objects only when every one is present.
 * The screen object is filled while inactive, StartUI receives its references, and activation then
 * lets it run with them in place. The settings window, the guarded buttons, the parental gate and
 * the data folder notice follow on the same canvas.
 */
#include "screens/StartScreenBuilder.h"

#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/scene/SceneLayout.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/window/CanvasReferences.h"
#include "platform/Log.h"
#include "screens/StartUI.h"
#include "screens/UIButtonScaler.h"
#include "screens/windows/BackKey.h"
#include "screens/windows/DataFolderNotice.h"
#include "screens/windows/ParentalGate.h"
#include "screens/windows/SettingsPopUpUI.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

// One picture as read from the layout. MakePiece uses the anchor for both corners and the size as
// the sprite's cut as well as the rectangle's size.
struct Piece {
    std::string sprite;
    Vec2 size;
    Vec2 anchor;
    Vec2 position;
};

// Yields nothing when the entry is absent or a value does not read. The fallbacks for sprite and
// size are values the check below refuses, so both must be given, while the anchor falls back to
// the centre and the position to zero.
std::optional<Piece> ReadPiece(const SceneLayout& layout, const nlohmann::json& section, const std::string& key) {
    const nlohmann::json* piece = layout.Section(section, key);
    if (!piece) return std::nullopt;
    auto sprite = layout.Text(*piece, "sprite", "");
    auto size = layout.Vector2(*piece, "size", {0, 0});
    auto anchor = layout.Vector2(*piece, "anchor", {0.5f, 0.5f});
    auto position = layout.Vector2(*piece, "position", {0, 0});
    if (!sprite || !size || !anchor || !position) return std::nullopt;
    if (sprite->empty() || size->x <= 0 || size->y <= 0) {
        layout.Error(key, "needs a \"sprite\" and a positive \"size\"");
        return std::nullopt;
    }
    return Piece{*sprite, *size, *anchor, *position};
}

RectTransform* MakePiece(const std::string& name, engine::Transform* parent, const Piece& piece) {
    GameObject* object = GameObject::Create(name, parent);
    RectTransform* rect = RectTransform::Ensure(object);
    // Equal anchors pin the piece to one point of its parent, so it keeps its own size when the
    // parent is resized.
    rect->SetAnchors(piece.anchor, piece.anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(piece.size);
    rect->SetAnchoredPosition(piece.position);
    auto* image = object->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprite::Create(piece.sprite, nullptr, {0, 0, piece.size.x, piece.size.y}));
    // Plain pictures such as the logo must not take presses; MakeButton turns this on again for
    // its own picture.
    image->SetRaycastTarget(false);
    return rect;
}

// A button: the picture takes the presses, the scaler animates them.
GameObject* MakeButton(const std::string& name, engine::Transform* parent, const Piece& piece, UIButtonScaler** scaler) {
    RectTransform* rect = MakePiece(name, parent, piece);
    GameObject* object = rect->gameObject();
    object->GetComponent<engine::Image>()->SetRaycastTarget(true);
    object->AddComponent<engine::Button>();
    UIButtonScaler* added = object->AddComponent<UIButtonScaler>();
    // A caller that does not tune the press animation passes null.
    if (scaler) *scaler = added;
    return object;
}

}  // namespace

void BuildStartScreen(const SceneLayout& layout) {
    const nlohmann::json* section = layout.Section(layout.root(), "startScreen");
    // The canvas was made by the same build; its own creation step has not run yet.
    CanvasReferences* references = engine::FindObjectOfType<CanvasReferences>();
    if (!section) return;
    if (!references) {
        platform::Log::Error("Scene layout " + layout.source() + ": the start screen needs the main canvas; not built");
        return;
    }
    auto background = ReadPiece(layout, *section, "background");
    auto logo = ReadPiece(layout, *section, "logo");
    auto play = ReadPiece(layout, *section, "playButton");
    auto settings = ReadPiece(layout, *section, "settingsButton");
    auto privacy = ReadPiece(layout, *section, "privacyButton");
    auto click = layout.Sound(*section, "uiClickSound");
    auto intro = layout.Sound(*section, "introSoundtrackIntro");
    auto loop = layout.Sound(*section, "introSoundtrackLoop");
    const nlohmann::json empty = nlohmann::json::object();
    // This section is optional: without it the numbers are read from an empty object and come out
    // as 0.15 seconds and 0.8.
    const nlohmann::json* press = layout.Section(*section, "playButtonPress", false);
    auto scaleTime = layout.Number(press ? *press : empty, "scaleTime", 0.15f);
    auto scaleMin = layout.Number(press ? *press : empty, "scaleMin", 0.8f);
    // Tested only after all the reads, so that one run can report several bad entries instead of
    // stopping at the first.
    if (!background || !logo || !play || !settings || !privacy || !click || !intro || !loop || !scaleTime ||
        !scaleMin) {
        platform::Log::Error("Scene layout " + layout.source() + ": the start screen is not built");
        return;
    }

    engine::Transform* canvas = references->transform();
    // The screen fills the canvas; it stays inactive until its pieces are wired, so that its
    // creation step sees them.
    GameObject* root = GameObject::Create("StartUI", canvas);
    root->SetActive(false);
    RectTransform* screen = RectTransform::Ensure(root);
    screen->SetAnchors({0, 0}, {1, 1});
    // The size delta is counted on top of the anchored area, so zero means exactly the canvas
    // size.
    screen->SetSizeDelta({0, 0});

    RectTransform* backGround = MakePiece("Background", root->transform(), *background);
    RectTransform* logoRect = MakePiece("Logo", root->transform(), *logo);
    UIButtonScaler* playScaler = nullptr;
    GameObject* settingsButton = MakeButton("SettingsButton", root->transform(), *settings, nullptr);
    GameObject* privacyButton = MakeButton("PrivacyButton", root->transform(), *privacy, nullptr);
    GameObject* playButton = MakeButton("PlayButton", root->transform(), *play, &playScaler);
    playScaler->ScaleTime = *scaleTime;
    playScaler->ScaleMin = *scaleMin;

    auto* startUI = root->AddComponent<StartUI>();
    startUI->backGround = backGround;
    startUI->logo = logoRect->gameObject();
    startUI->settingsButton = settingsButton;
    startUI->privacyButton = privacyButton;
    startUI->playButton = playButton;
    startUI->playButtonScaler = playScaler;
    startUI->uiClickSound = *click;
    startUI->introSoundtrackIntro = *intro;
    startUI->introSoundtrackLoop = *loop;
    // The listener is found by name, so this text must match the one StartUI registers for its
    // method.
    playButton->GetComponent<engine::Button>()->onClick.AddPersistentListener(startUI, "Play");
    // From here StartUI's Awake can run; it hides the logo and buttons through the references set
    // above.
    root->SetActive(true);
    // Settings and the privacy policy are for grown-ups: both buttons ask the parental gate first.
    BuildSettingsWindow(canvas);
    GuardWithParentalGate(settingsButton->GetComponent<engine::Button>(), [] {
        // The window is looked up when the gate lets the press through, not now; if there is none
        // by then, nothing happens.
        if (SettingsPopUpUI* window = SettingsPopUpUI::Instance.get()) window->Open();
    });
    // The callback runs long after this function has returned, so it holds a reference it can test
    // instead of a bare pointer.
    engine::Ref<StartUI> screenRef(startUI);
    GuardWithParentalGate(privacyButton->GetComponent<engine::Button>(), [screenRef] {
        if (screenRef) screenRef->PrivacyPolicy();
    });
    BuildParentalGate(canvas);
    BuildDataFolderNotice(canvas);
    root->AddComponent<BackKeyHandler>();
}
