/*
 * Picks one of two match values, with no blend between them: a 4:3 screen (1.33) gets 0 and a 16:9
 * one (1.78) gets 1.
 */
#include "screens/UIScaler.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"

void UIScaler::UpdateScaler() {
    if (!scaler) scaler = gameObject()->GetComponent<engine::CanvasScaler>();
    engine::Camera* camera = engine::Camera::main();
    if (!scaler || !camera) return;
    scaler->SetMatchWidthOrHeight(camera->aspect() <= kWidestWidthMatch ? 0.0f : 1.0f);
}
