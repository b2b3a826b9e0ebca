/*
 * Shows and hides the HUD, measures the free space beside its columns and flies currency pictures
 * into the house. Awake registers the object under three service interfaces and OnDestroy
 * withdraws it, so other code can reach it without this class. LateUpdate fits the HUD to the
 * screen, and a new fit also refreshes the paddings that GetPadding hands out. A currency flight
 * is a routine that starts in VisualItemMove and checks after its waits and callbacks that its
 * picture still exists.
 */
#include "house/HouseUI.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/currency/CurrencySlider.h"
#include "foundation/currency/IHatchingWindowState.h"
#include "foundation/scene/GameManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/window/UIManager.h"
#include "foundation/window/UserInterfaceBase.h"
#include "house/HouseController.h"
#include "house/camera/CameraController.h"
#include "items/registry/ItemManager.h"
#include "platform/Log.h"
#include "screens/TutorialManager.h"
#include "screens/windows/BackKey.h"
#include "story/StoryTimeManager.h"

void HouseUI::Awake() {
    // A newer display replaces an older one.
    if (Instance && Instance.get() != this) engine::Destroy(Instance.get());
    Instance = this;
    engine::Service<IHouseHUD>::Set(this);
    engine::Service<IPetsCollectionHouse>::Set(this);
    engine::Service<ICurrencyFlight>::Set(this);
}

void HouseUI::OnDestroy() {
    engine::Service<IHouseHUD>::Clear(this);
    engine::Service<IPetsCollectionHouse>::Clear(this);
    engine::Service<ICurrencyFlight>::Clear(this);
    // A display that has already been replaced finds another object in Instance and leaves it
    // alone; resetting without the check would drop the newer display.
    if (Instance.get() == this) Instance.reset();
}

void HouseUI::Start() {
    EnableUI(true);
    if (backToStartButton) backToStartButton->SetActive(false);
    // The paddings are measured again after half a second, apart from the measurement Fit makes
    // when it lays out the HUD.
    StartRoutine(PaddingAfter(0.5f));
}

engine::Routine HouseUI::PaddingAfter(float seconds) {
    co_await engine::WaitSeconds{seconds};
    UpdatePadding();
}

// Closes the active window whether the HUD is being shown or hidden. The back-to-start button is
// only ever hidden here; OnOpenSettingsMenu is what shows it.
void HouseUI::EnableUI(bool enable) {
    shown = enable;
    if (eggsButton) eggsButton->SetActive(enable);
    // The live tutorial manager's stage wins; without one the stage comes from ItemManager, so the
    // minigames button can still be decided.
    const int stage = TutorialManager::Instance ? static_cast<int>(TutorialManager::Instance->tutorialStage())
                                                : ItemManager::TutorialStage();
    const bool minigames =
        enable && stage >= static_cast<int>(TutorialManager::TutorialStageProgress::FirstStoryCompleted);
    if (minigamesButton) minigamesButton->SetActive(minigames);
    if (UIManager* windows = UIManager::Instance.get())
        if (UserInterfaceBase* window = windows->GetActiveWindow()) window->Close();
    if (settingsButton) settingsButton->SetActive(enable);
    if (shopButton) shopButton->SetActive(enable);
    if (starBar) starBar->SetActive(enable);
    if (!enable && backToStartButton) backToStartButton->SetActive(false);
}

void HouseUI::OnOpenSettingsMenu(bool open) {
    engine::GameObject* button = backToStartButton.get();
    if (!button) return;
    if (open) {
        // A hidden button starts from zero scale so that it grows into view. One still visible,
        // for example halfway through closing, keeps its present scale and grows on from there.
        if (!button->activeSelf()) button->transform()->SetLocalScale({0, 0, 1});
        button->SetActive(true);
        TweenButton(button, {1, 1}, 0.15f, nullptr, nullptr, engine::Ease::InCirc);
    } else {
        // The button stays active while it shrinks; TweenButton deactivates it once the zero size
        // is reached.
        TweenButton(button, {0, 0}, 0.15f, nullptr, nullptr, engine::Ease::InCirc);
    }
}

// Scales a button to the given size and settles its active state when the tween completes. A
// target of zero ends in deactivation and onDeactivated, any other in activation and onActivated.
// The button is not activated beforehand, so a caller that wants the growth to be seen must do
// that first.
void HouseUI::TweenButton(engine::GameObject* button, engine::Vec2 size, float time, std::function<void()> onActivated,
                          std::function<void()> onDeactivated, engine::Ease ease) {
    if (!button) return;
    engine::Ref<engine::GameObject> ref(button);
    // An earlier tween on this transform is dropped first, otherwise an opening and a closing in
    // quick succession would both drive the same scale.
    engine::Tweens().Cancel(button->transform());
    engine::Tweens().Scale(button->transform(), {size.x, size.y, 0},
                           {.duration = time,
                            .ease = ease,
                            .target = engine::Ref<engine::Object>(button->transform()),
                            .onComplete = [ref, size, onActivated, onDeactivated] {
                                // The lambda holds a Ref, not the raw pointer, because the button
                                // may be destroyed before the tween completes.
                                if (!ref) return;
                                // The squared length is compared with a tiny threshold instead of
                                // exact zero: {0, 0} gives 0 and hides the button, {1, 1} gives 2
                                // and keeps it active.
                                if (size.x * size.x + size.y * size.y < 1e-10f) {
                                    ref->SetActive(false);
                                    if (onDeactivated) onDeactivated();
                                } else {
                                    ref->SetActive(true);
                                    if (onActivated) onActivated();
                                }
                            }});
}

namespace {
// A HUD piece's bottom and top edges in world y, through the main camera.
std::pair<float, float> WorldYEdges(engine::GameObject* object, engine::Camera* camera) {
    auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    // A missing button or rectangle yields height 0 for both edges, which callers take as an
    // ordinary world height.
    if (!rect) return {0, 0};
    const auto corners = rect->GetWorldCorners();
    // The rectangle's corners are passed on as screen pixels, so this relies on a canvas whose
    // world units are pixels.
    const float low = camera->ScreenToWorldPoint({corners[0].x, corners[0].y, 0}).y;
    const float high = camera->ScreenToWorldPoint({corners[1].x, corners[1].y, 0}).y;
    return {std::min(low, high), std::max(low, high)};
}
}  // namespace

void HouseUI::UpdatePadding() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    // The orthographic size is half the view's height, so this is the view's lower edge. With the
    // camera at y 0, size 5 and the settings button's lower edge at 3, yRight becomes {-5, 3}.
    const float bottom = camera->transform()->position().y - camera->orthographicSize;
    yRight = {bottom, WorldYEdges(settingsButton.get(), camera).first};
    const bool backShown = backToStartButton && backToStartButton->activeSelf();
    // The back button sits low on the left; while hidden the left column is free down to the view's bottom.
    const float leftLow = backShown ? WorldYEdges(backToStartButton.get(), camera).second : bottom;
    yLeft = {leftLow, WorldYEdges(eggsButton.get(), camera).first};
}

engine::RectTransform* HouseUI::GetCurrencyPos() const {
    CurrencySlider* bar = CurrencySlider::Instance.get();
    return bar ? bar->GetCurrencyPos() : nullptr;
}

namespace {

bool HatchingWindowOpen() {
    const IHatchingWindowState* window = engine::Service<IHatchingWindowState>::Get();
    return window && window->IsHatchingWindowOpen();
}

/// Waits for a tween to end, however it ends.
engine::WaitWhile Finished(engine::TweenHandle tween) {
    return engine::WaitWhile{[tween] { return tween.IsRunning(); }};
}

}  // namespace

engine::Vec3 HouseUI::CurrencyScreenPosition() const {
    if (engine::RectTransform* slot = GetCurrencyPos()) return slot->transform()->position();
    // Without a currency slot the flight starts at the middle of the screen's top edge, {960,
    // 1080} on a 1920 by 1080 screen.
    return {engine::Screen::width() * 0.5f, static_cast<float>(engine::Screen::height()), 0};
}

// Here `from` is a screen position while `to` is a point in the house, converted during the
// flight. If no picture can be created the method returns without calling either callback.
void HouseUI::VisualItemMove(std::shared_ptr<engine::Sprite> sprite, engine::Vec3 from, engine::Vec3 to,
                             engine::Vec3 starScale, std::function<void()> onComplete,
                             std::function<void()> onCompleteBeforeSpin, bool spin) {
    engine::Transform* parent = safeAreaRect ? safeAreaRect->transform() : transform();
    // Over the hatching window the picture must show above it: it flies from the canvas's top.
    const bool overWindow = HatchingWindowOpen();
    if (overWindow) parent = parent->root();
    engine::GameObject* image = nullptr;
    if (flyingImagePrefab.build) {
        image = engine::Instantiate(flyingImagePrefab, parent);
    } else {
        // Without a template a plain 64 by 64 picture is built; it takes no raycasts, so it can't
        // block touches on what it passes over.
        image = engine::GameObject::Create("FlyingCurrency", parent);
        engine::RectTransform::Ensure(image)->SetSizeDelta({64, 64});
        image->AddComponent<engine::Image>()->SetRaycastTarget(false);
    }
    if (!image) return;
    if (overWindow) image->transform()->SetAsLastSibling();
    if (auto* picture = image->GetComponent<engine::Image>()) picture->SetSprite(std::move(sprite));
    image->transform()->SetPosition({from.x, from.y, 0});
    // It starts invisible; the first tween of CurrencyFlight grows it to starScale.
    image->transform()->SetLocalScale({0, 0, 0});
    StartRoutine(CurrencyFlight(image, to, starScale, std::move(onComplete), std::move(onCompleteBeforeSpin), spin));
}

engine::Routine HouseUI::CurrencyFlight(engine::Ref<engine::GameObject> image, engine::Vec3 to, engine::Vec3 starScale,
                                        std::function<void()> onComplete, std::function<void()> onCompleteBeforeSpin,
                                        bool spin) {
    // Each tween is made in a statement of its own: temporaries inside a co_await expression are
    // not safe with this compiler.
    engine::TweenHandle tween;
    tween = engine::Tweens().Scale(image->transform(), starScale, {.duration = 0.1f, .ease = engine::Ease::InExpo});
    co_await Finished(tween);
    if (!image) co_return;
    // The turn lasts 1 s and the move 0.7 s, so the picture is still turning when it lands. It
    // isn't awaited: without `spin` it runs on to the full circle during the swelling.
    engine::TweenHandle turn = engine::Tweens().Value(0.0f, -360.0f, [image](float angle) {
        if (image) image->transform()->SetLocalEulerAngles({0, 0, angle});
    }, {.duration = 1.0f, .target = image.get()});
    // The landing point is a place in the house: followed on the screen while the camera moves.
    tween = engine::Tweens().MoveToward(
        image->transform(),
        [to] {
            engine::Camera* camera = engine::Camera::main();
            const engine::Vec3 screen = camera ? camera->WorldToScreenPoint({to.x, to.y, to.z - 0.1f}) : to;
            return engine::Vec3{screen.x, screen.y, 0};
        },
        {.duration = 0.7f, .ease = engine::Ease::InOutSine});
    co_await Finished(tween);
    if (!image) co_return;
    // The window is asked about again here, since it may have opened or closed since the flight
    // began.
    if (!HatchingWindowOpen()) LandingBurst({to.x, to.y, to.z + 0.01f});
    if (onCompleteBeforeSpin) engine::GuardedCall("HouseUI: a flying currency's landing", onCompleteBeforeSpin);
    // The callback is outside code and may have destroyed the picture, so it is checked again
    // before use; the same holds after onComplete.
    if (!image) co_return;
    if (spin) {
        // The running turn must stop first, or it and the tween back to upright would both set the
        // angle.
        turn.Cancel();
        const float angle = image->transform()->localEulerAngles().z;
        engine::Tweens().Value(angle, 0.0f, [image](float a) {
            if (image) image->transform()->SetLocalEulerAngles({0, 0, a});
        }, {.duration = 0.5f, .target = image.get()});
    }
    tween = engine::Tweens().Scale(image->transform(), {3, 3, 3}, {.duration = 0.5f, .ease = engine::Ease::InBack});
    co_await Finished(tween);
    if (!image) co_return;
    if (onComplete) engine::GuardedCall("HouseUI: a flying currency's end", onComplete);
    if (!image) co_return;
    tween = engine::Tweens().Scale(image->transform(), {0, 0, 0}, {.duration = 0.5f, .ease = engine::Ease::InBack});
    co_await Finished(tween);
    if (image) engine::Destroy(image.get());
}

void HouseUI::LandingBurst(engine::Vec3 at) {
    if (!currencySlotFilledParticle.build) return;
    // Created without a parent at a world position, so the burst stays at the landing point in the
    // house and doesn't move with the HUD.
    engine::GameObject* burst = engine::Instantiate(currencySlotFilledParticle, nullptr, at);
    if (!burst) return;
    if (auto* system = burst->GetComponent<engine::ParticleSystem>()) system->Play();
    engine::Destroy(burst, 1.0f);
}

void HouseUI::PlayUIClickSound() { SoundManager::Play(&uiClickSound); }

void HouseUI::StartScene() {
    PlayUIClickSound();
    if (GameManager* game = GameManager::Instance.get())
        game->ChangeScene(START_SCENE);
    else
        platform::Log::Error("HouseUI: no game manager to go back to the start screen");
}

// One press does one thing: it closes a window, is swallowed by a story that is playing or
// starting, or leaves for the start screen.
void HouseUI::OnBackKey() {
    if (backkey::CloseTopWindow()) return;
    // A story owns the screen until it ends.
    if (StoryTimeManager* stories = StoryTimeManager::Instance.get())
        if (stories->isStoryTimePlaying() || stories->isStoryTimeStarting) return;
    StartScene();
}

void HouseUI::OpenMinigames() {
    PlayUIClickSound();
    if (UIManager* windows = UIManager::Instance.get()) windows->OpenMinigameWindow();
}

// Gives null both when there is no house controller and when it has no object for the key.
engine::Transform* HouseUI::AnimalInHouse(const std::string& animalKey) {
    HouseController* house = HouseController::Instance.get();
    engine::GameObject* animal = house ? house->GetAnimalObject(animalKey) : nullptr;
    return animal ? animal->transform() : nullptr;
}

void HouseUI::ScrollCameraTo(engine::Transform* target, float seconds) {
    if (CameraController* camera = CameraController::Instance.get()) camera->ScrollTo(target, nullptr, seconds);
}

void HouseUI::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBackKey();
}

void HouseUI::LateUpdate() { Fit(); }

// Runs each frame but does the layout only when the screen size or safe area differs from the last
// fitted one.
void HouseUI::Fit() {
    engine::RectTransform* area = safeAreaRect.get();
    if (!area) return;
    const engine::Vec2 screen{static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    const engine::Rect safe = engine::Screen::safeArea();
    if (screen == fittedFor_ && safe.x == fittedSafe_.x && safe.y == fittedSafe_.y && safe.width == fittedSafe_.width &&
        safe.height == fittedSafe_.height)
        return;
    auto* parent = area->transform()->parent() ? area->transform()->parent()->gameObject()->GetComponent<engine::RectTransform>()
                                               : nullptr;
    if (!parent || screen.x <= 0 || screen.y <= 0) return;
    // Remembered only after the checks above, so a frame without a usable parent or screen size is
    // tried again on the next one.
    fittedFor_ = screen;
    fittedSafe_ = safe;
    const engine::Rect whole = parent->rect();
    // The safe area in the parent's units, then shrunk as a whole when it is narrower than the HUD needs.
    const float unitsPerPixel = whole.height / screen.y;
    const float safeWidth = (safe.width > 0 ? safe.width : screen.x) * unitsPerPixel;
    const float safeHeight = (safe.height > 0 ? safe.height : screen.y) * unitsPerPixel;
    // The offset of the safe area's centre from the screen's. On a 2400 pixel wide screen, a safe
    // area from 100 with width 2300 has its centre at 1250, 50 pixels right, or 25 units at 0.5.
    // An empty safe area counts as the whole screen.
    const float centreX = ((safe.width > 0 ? safe.x + safe.width * 0.5f : screen.x * 0.5f) - screen.x * 0.5f) * unitsPerPixel;
    const float centreY = ((safe.height > 0 ? safe.y + safe.height * 0.5f : screen.y * 0.5f) - screen.y * 0.5f) * unitsPerPixel;
    // A safe width of 900 units gives scale 0.5. The rectangle is then made 1800 wide and drawn at
    // half size, so it still covers exactly the safe area; wider areas stay at scale 1.
    const float scale = std::min(1.0f, safeWidth / kMinWidth);
    // With both anchors at the parent's centre, the size delta is the rectangle's real size and
    // the anchored position its offset from that centre.
    area->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    area->SetPivot({0.5f, 0.5f});
    area->SetSizeDelta({safeWidth / scale, safeHeight / scale});
    area->SetAnchoredPosition({centreX, centreY});
    area->transform()->SetLocalScale({scale, scale, 1});
    // The markers' free heights follow the new layout.
    if (engine::Camera::main()) UpdatePadding();
}
