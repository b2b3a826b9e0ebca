#pragma once
#include <functional>
#include <utility>
#include <vector>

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
/// The brain is updated by hand once per frame, late, and OnCameraUpdate follows.
class CameraController : public engine::Behaviour {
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

    // Set by the scene.
    std::vector<engine::Ref<engine::VirtualCamera>> vCamList;
    engine::Ref<engine::CameraTargetGroup> targetGroup;
    engine::AnimationCurve lerpCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::AnimationCurve defaultShakeCurve = engine::AnimationCurve::Linear(0, 1, 1, 0);
    float targetAspectRatio = 16.0f / 9.0f;
    float maxZoomOut = 6;
    float maxZoomIn = 3;

    // Camera switching.
    void ActivateCam(engine::VirtualCamera* camera, bool currentPosition);
    void DeactivateCam(engine::VirtualCamera* camera);
    void SwapToStandardCam(bool currentPosition);
    void SwapToFollowCam(engine::Transform* followTarget, bool currentPosition);
    void SwapToGroupCam(const std::vector<engine::Transform*>& group, bool currentPosition);
    void SwapToSTFollowCam(engine::Transform* followTarget, bool currentPosition);
    void SwapToSTGroupCam(const std::vector<engine::Transform*>& group, bool currentPosition);
    engine::VirtualCamera* GetActiveCam() const { return currentActiveCam_.get(); }

    // Target group of the group camera.
    void AddToFollowGroup(engine::Transform* target);
    void RemoveFromFollowGroup(engine::Transform* target);
    void ClearTargetGroup();
    std::vector<engine::Transform*> GetTargetGroupMembers() const;
    /// Holds a follow camera still while a finger scrolls (its CameraHysteresis, if any).
    void LockFollowCamera();

    // Zoom (0..1, 1 fully out), offset, shake and scripted scroll.
    void Zoom(float zoom, float duration, Callback callback = {});
    void ZoomStorytime(float targetZoom, float duration, engine::Vec3 anchorPos, Callback callback = {});
    void Offset(engine::Vec3 offset, float time, Callback callback = {});
    void Shake(float amplitude, float frequency, float time, const engine::AnimationCurve* curve = nullptr,
               Callback callback = {});
    void RevertSTFollowCamTransposer();
    void ScrollTo(engine::Transform* target, Callback OnScrollEnd, float time);
    void ScrollTo(engine::Vec3 position, Callback OnScrollEnd, float time);
    bool IsScrolling() const { return scrollTween_.IsRunning(); }
    void InstantMoveCamera(engine::Vec3 pos);
    void SetVCamBounds(engine::Vec2 deadZone);
    engine::Vec2 GetVCamBounds() const;

    // Confiners and the camera list.
    void EnableConfiners();
    void DisableConfiners();
    void InvalidateConfinerCaches();
    void AddVirtualCamera(engine::VirtualCamera* camera);
    void RemoveVirtualCamera(engine::VirtualCamera* camera);

    // Screen geometry.
    static engine::Vec3 GetPosOnLeft();
    static engine::Vec3 GetPosOnRight();
    static engine::Vec3 GetGroundPosInScreen(engine::Vec2 viewportPos);
    static engine::Vec2 Extents(const engine::Camera* camera);

    /// Fits the cameras and zoom limits to the screen's aspect.
    void ResizeCameras();

    // State readers.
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
    engine::Vec3 lastCameraPos() const { return lastCameraPos_; }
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
