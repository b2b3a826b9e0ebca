#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/PixelImage.h"

namespace engine {

class RenderTexture;

/// What a camera does to its target before drawing.
enum class CameraClearFlags {
    /// Fill with backgroundColor.
    SolidColor,
    /// Keep the colours, clear depth only.
    Depth,
    /// Keep everything (draw over the previous contents).
    Nothing,
};

/// A view of the world. It looks along its object's forward (+z with no rotation); world x is
/// right and y up. Screen points are pixels from the bottom-left of the screen (or target),
/// viewport points 0..1 over the camera's own rectangle of it; the z of both is the distance in
/// front of the camera.
class Camera : public Behaviour {
public:
    /// Parallel projection (the game's cameras); perspective otherwise.
    bool orthographic = true;
    /// Half the view height in world units (orthographic).
    float orthographicSize = 5.0f;
    /// Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    /// Nearest and farthest drawn distance in front of the camera.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    /// Drawing order among cameras: lower first.
    float depth = 0;
    /// Layers drawn, one bit per layer.
    int cullingMask = -1;
    /// How the target is cleared before drawing, and with which colour.
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor = Color::black();
    /// The part of the screen (or target) the camera draws into, normalised: x, y from the
    /// bottom-left, width and height; the whole of it by default. Outside 0..1 it is cut to it.
    Rect rect{0, 0, 1, 1};
    /// Where Render() draws; without one the camera draws to the screen, and its pixel size and
    /// aspect are the screen's. With one they are the target's.
    std::shared_ptr<RenderTexture> targetTexture;

    /// Draws now, into the target texture: clears it as `clearFlags` say, then draws the sprite
    /// and mesh renderers of the render module's draw list for this view (its culling layers, in
    /// DrawOrder, as the desktop window draws them too) by SoftwareRasterizer's rules. Without a
    /// target texture there is nothing to draw into on the CPU, and it is logged.
    void Render();

    /// Width / height of the view: the screen's unless set.
    float aspect() const;
    /// Fixes the aspect; a value of 0 or less is refused with an error.
    void SetAspect(float aspect);
    /// Follows the screen's aspect again.
    void ResetAspect();
    /// The camera's rectangle in pixels of the screen (or target texture): `rect` cut to 0..1
    /// and scaled by their size.
    Rect pixelRect() const;
    /// Size of the view in pixels: pixelRect's, rounded.
    int pixelWidth() const;
    int pixelHeight() const;
    /// pixelRect in whole pixels (edges rounded), for drawing into pixels.
    RectInt pixelRectInt() const;

    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    /// A ray from the near plane through the screen point (along forward when orthographic).
    Ray ScreenPointToRay(Vec3 screen) const;
    Ray ViewportPointToRay(Vec3 viewport) const;

    /// The first enabled camera, in creation order, whose object is tagged "MainCamera"; or nullptr.
    static Camera* main();
    /// Every enabled camera by depth, ties in creation order.
    static std::vector<Camera*> allCameras();

    void OnEnable() override;
    void OnDisable() override;

private:
    Vec3 ViewToWorld(Vec3 local) const;
    Vec3 WorldToView(Vec3 world) const;
    float aspect_ = 0;  // 0: follow the screen
};

}  // namespace engine
