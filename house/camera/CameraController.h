#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "creatures/GrownAnimalServices.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/curve/AnimationCurve.h"
#include "engine/tween/Tween.h"

namespace engine {
class Camera;
class CameraBrain;
class CameraTargetGroup;
class Transform;
class VirtualCamera;
}
class IHouseCameraArea;

/// The authored sizes of the rig, taken before any fitting to the screen.
struct OriginalCameraParams {
    float orthoSize = 0;
    float maxZoomIn = 0;
    float maxZoomOut = 0;
};

/// The house scene's camera: drives the main camera through six virtual cameras (standard,
/// follow, group, story follow, story group, scroll), fits them to the screen's aspect, and runs
/// the zoom, offset, shake and scroll requests of the touch controller, hints and story units.
/// The brain is updated by hand once per frame, late, and OnCameraUpdate follows. While it is the
/// one, a dragged creature reads its last place through it.
class CameraController : public engine::Behaviour, public IHouseCamera {
public:
    using Callback = std::function<void()>;
    using CameraPosUpdatedEvent = engine::Event<>;
    using AspectRatioChangeEvent = engine::Event<>;

    enum CameraIndex { STANDARD = 0, FOLLOW = 1, GROUP = 2, ST_FOLLOW = 3, ST_GROUP = 4, SCROLL = 5, CAMERA_COUNT = 6 };

    static constexpr float ASPECT_RATIO_FLOAT_TOLERANCE = 0.01f;
    static constexpr const char* ANCHOR_NAME = "ST Zoom Anchor";

    static inline engine::Ref<CameraController> Instance;
    static inline CameraPosUpdatedEvent OnCameraUpdate{true};
    static inline AspectRatioChangeEvent OnAspectRatioChange{true};
    /// The house area the refits tell about; set by the house controller (nullptr: none).
    static inline IHouseCameraArea* houseArea = nullptr;

    /// The six virtual cameras in CameraIndex order (set by the scene).
    std::vector<engine::Ref<engine::VirtualCamera>> vCamList;
    /// What the group cameras frame.
    engine::Ref<engine::CameraTargetGroup> targetGroup;
    /// Progress 0..1 to blend 0..1 of zoom and offset changes.
    engine::AnimationCurve lerpCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    /// Progress 0..1 to amplitude share of a shake given no curve.
    engine::AnimationCurve defaultShakeCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
    /// Width / height the cameras' authored sizes were made for.
    float targetAspectRatio = 16.0f / 9.0f;
    /// Largest and smallest orthographic size a zoom reaches (refitted with the screen).
    float maxZoomOut = 6;
    float maxZoomIn = 3;

    /// Makes `camera` live; with `currentPosition` it starts where the view is now.
    void ActivateCam(engine::VirtualCamera* camera, bool currentPosition);
    /// Switches the camera's object off.
    void DeactivateCam(engine::VirtualCamera* camera);
    /// Back to the standard camera, fully zoomed out without offset (over 1 s).
    void SwapToStandardCam(bool currentPosition);
    /// The follow camera on one dragged object.
    void SwapToFollowCam(engine::Transform* followTarget, bool currentPosition);
    /// The group camera on the dragged objects (the target group is replaced by `group`).
    void SwapToGroupCam(const std::vector<engine::Transform*>& group, bool currentPosition);
    /// The story follow and story group cameras, as the two above.
    void SwapToSTFollowCam(engine::Transform* followTarget, bool currentPosition);
    void SwapToSTGroupCam(const std::vector<engine::Transform*>& group, bool currentPosition);
    /// The camera this controller last made live, or nullptr.
    engine::VirtualCamera* GetActiveCam() const { return currentActiveCam_.get(); }

    /// Adds a member of weight 1 and radius 1.
    void AddToFollowGroup(engine::Transform* target);
    void RemoveFromFollowGroup(engine::Transform* target);
    void ClearTargetGroup();
    /// The members' transforms in member order.
    std::vector<engine::Transform*> GetTargetGroupMembers() const;
    /// Holds a follow camera still while a finger scrolls (its CameraHysteresis, if any).
    void LockFollowCamera();

    /// Zooms to `zoom` 0..1 (1 fully out) over `duration` seconds. Every callback of the zoom,
    /// offset, shake and scroll requests runs once: at the end, or when a new request replaces it.
    void Zoom(float zoom, float duration, Callback callback = {});
    /// Zooms about `anchorPos` with the story follow camera, its dead zone closed meanwhile.
    void ZoomStorytime(float targetZoom, float duration, engine::Vec3 anchorPos, Callback callback = {});
    /// Moves the framing offset (world units) to `offset` over `time` seconds.
    void Offset(engine::Vec3 offset, float time, Callback callback = {});
    /// Shakes the live camera's noise for `time` seconds; `curve` (else defaultShakeCurve) shapes it.
    void Shake(float amplitude, float frequency, float time, const engine::AnimationCurve* curve = nullptr,
               Callback callback = {});
    /// Gives the story follow camera its authored dead zone back (a story ended).
    void RevertSTFollowCamTransposer();
    /// Scrolls the view to the target's x over `time` seconds with the touches off.
    void ScrollTo(engine::Transform* target, Callback OnScrollEnd, float time);
    void ScrollTo(engine::Vec3 position, Callback OnScrollEnd, float time);
    /// A scripted scroll is under way.
    bool IsScrolling() const { return scrollTween_.IsRunning(); }
    /// Places the live camera at (pos.x, pos.y, -10) at once.
    void InstantMoveCamera(engine::Vec3 pos);
    /// Dead zone (width, height as view fractions) of the live camera; (1, 1) without one.
    void SetVCamBounds(engine::Vec2 deadZone);
    engine::Vec2 GetVCamBounds() const;

    /// Switches every camera's 2D confiner on or off.
    void EnableConfiners();
    void DisableConfiners();
    /// Makes every camera's confiner rebuild its shape (the house rewrote a polygon).
    void InvalidateConfinerCaches();
    void AddVirtualCamera(engine::VirtualCamera* camera);
    void RemoveVirtualCamera(engine::VirtualCamera* camera);

    /// Just off the main camera's left and right screen edges, at its height (for story units).
    static engine::Vec3 GetPosOnLeft();
    static engine::Vec3 GetPosOnRight();
    /// The floor point seen at a viewport position, or (0, 0, 0) when no "Background" is hit.
    static engine::Vec3 GetGroundPosInScreen(engine::Vec2 viewportPos);
    /// (half width, half height) of an orthographic camera's view.
    static engine::Vec2 Extents(const engine::Camera* camera);

    /// Fits the cameras and zoom limits to the screen's aspect.
    void ResizeCameras();

    /// The shared rig state.
    float currentZoom() const { return currentZoom_; }
    float zoomTarget() const { return zoomTarget_; }
    engine::Vec3 currentOffset() const { return currentOffset_; }
    engine::Vec3 offsetTarget() const { return offsetTarget_; }
    float cachedAspect() const { return cachedAspect_; }
    bool cameraResizedFlag() const { return cameraResizedFlag_; }
    const OriginalCameraParams& originalCameraParams() const { return originalCameraParams_; }
    std::pair<float, float> originalSTFollowDeadzone() const { return originalSTFollowDeadzone_; }
    engine::Transform* anchorTransform() const { return anchorTransform_.get(); }
    engine::CameraBrain* brain() const { return brain_.get(); }
    /// The main camera's position at the end of the previous late update.
    engine::Vec3 lastCameraPos() const { return lastCameraPos_; }
    engine::Vec3 LastCameraPosition() const override { return lastCameraPos_; }
    void SetLastCameraPos(engine::Vec3 pos) { lastCameraPos_ = pos; }

    int ExecutionOrder() const override { return 1100; }
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::VirtualCamera* CameraAt(int index) const;
    engine::Camera* OwnCamera() const;
    void FitCameras(bool firstFit);
    void SwapToFollow(int index, engine::Transform* target, bool currentPosition, bool fromMainCamera);
    void SwapToGroup(int index, const std::vector<engine::Transform*>& group, bool currentPosition);
    void StartZoomRoutine(float target, float duration);
    void StartOffsetRoutine(engine::Vec3 target, float duration);
    engine::Routine ZoomRoutine(float target, float duration);
    engine::Routine OffsetRoutine(engine::Vec3 target, float duration);
    engine::Routine ShakeRoutine(float amplitude, float frequency, float time, engine::AnimationCurve curve);
    static void Finish(Callback& pending);

    engine::Ref<engine::CameraBrain> brain_;
    engine::Ref<engine::VirtualCamera> currentActiveCam_;
    float currentZoom_ = 0;
    float zoomTarget_ = 0;
    engine::Vec3 currentOffset_;
    engine::Vec3 offsetTarget_;
    engine::RoutineHandle zoomRoutine_ = 0;
    engine::RoutineHandle offsetRoutine_ = 0;
    engine::RoutineHandle shakeRoutine_ = 0;
    // The callbacks of the requests in flight: a request that is replaced before it ends still
    // calls back (once), and a zoom or offset carried over to a new camera keeps its caller.
    Callback zoomDone_;
    Callback offsetDone_;
    Callback shakeDone_;
    Callback scrollDone_;
    engine::TweenHandle scrollTween_;
    engine::Ref<engine::Transform> anchorTransform_;
    bool cameraResizedFlag_ = false;
    bool cameraResizedThisFrame_ = false;
    float cachedAspect_ = 0;
    OriginalCameraParams originalCameraParams_;
    std::pair<float, float> originalSTFollowDeadzone_{0, 0};
    engine::Vec3 lastCameraPos_;
};
