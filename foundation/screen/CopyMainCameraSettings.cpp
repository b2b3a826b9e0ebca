/*
 * Copies the main camera's orthographic size to this object's camera each frame while copySize is
 * set.
 */
#include "foundation/screen/CopyMainCameraSettings.h"

void CopyMainCameraSettings::Start() { thisCamera = GetComponent<engine::Camera>(); }

void CopyMainCameraSettings::Update() {
    if (!copySize || !thisCamera) return;
    if (engine::Camera* main = engine::Camera::main()) thisCamera->orthographicSize = main->orthographicSize;
}
