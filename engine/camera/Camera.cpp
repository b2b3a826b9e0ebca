/*
 * Converts points between world, viewport and screen space, and draws a camera's view into a
 * texture on the CPU. pixelRect() is the base: the aspect, the pixel sizes and the screen
 * conversions derive from it, and it follows the target texture or else the screen. World to
 * screen goes through viewport space, and the way back takes the same steps in reverse. Enabling a
 * camera adds it to the CameraRegistry, which main(), allCameras() and the view provider read.
 */
#include "engine/camera/Camera.h"

#include "engine/render/RenderModule.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/CameraRegistry.h"
#include "engine/core/Engine.h"
#include "engine/camera/Screen.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SoftwareRasterizer.h"
#include "platform/Log.h"

namespace engine {

float Camera::aspect() const {
    // An aspect_ above 0 is a fixed value set by SetAspect(). Otherwise the shape of the pixel
    // rectangle counts: the left half of a 1920x1080 screen gives 960 / 1080, about 0.89.
    if (aspect_ > 0) return aspect_;
    Rect pixels = pixelRect();
    // An empty rectangle has no shape; keep conversions finite.
    return pixels.width > 0 && pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
}

void Camera::SetAspect(float aspect) {
    // Written as !(aspect > 0) so that NaN is refused too; infinity needs the second test.
    if (!(aspect > 0) || !std::isfinite(aspect)) {
        platform::Log::Error("Camera(" + name() + ") - aspect must be a positive number; kept the old one.");
        return;
    }
    aspect_ = aspect;
}

void Camera::ResetAspect() { aspect_ = 0; }

Rect Camera::pixelRect() const {
    const float width = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
    const float height = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
    auto clamp01 = [](float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; };
    // The edges are clamped, not the size, so the part outside is cut off rather than shifted in.
    // With x -0.25 and width 0.75 on an 800 pixel target, the edges become 0 and 0.5, giving 400
    // pixels from x 0. A negative width ends up as 0.
    const float x0 = clamp01(rect.x), y0 = clamp01(rect.y);
    const float x1 = clamp01(rect.x + rect.width), y1 = clamp01(rect.y + rect.height);
    return {x0 * width, y0 * height, std::max(0.0f, x1 - x0) * width, std::max(0.0f, y1 - y0) * height};
}

// Rounds the size alone, so it can differ by one pixel from pixelRectInt(), which rounds the
// edges.
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

RectInt Camera::pixelRectInt() const {
    Rect pixels = pixelRect();
    // Rounding edges lets neighbouring cameras meet without a gap or overlap. Two halves of a 101
    // pixel target share the edge 50.5, which rounds to 51, so they get widths 51 and 50; rounding
    // each width would give 51 twice.
    const int x0 = static_cast<int>(std::lround(pixels.x)), y0 = static_cast<int>(std::lround(pixels.y));
    return {x0, y0, static_cast<int>(std::lround(pixels.x + pixels.width)) - x0,
            static_cast<int>(std::lround(pixels.y + pixels.height)) - y0};
}

void Camera::Render() {
    if (!targetTexture) {
        platform::Log::Error("Camera(" + name() + ").Render: no target texture to draw into.");
        return;
    }
    PixelImage& target = targetTexture->pixels();
    const RectInt area = pixelRectInt();
    // An empty area returns before the clear, so the texture is neither altered nor marked as
    // changed.
    if (area.width <= 0 || area.height <= 0) return;
    if (clearFlags == CameraClearFlags::SolidColor) target.FillRect(area, Color32::From(backgroundColor));
    if (!orthographic) platform::Log::Warning("Camera(" + name() + ").Render draws orthographically only.");
    RasterView view;
    view.position = transform()->position();
    view.rotation = transform()->rotation();
    view.halfHeight = orthographicSize;
    view.halfWidth = orthographicSize * aspect();
    view.area = area;
    // The render module's draw list: the same pieces in the same order as the desktop window.
    const DrawView seen{view.position, view.rotation, cullingMask};
    SoftwareRasterizer::Draw(target, view, Engine::Current().Module<RenderModule>().DrawList(seen));
    targetTexture->MarkChanged();
}

Vec3 Camera::ViewToWorld(Vec3 local) const {
    // The camera's scale does not stretch the view.
    return transform()->position() + transform()->rotation() * local;
}

// Undoes ViewToWorld(): the position is subtracted first, then the rotation is reversed. Both must
// ignore scale alike, or points would not survive a round trip.
Vec3 Camera::WorldToView(Vec3 world) const {
    return transform()->rotation().Inverse() * (world - transform()->position());
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    float halfHeight = orthographic ? orthographicSize
                                    : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * viewport.z;
    // With orthographicSize 5 and aspect 2 the half width is 10, so viewport x 0.75 lies 5 units
    // right of the centre. In perspective the extents grow with z, and at z 0 every point falls on
    // the camera's position.
    float halfWidth = halfHeight * aspect();
    return ViewToWorld({(viewport.x * 2 - 1) * halfWidth, (viewport.y * 2 - 1) * halfHeight, viewport.z});
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec3 local = WorldToView(world);
    float halfHeight = orthographicSize;
    if (!orthographic) {
        // A point in the camera plane has no perspective projection; treat it as just in front.
        float depthAhead = std::fabs(local.z) < 1e-6f ? 1e-6f : local.z;
        halfHeight = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * depthAhead;
    }
    float halfWidth = halfHeight * aspect();
    // The z returned is the real distance, not the adjusted one. In perspective a point behind the
    // camera has a negative z and comes out mirrored in x and y, so callers should look at z
    // before using them.
    return {local.x / halfWidth * 0.5f + 0.5f, local.y / halfHeight * 0.5f + 0.5f, local.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    Rect pixels = pixelRect();
    // An empty rectangle maps every point to its corner rather than to infinity.
    return {pixels.width > 0 ? (screen.x - pixels.x) / pixels.width : 0,
            pixels.height > 0 ? (screen.y - pixels.y) / pixels.height : 0, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
    Rect pixels = pixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Ray Camera::ViewportPointToRay(Vec3 viewport) const {
    // The z of the given point is ignored; the ray starts on the near plane. In perspective
    // nearClipPlane must not be 0, since the origin would then equal the camera's position and the
    // direction would have no length.
    Vec3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(origin, transform()->forward());
    return Ray(origin, origin - transform()->position());
}

Ray Camera::ScreenPointToRay(Vec3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    for (Camera* camera : Engine::Current().Module<CameraRegistry>().Cameras())
        if (camera->CompareTag("MainCamera")) return camera;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    if (!Engine::HasCurrent()) return {};
    // Sorting works on a local copy, so the registry keeps its own order, which main() relies on.
    // The stable sort keeps that order among cameras of equal depth.
    std::vector<Camera*> cameras = Engine::Current().Module<CameraRegistry>().Cameras();
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void Camera::OnEnable() {
    Engine& engine = Engine::Current();
    engine.Module<CameraRegistry>().AddCamera(this);
    // Renderers are visible when any enabled camera sees them.
    engine.Module<RenderModule>().SetViewProvider([] {
        std::vector<CameraView> views;
        for (Camera* camera : allCameras()) {
            if (!camera->orthographic) continue;
            Vec3 centre = camera->transform()->position();
            float halfHeight = camera->orthographicSize, halfWidth = halfHeight * camera->aspect();
            views.push_back({Rect{centre.x - halfWidth, centre.y - halfHeight, halfWidth * 2, halfHeight * 2},
                             camera->cullingMask});
        }
        return views;
    });
}

void Camera::OnDisable() {
    // The registry is looked up with a null check, so disabling also works when that module is not
    // there.
    if (auto* registry = Engine::Current().FindModule<CameraRegistry>()) registry->RemoveCamera(this);
}

}  // namespace engine
