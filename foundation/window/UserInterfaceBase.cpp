/*
 * Drives a window's open and close animations and reports them to UIManager. Open and Close pick a
 * tween from the moving and open flags, and the tween's completion callback settles those flags.
 * Opening registers the window, which may close another one. A normal close unregisters at its
 * start, a close in mid-animation only at its end.
 */
#include "foundation/window/UserInterfaceBase.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "foundation/window/UIManager.h"

void UserInterfaceBase::Awake() { rectTransform_ = GetComponent<engine::RectTransform>(); }

void UserInterfaceBase::OnDestroy() {
    // Removing the active window closes nothing, so no new tween starts on the object being
    // destroyed.
    if (UIManager::Instance && UIManager::Instance->GetActiveWindow() == this) UIManager::Instance->RemoveActiveWindow();
}

void UserInterfaceBase::Open() {
    // Tested before isOpen, because a window that is closing still counts as open until
    // FinishClosing.
    if (isMoving()) return;
    if (isOpen())
        TweenClose();
    else
        TweenOpen();
}

void UserInterfaceBase::Close() {
    if (isMoving())
        TweenCloseInMotion();
    else if (isOpen())
        TweenClose();
}

void UserInterfaceBase::TweenOpen() {
    gameObject()->SetActive(true);
    // The open flag waits for the tween to complete, so a Close before then takes the in-motion
    // path.
    SetIsMoving(true);
    // Windows also work without the registry (scenes and tests that have none).
    if (UIManager::Instance) UIManager::Instance->SetActiveWindow(this, true);
    StopActiveTween(transform());
    scaleTween = engine::Tweens().Scale(transform(), {1, 1, 0},
                                        {.duration = tweenSpeed,
                                         .ease = engine::Ease::OutExpo,
                                         .onComplete = [this] {
                                             SetIsOpen(true);
                                             SetIsMoving(false);
                                             if (onFinishOpening) onFinishOpening();
                                         }});
}

void UserInterfaceBase::TweenClose() {
    SetIsMoving(true);
    // Released before the shrink starts, so touches return at once unless a story plays.
    if (UIManager::Instance) UIManager::Instance->SetActiveWindow(nullptr, true);
    StopActiveTween(transform());
    // At the default tweenSpeed of 0.35 this takes about 0.23 s.
    scaleTween = engine::Tweens().Scale(transform(), {0, 0, 0},
                                        {.duration = tweenSpeed / 1.5f,
                                         .ease = engine::Ease::InExpo,
                                         .onComplete = [this] { FinishClosing(); }});
}

void UserInterfaceBase::TweenCloseInMotion() {
    SetIsMoving(true);
    // The open animation must not finish under the close and mark the window open.
    StopActiveTween(transform());
    // Closing again during a close also lands here and starts a fresh tween of the full
    // tweenSpeed.
    scaleTween = engine::Tweens().Scale(transform(), {0, 0, 0},
                                        {.duration = tweenSpeed,
                                         .ease = engine::Ease::InCirc,
                                         .onComplete = [this] {
                                             // Nobody replaced this window in the registry while it
                                             // closed: it was the last one, so give touches back.
                                             if (UIManager::Instance && UIManager::Instance->GetActiveWindow() == this)
                                                 UIManager::Instance->SetActiveWindow(nullptr, true);
                                             FinishClosing();
                                         }});
}

// Both flags are cleared before onFinishClosing, so the callback already sees a closed window;
// deactivation waits until it returns.
void UserInterfaceBase::FinishClosing() {
    SetIsOpen(false);
    SetIsMoving(false);
    if (onFinishClosing) onFinishClosing();
    gameObject()->SetActive(false);
}

// A null or unrelated target leaves the running tween alone.
void UserInterfaceBase::StopActiveTween(const engine::Object* target) {
    if (!target || !scaleTween.IsRunning()) return;
    // The window's tweens animate its own node, whichever of its parts the caller names.
    if (target == gameObject() || target == transform() || target == rectTransform_.get()) scaleTween.Cancel();
}
