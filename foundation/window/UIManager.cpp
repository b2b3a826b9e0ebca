/*
 * Tracks which window is active and which picker lies above it, and switches world touches to
 * match. Windows register themselves here while opening and closing, so SetActiveWindow is
 * re-entered when it closes the previous window. A scene change runs through the same path with no
 * window. The registry also stores the flags for first-time button animations.
 */
#include "foundation/window/UIManager.h"

#include "engine/core/Service.h"
#include "foundation/common/IMinigameWindow.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "foundation/common/StoryTimeEvents.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/window/UserInterfaceBase.h"
#include "platform/Log.h"

void UIManager::Awake() {
    // A duplicate leaves before subscribing or loading data, and IsLive later stops its OnDestroy
    // from resetting the live Instance.
    if (Instance && !IsLive()) {
        engine::Destroy(this);
        return;
    }
    Instance = this;
    engine::KeepAcrossScenes(gameObject()->transform()->root()->gameObject());
    buttonFirstAnimations =
        std::make_unique<SaveDataContainer<int>>(BUTTON_FIRST_ANIM_SAVED_DATA_STRING, 0, '|', true, true);
    sceneChangedToken_ = engine::SceneManager::activeSceneChanged.Add(
        this, [this](engine::Scene* previous, engine::Scene* next) { OnActiveSceneChanged(previous, next); });
}

void UIManager::OnDestroy() {
    if (!IsLive()) return;
    engine::SceneManager::activeSceneChanged.Remove(sceneChangedToken_);
    Instance.reset();
}

// Passing nullptr only forgets the active window and applies the touch rule; it closes nothing,
// which lets a closing window call this safely.
void UIManager::SetActiveWindow(UserInterfaceBase* window, bool changeTouchValue) {
    UserInterfaceBase* active = activeWindow_.get();
    // A window that registers again (it is already the active one) must not close itself.
    if (active && window && active != window) {
        window->transform()->SetAsLastSibling();
        // Its TweenClose registers that no window is active (touches on for a moment); the
        // new window is set right after.
        active->Close();
    }
    // Assigned after Close because the old window's TweenClose clears this field on the way. A
    // window closed in mid-animation leaves it alone, and finds at its end that it is no longer
    // active.
    activeWindow_ = window;
    ApplyTouchRule(window, changeTouchValue);
}

void UIManager::SetActiveDrawingWindow(UserInterfaceBase* window, bool changeTouchValue) {
    if (!activeWindow_) {
        SetActiveWindow(window, changeTouchValue);
        // Both fields now name the same window, the case RemoveActiveDrawingWindowWithoutClose
        // checks for.
        activeDrawingWindow_ = window;
        return;
    }
    if (window != activeWindow_.get()) {
        if (window) window->transform()->SetAsLastSibling();
        activeDrawingWindow_ = window;
    }
    ApplyTouchRule(window, changeTouchValue);
}

void UIManager::RemoveActiveWindow() { SetActiveWindow(nullptr, true); }

void UIManager::RemoveActiveWindowWithoutClose() { activeWindow_.reset(); }

void UIManager::RemoveActiveDrawingWindowWithoutClose() {
    // The comparison has to come before the drawing reference is reset, or the shared window would
    // stay active.
    if (activeDrawingWindow_ && activeDrawingWindow_ == activeWindow_) activeWindow_.reset();
    activeDrawingWindow_.reset();
}

void UIManager::SetButtonFirstAnimationCompleted(Button button, bool animPlayed) {
    buttonFirstAnimations->SetValue(static_cast<int>(button), animPlayed ? 1 : 0);
}

bool UIManager::GetButtonFirstAnimationCompleted(Button button) {
    return buttonFirstAnimations->GetValue(static_cast<int>(button)) != 0;
}

void UIManager::OnActiveSceneChanged(engine::Scene*, engine::Scene*) {
    // A new scene starts with no active window and touches on (unless a story plays).
    SetActiveWindow(nullptr, true);
}

void UIManager::ApplyTouchRule(UserInterfaceBase* window, bool changeTouchValue) {
    if (!changeTouchValue) return;
    // While a story plays, touch handling belongs to story time.
    if (storytime::IsPlaying()) return;
    // A null window means touches on; a real one means off, which also cancels the fingers already
    // down.
    if (TouchControls::Instance) TouchControls::Instance->EnableTouches(window == nullptr);
}

void UIManager::OpenMinigameWindow() {
    if (IMinigameWindow* window = engine::Service<IMinigameWindow>::Get())
        window->OpenMinigameWindow();
    else
        platform::Log::Error("UIManager: no minigame window in this scene");
}
