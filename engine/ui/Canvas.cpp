/*
 * Fits a root canvas to the screen and finds the canvas at the top of a tree. Enabling registers
 * with the UI module and updates at once. UpdateCanvas settles the scale factor first, since the
 * size and scale derive from it, and runs the layouts last, once the rectangle is final.
 */
#include "engine/ui/Canvas.h"

#include <string>

#include "engine/ui/CanvasScaler.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/camera/Screen.h"
#include "engine/ui/UIModule.h"
#include "platform/Log.h"

namespace engine {

void Canvas::SetScaleFactor(float factor) {
    // Negated so that NaN is refused as well.
    if (!(factor > 0)) {
        platform::Log::Error("Canvas.SetScaleFactor(" + std::to_string(factor) + ") on \"" + name() +
                             "\" refused: the factor must be above 0.");
        return;
    }
    scaleFactor_ = factor;
}

bool Canvas::isRootCanvas() const {
    Transform* parent = transform()->parent();
    return !parent || !parent->gameObject()->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // Keeps climbing after a match, so the outermost canvas wins.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* canvas = t->gameObject()->GetComponent<Canvas>()) root = canvas;
    return const_cast<Canvas*>(root);
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

void Canvas::Awake() { RectTransform::Ensure(gameObject()); }

void Canvas::OnEnable() {
    UIModule::Current().Register(this);
    UpdateCanvas();  // children made from now on are placed in the screen-sized rectangle
}

void Canvas::OnDisable() {
    if (UIModule* module = UIModule::Find()) module->Unregister(this);
}

void Canvas::UpdateCanvas() {
    RectTransform* rect = rectTransform();
    if (!rect || !isRootCanvas()) return;
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        float factor = scaler->ComputeScaleFactor({static_cast<float>(Screen::width()),
                                                   static_cast<float>(Screen::height())});
        // Otherwise the previous factor stays, as the size below is divided by it.
        if (factor > 0) scaleFactor_ = factor;
    }
    Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (rect->pivot() != Vec2{0.5f, 0.5f}) rect->SetPivot({0.5f, 0.5f});
    // At factor 2 a 1920 x 1080 screen gives a 960 x 540 rectangle, which the local scale brings
    // back to screen pixels.
    if (rect->sizeDelta() != screen / scaleFactor_) rect->SetSizeDelta(screen / scaleFactor_);
    Transform* t = transform();
    t->SetLocalScale({scaleFactor_, scaleFactor_, 1});
    // With the pivot at the centre, half the screen size puts the bottom-left corner at (0, 0).
    t->SetPosition({screen.x / 2, screen.y / 2, t->position().z});
    LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    rect->ApplyLayout();
}

void Canvas::ForceUpdateCanvases() {
    if (UIModule* module = UIModule::Find()) module->UpdateCanvases();
}

}  // namespace engine
