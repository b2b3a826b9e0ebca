/*
 * Keeps the first component alive as the shared Instance and passes camera extents through from
 * CameraExtentions.
 */
#include "foundation/screen/CanvasSafeArea.h"

#include "engine/core/Engine.h"
#include "foundation/screen/CameraExtentions.h"

void CanvasSafeArea::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(this);
        return;
    }
    Instance = this;
    canvas = GetComponent<engine::Canvas>();
}

void CanvasSafeArea::OnDestroy() {
    // A rejected duplicate is destroyed too, and must not clear the first one's entry.
    if (Instance.get() == this) Instance.reset();
}

engine::Vec2 CanvasSafeArea::GetCameraExtentsWithSafeArea(const engine::Camera* camera) {
    return CameraExtentions::Extents(camera);
}
