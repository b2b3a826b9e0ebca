/*
 * Turns a camera's orthographic size and the screen's aspect into world measurements of its view.
 * Extents does the calculation, and the two bounds functions and GetCameraRect combine its result
 * with the camera's position. A null camera is logged under the operation's name and gives zeros.
 * The two screen-to-world functions take no camera and read the main camera's viewport corner
 * instead.
 */
#include "foundation/screen/CameraExtentions.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Transform.h"
#include "platform/Log.h"

namespace {

bool Present(const engine::Camera* camera, const char* operation) {
    if (camera) return true;
    platform::Log::Error(std::string("CameraExtentions.") + operation + ": no camera was given; pass the camera "
                         "whose view is wanted.");
    return false;
}

engine::Vec3 MainViewportCorner() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        platform::Log::Error("CameraExtentions: there is no main camera; tag one camera \"MainCamera\".");
        return {};
    }
    return camera->ViewportToWorldPoint({1, 1, 0});
}

}  // namespace

engine::Vec2 CameraExtentions::Extents(const engine::Camera* camera) {
    if (!Present(camera, "Extents")) return {};
    if (!camera->orthographic) {
        platform::Log::Error("Camera is not orthographic!");
        return {};
    }
    float size = camera->orthographicSize;
    // With orthographicSize 5 on a 1920 x 1080 screen this gives (5 x 1920 / 1080, 5), about
    // (8.89, 5).
    return {size * static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height()), size};
}

engine::Vec2 CameraExtentions::BoundsMin(const engine::Camera* camera) {
    if (!Present(camera, "BoundsMin")) return {};
    engine::Vec3 position = camera->transform()->position();
    // For a perspective camera Extents gives zeros, so both bounds fall on the camera's position.
    engine::Vec2 extents = Extents(camera);
    return {position.x - extents.x, position.y - extents.y};
}

engine::Vec2 CameraExtentions::BoundsMax(const engine::Camera* camera) {
    if (!Present(camera, "BoundsMax")) return {};
    engine::Vec3 position = camera->transform()->position();
    engine::Vec2 extents = Extents(camera);
    return {position.x + extents.x, position.y + extents.y};
}

engine::Rect CameraExtentions::GetCameraRect(const engine::Camera* camera) {
    if (!Present(camera, "GetCameraRect")) return {};
    engine::Vec3 position = camera->transform()->position();
    engine::Vec2 extents = Extents(camera);
    return {position.x, position.y, 2 * extents.x, 2 * extents.y};
}

// The corner is a world position, so the camera's own y counts too: half height 5 at y 0 gives 10.
float CameraExtentions::GetScreenToWorldHeight() { return 2 * MainViewportCorner().y; }

float CameraExtentions::GetScreenToWorldWidth() { return 2 * MainViewportCorner().x; }
