/*
 * Scans the scene's components for the tagged camera and the canvas, stopping at the first match.
 */
#include "minigames/frame/SceneBuildParts.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/window/CanvasReferences.h"

namespace scenebuild {

engine::Camera* FindMainCamera() {
    for (engine::Camera* camera : engine::FindObjectsOfType<engine::Camera>(true))
        if (camera->gameObject()->CompareTag("MainCamera")) return camera;
    return nullptr;
}

engine::Transform* FindCanvas() {
    // The loop returns on its first pass; an empty result falls through to nullptr.
    for (CanvasReferences* canvas : engine::FindObjectsOfType<CanvasReferences>(true)) return canvas->transform();
    return nullptr;
}

}  // namespace scenebuild
