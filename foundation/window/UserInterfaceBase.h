#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/tween/Tween.h"

/// Base of every pop-up window: opens by scaling its rectangle up from nothing and closes by
/// scaling it down, registering with UIManager so that one window is active at a time.
/// Closed (inactive, scale 0) -> opening (moving) -> open -> closing (moving) -> closed.
class UserInterfaceBase : public engine::Behaviour {
public:
    /// Seconds of the open animation; the close takes two thirds of it.
    float tweenSpeed = 0.35f;
    /// Called when a close animation has ended, before the object is deactivated.
    std::function<void()> onFinishClosing;
    /// Called when the open animation has ended.
    std::function<void()> onFinishOpening;
    /// The running scale animation, if any.
    engine::TweenHandle scaleTween;

    /// The window's rectangle, found on the same object when it is created.
    engine::RectTransform* rectTransform() const { return rectTransform_.get(); }

    /// The open animation has finished and no close has begun.
    virtual bool isOpen() const { return isOpen_; }
    virtual void SetIsOpen(bool open) { isOpen_ = open; }
    /// An open or close animation runs.
    virtual bool isMoving() const { return isMoving_; }
    virtual void SetIsMoving(bool moving) { isMoving_ = moving; }

    /// Moving: closes from where it is. Open: closes. Closed: nothing.
    virtual void Close();
    /// Moving: nothing. Open: closes (a second open request closes the window). Closed: opens.
    virtual void Open();
    /// Activates the object, becomes the active window and scales to (1, 1, 0) over tweenSpeed.
    virtual void TweenOpen();
    /// Leaves the registry and scales to 0 over tweenSpeed / 1.5, then deactivates.
    virtual void TweenClose();
    /// A close while animating: scales to 0 over tweenSpeed; the registry is left to the caller.
    virtual void TweenCloseInMotion();

    /// Cancels the window's running scale animation when it animates `target`.
    void StopActiveTween(const engine::Object* target);

    /// Subclasses call the base first.
    void Awake() override;
    void Start() override {}
    /// A window destroyed while it is the active one gives the registry (and touches) back.
    void OnDestroy() override;

private:
    void FinishClosing();

    bool isOpen_ = false;
    bool isMoving_ = false;
    engine::Ref<engine::RectTransform> rectTransform_;
};
