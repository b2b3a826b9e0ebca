/*
 * Builds the story interface in code while the scene is set up: the TV in its room, the letterbox
 * bars and the pause button with its window. The parts start out of sight or dark; StoryTimeRunner
 * fades the bars and turns on the TV, and StoryTimeUI shows the button. The TV is made first
 * because it does not need the canvas, without which the rest is left out.
 */
#include "story/StoryTimeUIBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Engine.h"
#include "foundation/window/CanvasReferences.h"
#include "platform/Log.h"
#include "story/SavedInfoManager.h"
#include "story/StoryTimePopUp.h"
#include "story/StoryTimeUI.h"
#include "story/TVShow.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;

constexpr float kLetterboxHeight = 150;
// Standing on the floor under the living room's window, between the egg boxes.
constexpr engine::Vec3 kTVPosition{-25, 0.0f, 5.5f};

// Both anchors sit on the same point, so the element does not stretch with its parent: size is its
// full size and position is the offset of its pivot from that point.
RectTransform* Place(GameObject* object, Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 position) {
    RectTransform* rect = RectTransform::Ensure(object);
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::Image* Picture(GameObject* object, const std::string& art, Vec2 size) {
    auto* image = object->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprite::Create(art, nullptr, {0, 0, size.x, size.y}));
    return image;
}

// Anchored across the full width at one edge, with the pivot on that edge, so the bar reaches 150
// units into the screen. For the top bar both anchors and the pivot have y = 1, for the bottom one
// y = 0.
engine::Image* Bar(const char* name, engine::Transform* canvas, bool top) {
    GameObject* object = GameObject::Create(name, canvas);
    RectTransform* rect = RectTransform::Ensure(object);
    rect->SetAnchors({0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f});
    rect->SetPivot({0.5f, top ? 1.0f : 0.0f});
    rect->SetSizeDelta({0, kLetterboxHeight});
    rect->SetAnchoredPosition({0, 0});
    auto* image = object->AddComponent<engine::Image>();
    // Alpha starts at 0, the value from which the runner's fade counts up.
    image->SetColor({0.16f, 0.11f, 0.2f, 0});
    // The bar lies over the screen even while transparent, so it must not catch touches meant for
    // what is behind it.
    image->SetRaycastTarget(false);
    return image;
}

engine::Button* RoundButton(const char* name, engine::Transform* parent, const std::string& art, Vec2 size,
                            Vec2 anchor, Vec2 position) {
    GameObject* object = GameObject::Create(name, parent);
    Place(object, anchor, {0.5f, 0.5f}, size, position);
    Picture(object, art, size);
    return object->AddComponent<engine::Button>();
}

void BuildPauseWindow(engine::Transform* canvas) {
    auto* ui = GameObject::Create("StoryTimeUI", canvas)->AddComponent<StoryTimeUI>();
    // Stretched over the whole canvas, so the pause button's corner anchor below means the corner
    // of the screen.
    RectTransform* uiRect = RectTransform::Ensure(ui->gameObject());
    uiRect->SetAnchors({0, 0}, {1, 1});
    uiRect->SetSizeDelta({0, 0});

    // The centre lies 130 units in from the top right corner. With a size of 170, the button spans
    // 45 to 215 units from both edges.
    engine::Button* pause =
        RoundButton("PauseButton", ui->transform(), "story/pause_button", {170, 170}, {1, 1}, {-130, -130});
    pause->onClick.AddListener(ui, [ui] { ui->OnPauseButtonClick(); });
    ui->pauseButton = pause->gameObject();
    // Hidden until the start event of a story makes StoryTimeUI show it.
    pause->gameObject()->SetActive(false);

    GameObject* window = GameObject::Create("StoryTimePopUp", ui->transform());
    Place(window, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 720}, {0, 0});
    Picture(window, "story/pause_window", {1000, 720});
    auto* popUp = window->AddComponent<StoryTimePopUp>();
    // Window and button are linked both ways: the button opens the window, and the window can
    // reach the button again.
    popUp->storyTimeUI = ui;
    ui->storyTimePopUp = popUp;
    // Resume and skip are 300 wide and centred 210 to either side, so they end at -60 and 60 and
    // leave a gap of 120 between them.
    engine::Button* resume =
        RoundButton("ResumeButton", window->transform(), "story/resume_button", {300, 300}, {0.5f, 0.5f}, {-210, -40});
    resume->onClick.AddListener(popUp, [popUp] {
        popUp->ClickSound();
        popUp->ClickResumeButton();
    });
    engine::Button* skip =
        RoundButton("SkipButton", window->transform(), "story/skip_button", {300, 300}, {0.5f, 0.5f}, {210, -40});
    skip->onClick.AddListener(popUp, [popUp] {
        popUp->ClickSound();
        popUp->ClickSkipButton();
    });
    // Closed (scale zero) until the pause button opens it.
    window->transform()->SetLocalScale({0, 0, 0});
    window->SetActive(false);
}

void BuildTV(engine::Transform* room) {
    // Rooms wait hidden until their story opens them; the TV hides and shows with its room.
    GameObject* tv = GameObject::Create("TV", room);
    tv->transform()->SetPosition(kTVPosition);
    auto* set = tv->AddComponent<engine::SpriteRenderer>();
    set->SetSprite(engine::Sprite::Create("story/tv", nullptr, {0, 0, 360, 260}, {0.5f, 0.5f}));
    // The set is drawn at -14, the picture at -13 and the fade at -12, so the fade can cover the
    // picture and both lie over the set.
    set->SetSortingOrder(-14);
    auto screen = [&](const char* name, int order) {
        GameObject* object = GameObject::Create(name, tv->transform());
        object->transform()->SetLocalPosition({0, 0.12f, 0});
        auto* renderer = object->AddComponent<engine::SpriteRenderer>();
        renderer->SetSortingOrder(order);
        return renderer;
    };
    auto* show = tv->AddComponent<TVShow>();
    show->rend = screen("Picture", -13);
    show->fadeRend = screen("Fade", -12);
    for (const char* frame : {"story/tv_frame_sun", "story/tv_frame_fish", "story/tv_frame_balloon"})
        show->frames.push_back(engine::Sprite::Create(frame, nullptr, {0, 0, 300, 190}, {0.5f, 0.5f}));
    show->framesPerSecond = 0.5f;
    show->fadeTime = 0.6f;
    // Awake ran before the renderers were set: dark until a story turns it on.
    show->Hide();
}

}  // namespace

void BuildStoryTimeUI(engine::Transform* tvRoom) {
    // Created only if the scene does not already have one, so a second is not added beside it.
    if (!SavedInfoManager::Instance) GameObject::Create("SavedInfoManager")->AddComponent<SavedInfoManager>();
    BuildTV(tvRoom);
    // While the scene is built its behaviours have not woken: look for the canvas itself.
    CanvasReferences* canvas = CanvasReferences::Instance.get();
    if (!canvas) canvas = engine::FindObjectOfType<CanvasReferences>(true);
    if (!canvas) {
        platform::Log::Error("StoryTimeUI: the scene has no main canvas; stories play without a pause button");
        return;
    }
    // Bars already assigned on the canvas are kept; only a missing one is built.
    if (!canvas->letterboxTop) canvas->letterboxTop = Bar("LetterboxTop", canvas->transform(), true);
    if (!canvas->letterboxBot) canvas->letterboxBot = Bar("LetterboxBottom", canvas->transform(), false);
    BuildPauseWindow(canvas->transform());
}
