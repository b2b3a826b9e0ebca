/*
 * Drives the house's virtual cameras: it switches between them, fits them to the screen's aspect
 * and animates zoom, offset, shake and scroll. Switches go through ActivateCam, which also hands a
 * running zoom or offset to the new camera. Zoom, offset and shake run as routines and scroll as a
 * tween; each has a pending callback that Finish calls when the effect ends or is replaced. Start
 * records the authored sizes before the first fit, since later fits scale from them. LateUpdate
 * advances the brain by hand, so what follows it there sees the frame's final camera position.
 */
#include "house/camera/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraConfiner2D.h"
#include "engine/camera/CameraFramingBody.h"
#include "engine/camera/CameraTargetGroup.h"
#include "engine/camera/Screen.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/ComponentTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "foundation/scene/GameManager.h"
#include "foundation/screen/CameraExtentions.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/window/CanvasReferences.h"
#include "house/HouseController.h"
#include "house/camera/CameraHysteresis.h"
#include "house/camera/IHouseCameraArea.h"
#include "platform/Log.h"

using namespace engine;

static const bool registered = ComponentTypes::Register<CameraController>("CameraController");

namespace {

// Seconds that a zoom or offset still under way gets to reach its target on a newly activated
// camera.
constexpr float CARRY_OVER_TIME = 0.5f;
constexpr float STANDARD_RETURN_TIME = 1.0f;
// A screen more than 5 percent wider than the target aspect keeps the authored virtual camera
// sizes; below that they are divided by the ratio.
constexpr float FIT_RATIO_LIMIT = 1.05f;

// Cast before dividing: whole-number division would turn 1920 / 1080 into 1 instead of about 1.78.
float ScreenAspect() { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Vec3 MainCameraPosition() {
    Camera* main = Camera::main();
    return main ? main->transform()->position() : Vec3{};
}

void PlaceAt(VirtualCamera* camera, Vec3 position) {
    if (camera) camera->transform()->SetPosition(position);
}

}  // namespace

// --- life cycle ---

void CameraController::Awake() {
    // A duplicate leaves before it can register itself as the IHouseCamera service in place of the
    // first controller.
    if (Instance.get() && Instance.get() != this) {
        Engine::Current().Destroy(this);
        return;
    }
    Instance = this;
    engine::Service<IHouseCamera>::Set(this);
    Camera* main = Camera::main();
    if (main) brain_ = main->gameObject()->GetComponent<CameraBrain>();
    // The main camera's brain is preferred, then one on this object. With neither, the controller
    // carries on, so each use of brain_ has to allow for null.
    if (!brain_.get()) brain_ = gameObject()->GetComponent<CameraBrain>();
    if (!brain_.get()) platform::Log::Error("CameraController: the main camera has no CameraBrain");
    cachedAspect_ = ScreenAspect();
    // The brain is advanced first, so that the position stored next already reflects the active
    // virtual camera.
    if (CameraBrain* b = brain_.get()) b->ManualUpdate();
    lastCameraPos_ = MainCameraPosition();
    // Remembered for RevertSTFollowCamTransposer, because SetVCamBounds and ZoomStorytime both
    // overwrite the live values.
    if (VirtualCamera* st = CameraAt(ST_FOLLOW); st && st->framingBody())
        originalSTFollowDeadzone_ = {st->framingBody()->deadZoneWidth, st->framingBody()->deadZoneHeight};
}

void CameraController::Start() {
    if (Instance.get() != this) return;  // a duplicate on its way out
    currentOffset_ = {};
    CameraBrain* b = brain_.get();
    if (b) {
        // In this mode the brain moves only when told to. LateUpdate tests the mode, so changing
        // it also stops OnCameraUpdate from being raised.
        b->updateMethod = BrainUpdateMethod::ManualUpdate;
        b->ManualUpdate();
    }
    currentActiveCam_ = b && b->ActiveVirtualCamera() ? b->ActiveVirtualCamera() : CameraAt(STANDARD);
    Vec3 saved;
    // The saved position goes to the virtual camera, not the main one, because the brain derives
    // the main camera's position from it.
    if (GameManager* gm = GameManager::Instance.get(); gm && gm->GetSavedCameraPosition(saved))
        PlaceAt(currentActiveCam_.get(), saved);
    Camera* own = OwnCamera();
    // Must precede FitCameras, which scales from these values each time; scaling the current sizes
    // instead would compound the ratio with every change of aspect.
    originalCameraParams_ = {own ? own->orthographicSize : 0.0f, maxZoomIn, maxZoomOut};
    // A screen that is narrow from the start is fitted (and the house padded) at once, not only
    // after its aspect changes.
    FitCameras(true);
    currentZoom_ = maxZoomOut;
    zoomTarget_ = maxZoomOut;
}

void CameraController::LateUpdate() {
    if (Instance.get() != this) return;
    Camera* main = Camera::main();
    // Resizing comes before the brain's update, so this frame is already computed with the new
    // lens sizes.
    if (main && std::fabs(main->aspect() - cachedAspect_) > ASPECT_RATIO_FLOAT_TOLERANCE) {
        ResizeCameras();
        OnAspectRatioChange.InvokeGuarded("CameraController.OnAspectRatioChange");
    }
    if (CameraBrain* b = brain_.get(); b && b->updateMethod == BrainUpdateMethod::ManualUpdate) {
        b->ManualUpdate();
        OnCameraUpdate.InvokeGuarded("CameraController.OnCameraUpdate");
    }
    // FitCameras has recalculated the area once, but before the brain moved the camera; the flag
    // has it repeated with the updated view.
    if (cameraResizedThisFrame_) {
        if (houseArea) houseArea->RecalculateActiveArea();
        cameraResizedThisFrame_ = false;
    }
    lastCameraPos_ = MainCameraPosition();
}

void CameraController::OnDestroy() {
    engine::Service<IHouseCamera>::Clear(this);
    // A scroll cut short by the scene going away must not leave the touches off for the next scene.
    if (scrollTween_.IsRunning()) {
        scrollTween_.Cancel();
        if (TouchControls* touches = TouchControls::Instance.get()) touches->EnableTouches(true);
    }
    if (Instance.get() == this) Instance = nullptr;
}

VirtualCamera* CameraController::CameraAt(int index) const {
    // An index outside the list gives null, as does an empty slot, so callers test the result
    // instead of the index.
    if (index < 0 || index >= static_cast<int>(vCamList.size())) return nullptr;
    return vCamList[index].get();
}

Camera* CameraController::OwnCamera() const {
    if (Camera* own = gameObject()->GetComponent<Camera>()) return own;
    return Camera::main();
}

// --- fitting to the screen ---

void CameraController::ResizeCameras() { FitCameras(false); }

void CameraController::FitCameras(bool firstFit) {
    float aspect = ScreenAspect();
    float ratio = aspect / targetAspectRatio;
    // The first fit skips the aspect comparison because Awake has just cached the same value. Once
    // a fit has been made, cameraResizedFlag_ lets wide screens in too, so that going from narrow
    // to wide restores the authored sizes.
    bool fits = (ratio < FIT_RATIO_LIMIT || cameraResizedFlag_) && (firstFit || aspect != cachedAspect_);
    cachedAspect_ = aspect;
    if (!fits) return;
    float ortho = originalCameraParams_.orthoSize;
    // Dividing by the ratio keeps the visible width. With a target aspect of 1.6, a screen of 1.28
    // and a size of 5, the ratio is 0.8 and the size becomes 6.25: 5 * 1.6 and 6.25 * 1.28 are
    // both 8.
    for (const auto& ref : vCamList)
        if (VirtualCamera* camera = ref.get())
            camera->lens.orthographicSize = ratio > FIT_RATIO_LIMIT ? ortho : ortho / ratio;
    if (ratio > FIT_RATIO_LIMIT) {
        maxZoomOut = originalCameraParams_.maxZoomOut;
        maxZoomIn = originalCameraParams_.maxZoomIn;
    } else {
        // The zoom limits scale like the lens sizes; otherwise the next zoom would return a narrow
        // screen to the unfitted range.
        maxZoomOut = originalCameraParams_.maxZoomOut / ratio;
        maxZoomIn = originalCameraParams_.maxZoomIn / ratio;
    }
    if (Camera* own = OwnCamera()) own->orthographicSize = ortho / ratio;
    // The padding is added on the first fit alone, so this test has to stay above the line that
    // sets the flag.
    if (!cameraResizedFlag_ && houseArea) houseArea->AddVerticalPadding();
    if (CanvasReferences* canvas = CanvasReferences::Instance.get()) canvas->ResizeLetterboxes();
    if (houseArea) houseArea->RecalculateActiveArea();
    cameraResizedFlag_ = true;
    cameraResizedThisFrame_ = true;
    currentZoom_ = maxZoomOut;
}

// --- camera switching ---

void CameraController::ActivateCam(VirtualCamera* camera, bool currentPosition) {
    if (!camera) {
        platform::Log::Error("CameraController.ActivateCam: no camera");
        return;
    }
    // The camera is placed before it goes live, so the view continues from where the main camera
    // stands.
    if (currentPosition) PlaceAt(camera, MainCameraPosition());
    VirtualCamera* live = brain_.get() ? brain_->ActiveVirtualCamera() : nullptr;
    if (live && live != camera) live->gameObject()->SetActive(false);
    // Several switches within one frame: the one made live before also goes off, so only the
    // newest camera stays on.
    if (VirtualCamera* previous = currentActiveCam_.get(); previous && previous != camera)
        previous->gameObject()->SetActive(false);
    camera->gameObject()->SetActive(true);
    currentActiveCam_ = camera;

    // The running routine is bound to the old camera, so it is restarted for the new one with the
    // same target. The pending callback is left in place and fires when the restarted zoom ends.
    if (zoomRoutine_ && Engine::Current().IsRoutineRunning(zoomRoutine_)) {
        StopRoutine(zoomRoutine_);
        StartZoomRoutine(zoomTarget_, CARRY_OVER_TIME);
    } else {
        // A zoom of zero length just writes the current size to the new camera, whose lens may
        // still hold another one. It ends in Finish, so it also uses up a callback that is pending
        // at that moment.
        StartZoomRoutine(currentZoom_, 0);
    }
    if (offsetRoutine_) {
        StopRoutine(offsetRoutine_);
        StartOffsetRoutine(offsetTarget_, CARRY_OVER_TIME);
    } else {
        StartOffsetRoutine(currentOffset_, 0);
    }
}

void CameraController::DeactivateCam(VirtualCamera* camera) {
    if (camera) camera->gameObject()->SetActive(false);
}

void CameraController::SwapToStandardCam(bool currentPosition) {
    VirtualCamera* standard = CameraAt(STANDARD);
    if (!standard) {
        platform::Log::Error("CameraController: no standard camera");
        return;
    }
    VirtualCamera* live = brain_.get() ? brain_->ActiveVirtualCamera() : nullptr;
    // When the standard camera is already live, it is neither moved nor reactivated; only zoom and
    // offset are brought back.
    if (live != standard) {
        if (currentPosition) PlaceAt(standard, MainCameraPosition());
        if (live) live->gameObject()->SetActive(false);
        ActivateCam(standard, false);
    }
    // A zoom of 1 means fully out. This comes after the switch, so it replaces the zoom that
    // ActivateCam carried over and ends that one's callback.
    if (currentZoom_ != maxZoomOut) Zoom(1, STANDARD_RETURN_TIME);
    if (currentOffset_ != Vec3{}) Offset({}, STANDARD_RETURN_TIME);
}

void CameraController::SwapToFollow(int index, Transform* target, bool currentPosition, bool fromMainCamera) {
    VirtualCamera* camera = CameraAt(index);
    if (!camera) {
        platform::Log::Error("CameraController: no camera at index " + std::to_string(index));
        return;
    }
    if (currentPosition) {
        VirtualCamera* live = brain_.get() ? brain_->ActiveVirtualCamera() : nullptr;
        // The main camera may be in the middle of a blend, away from the live virtual camera;
        // fromMainCamera selects which of the two positions the new camera takes over. Without a
        // live camera the main one is used.
        PlaceAt(camera, fromMainCamera || !live ? MainCameraPosition() : live->transform()->position());
    }
    camera->SetFollow(target);
    ActivateCam(camera, false);
}

void CameraController::SwapToGroup(int index, const std::vector<Transform*>& group, bool currentPosition) {
    VirtualCamera* camera = CameraAt(index);
    if (!camera) {
        platform::Log::Error("CameraController: no camera at index " + std::to_string(index));
        return;
    }
    if (currentPosition) {
        VirtualCamera* live = brain_.get() ? brain_->ActiveVirtualCamera() : nullptr;
        PlaceAt(camera, live ? live->transform()->position() : MainCameraPosition());
    }
    if (CameraTargetGroup* g = targetGroup.get()) {
        // The old members go first, so the group frames exactly the given targets, each with
        // weight 1 and radius 1. Without a target group the switch below still takes place.
        g->ClearMembers();
        for (Transform* t : group) g->AddMember(t, 1, 1);
    } else {
        platform::Log::Error("CameraController: no target group for the group camera");
    }
    ActivateCam(camera, false);
}

void CameraController::SwapToFollowCam(Transform* followTarget, bool currentPosition) {
    SwapToFollow(FOLLOW, followTarget, currentPosition, true);
}
void CameraController::SwapToGroupCam(const std::vector<Transform*>& group, bool currentPosition) {
    SwapToGroup(GROUP, group, currentPosition);
}
// Unlike SwapToFollowCam, it starts from the live virtual camera's position and not from the main
// camera's.
void CameraController::SwapToSTFollowCam(Transform* followTarget, bool currentPosition) {
    SwapToFollow(ST_FOLLOW, followTarget, currentPosition, false);
}
void CameraController::SwapToSTGroupCam(const std::vector<Transform*>& group, bool currentPosition) {
    SwapToGroup(ST_GROUP, group, currentPosition);
}

// --- target group ---

void CameraController::AddToFollowGroup(Transform* target) {
    if (CameraTargetGroup* g = targetGroup.get()) g->AddMember(target, 1, 1);
}
void CameraController::RemoveFromFollowGroup(Transform* target) {
    if (CameraTargetGroup* g = targetGroup.get()) g->RemoveMember(target);
}
void CameraController::ClearTargetGroup() {
    if (CameraTargetGroup* g = targetGroup.get()) g->ClearMembers();
}
std::vector<Transform*> CameraController::GetTargetGroupMembers() const {
    std::vector<Transform*> members;
    if (CameraTargetGroup* g = targetGroup.get())
        for (const auto& m : g->members()) members.push_back(m.target.get());
    return members;
}

void CameraController::LockFollowCamera() {
    VirtualCamera* live = brain_.get() ? brain_->ActiveVirtualCamera() : nullptr;
    if (!live) return;
    // Has an effect only when the live camera carries a CameraHysteresis component.
    if (auto* hysteresis = live->gameObject()->GetComponent<CameraHysteresis>()) hysteresis->DeactivateDeadZone();
}

// --- placement and dead zone ---

void CameraController::InstantMoveCamera(Vec3 pos) {
    VirtualCamera* camera = currentActiveCam_.get();
    if (!camera) {
        platform::Log::Error("WHY NO CAMERA?");
        return;
    }
    // The z of the argument is ignored: the camera stays at -10 whatever depth the caller passes.
    camera->transform()->SetPosition({pos.x, pos.y, -10});
}

void CameraController::SetVCamBounds(Vec2 deadZone) {
    VirtualCamera* camera = currentActiveCam_.get();
    if (!camera || !camera->framingBody()) return;
    camera->framingBody()->deadZoneWidth = deadZone.x;
    camera->framingBody()->deadZoneHeight = deadZone.y;
}

Vec2 CameraController::GetVCamBounds() const {
    VirtualCamera* camera = currentActiveCam_.get();
    // A camera without a framing body reports a full dead zone of 1 by 1.
    if (!camera || !camera->framingBody()) return {1, 1};
    return {camera->framingBody()->deadZoneWidth, camera->framingBody()->deadZoneHeight};
}

void CameraController::RevertSTFollowCamTransposer() {
    // Works on the story follow camera whether or not it is active, whereas SetVCamBounds changes
    // the active one.
    VirtualCamera* st = CameraAt(ST_FOLLOW);
    if (!st || !st->framingBody()) return;
    st->framingBody()->deadZoneWidth = originalSTFollowDeadzone_.first;
    st->framingBody()->deadZoneHeight = originalSTFollowDeadzone_.second;
}

// --- confiners and the camera list ---

namespace {
// Calls f on the confiner of each camera in the list. Empty slots are passed over silently; a
// camera without a confiner is logged and the loop goes on.
template <class F>
void ForEachConfiner(const std::vector<Ref<VirtualCamera>>& cameras, F f) {
    for (const auto& ref : cameras) {
        VirtualCamera* camera = ref.get();
        if (!camera) continue;
        if (auto* confiner = camera->gameObject()->GetComponent<CameraConfiner2D>())
            f(*confiner);
        else
            platform::Log::Error("CameraController: virtual camera \"" + camera->gameObject()->name() +
                                 "\" has no 2D confiner");
    }
}
}  // namespace

void CameraController::EnableConfiners() {
    ForEachConfiner(vCamList, [](CameraConfiner2D& c) { c.SetEnabled(true); });
}
void CameraController::DisableConfiners() {
    ForEachConfiner(vCamList, [](CameraConfiner2D& c) { c.SetEnabled(false); });
}
void CameraController::InvalidateConfinerCaches() {
    ForEachConfiner(vCamList, [](CameraConfiner2D& c) { c.InvalidateCache(); });
}

void CameraController::AddVirtualCamera(VirtualCamera* camera) {
    if (camera) vCamList.emplace_back(camera);
}
void CameraController::RemoveVirtualCamera(VirtualCamera* camera) {
    auto it = std::find_if(vCamList.begin(), vCamList.end(),
                           [camera](const Ref<VirtualCamera>& r) { return r.get() == camera; });
    // Erasing moves the later cameras down by one, and CameraAt finds cameras by position, so
    // removing one ahead of the fixed indices changes which camera they select. AddVirtualCamera
    // appends and leaves them as they were.
    if (it != vCamList.end()) vCamList.erase(it);
}

// --- screen geometry ---

Vec3 CameraController::GetPosOnLeft() {
    Camera* main = Camera::main();
    if (!main) return {};
    Vec3 edge = main->ViewportToWorldPoint({0, 0.5f, 0});
    // Two units outside the view: with the left edge at x = -8 the result is x = -10, at the main
    // camera's height.
    return {edge.x - 2, main->transform()->position().y, 0};
}

Vec3 CameraController::GetPosOnRight() {
    Camera* main = Camera::main();
    if (!main) return {};
    Vec3 edge = main->ViewportToWorldPoint({1, 0.5f, 0});
    return {edge.x + 2, main->transform()->position().y, -0.1f};
}

Vec3 CameraController::GetGroundPosInScreen(Vec2 viewportPos) {
    Camera* main = Camera::main();
    if (!main) return {};
    Ray ray = main->ViewportPointToRay({viewportPos.x, viewportPos.y, 0});
    RaycastHit hit;
    // Only the ray's origin is used; the cast runs straight along +z and hits nothing but the
    // Background layer, triggers included. A miss returns the zero vector.
    if (!Physics::Raycast(ray.origin, {0, 0, 1}, hit, Mathf::Infinity, Layers::GetMask({"Background"}),
                          QueryTriggerInteraction::Collide))
        return {};
    HouseController* house = HouseController::Instance.get();
    // The hit supplies x and z, while y comes from the floor height at that depth. The static
    // version answers when no house is loaded.
    float y = house ? house->GetFloorYFromZ(hit.point.z) : HouseController::GetFloorYFromZStatic(hit.point.z);
    return {hit.point.x, y, hit.point.z};
}

Vec2 CameraController::Extents(const Camera* camera) { return CameraExtentions::Extents(camera); }

// --- zoom, offset, shake and scroll ---

void CameraController::Finish(Callback& pending) {
    // Moved out and cleared before the call, so the callback runs once and may itself start a new
    // effect that stores its own callback.
    Callback callback = std::move(pending);
    pending = {};
    if (callback) callback();
}

void CameraController::Zoom(float zoom, float duration, Callback callback) {
    // Zoom is a share from 0 (maxZoomIn) to 1 (maxZoomOut), clamped to that range. With limits 3
    // and 6, a zoom of 0.5 gives size 4.5.
    float size = Mathf::Lerp(maxZoomIn, maxZoomOut, Mathf::Clamp01(zoom));
    // The old routine is stopped before its callback is ended, and the new callback is stored only
    // afterwards; in another order the old routine or Finish could consume the new one.
    if (zoomRoutine_) StopRoutine(zoomRoutine_);
    Finish(zoomDone_);
    zoomTarget_ = size;
    zoomDone_ = std::move(callback);
    StartZoomRoutine(size, duration);
}

void CameraController::ZoomStorytime(float targetZoom, float duration, Vec3 anchorPos, Callback callback) {
    if (zoomRoutine_) StopRoutine(zoomRoutine_);
    // A story zoom replaced by another gives its dead zone back first, so the second one stores
    // the authored dead zone rather than the zeroed one.
    Finish(zoomDone_);
    zoomTarget_ = Mathf::Lerp(maxZoomIn, maxZoomOut, Mathf::Clamp01(targetZoom));
    // The anchor object is made once and moved for later story zooms while it still exists.
    if (!anchorTransform_.get()) anchorTransform_ = GameObject::Create(ANCHOR_NAME)->transform();
    anchorTransform_->SetPosition(anchorPos);
    // The switch must come before zoomDone_ is set: ActivateCam starts a zero-length zoom that
    // ends in Finish and could use up the new callback.
    SwapToSTFollowCam(anchorTransform_.get(), true);
    Ref<VirtualCamera> st = CameraAt(ST_FOLLOW);
    std::pair<float, float> stored{0, 0};
    if (st.get() && st->framingBody()) {
        stored = {st->framingBody()->deadZoneWidth, st->framingBody()->deadZoneHeight};
        // With no dead zone the camera centres on the anchor instead of stopping once the anchor
        // is inside the zone.
        st->framingBody()->deadZoneWidth = 0;
        st->framingBody()->deadZoneHeight = 0;
    }
    // The dead zone is restored from within the pending callback, so it comes back both when the
    // zoom ends and when another zoom replaces it. The caller's callback runs after that.
    zoomDone_ = [st, stored, callback = std::move(callback)] {
        if (VirtualCamera* camera = st.get(); camera && camera->framingBody()) {
            camera->framingBody()->deadZoneWidth = stored.first;
            camera->framingBody()->deadZoneHeight = stored.second;
        }
        if (callback) callback();
    };
    StartZoomRoutine(zoomTarget_, duration);
}

void CameraController::Offset(Vec3 offset, float time, Callback callback) {
    if (offsetRoutine_) StopRoutine(offsetRoutine_);
    // As in Zoom, the replaced offset's callback is ended before the new one is stored.
    Finish(offsetDone_);
    offsetTarget_ = offset;
    offsetDone_ = std::move(callback);
    StartOffsetRoutine(offset, time);
}

void CameraController::StartZoomRoutine(float target, float duration) {
    zoomRoutine_ = StartRoutine(ZoomRoutine(target, duration));
}

void CameraController::StartOffsetRoutine(Vec3 target, float duration) {
    offsetRoutine_ = StartRoutine(OffsetRoutine(target, duration));
}

namespace {
void ApplyZoom(VirtualCamera* camera, float size) {
    if (!camera) return;
    camera->lens.orthographicSize = size;
    // Both limits at the size, so group framing cannot change it.
    if (CameraFramingBody* body = camera->framingBody()) {
        body->minimumOrthoSize = size;
        body->maximumOrthoSize = size;
    }
}
}  // namespace

Routine CameraController::ZoomRoutine(float target, float duration) {
    // The routine stays with the camera that was active when it started; ActivateCam starts a new
    // one after a switch.
    Ref<VirtualCamera> camera = currentActiveCam_;
    float elapsed = 0;
    float start = currentZoom_;
    // A duration of 0 skips the loop, so elapsed / duration never divides by zero and the target
    // is applied at once.
    while (elapsed < duration) {
        elapsed += Time::deltaTime();
        currentZoom_ = Mathf::Lerp(start, target, lerpCurve.Evaluate(elapsed / duration));
        ApplyZoom(camera.get(), currentZoom_);
        co_await NextFrame{};
    }
    // Sets the exact target, since the last step may overshoot and the curve need not end at 1.
    // With a duration of 1 and frames of 0.4 the steps fall at 0.4, 0.8 and 1.2.
    ApplyZoom(camera.get(), target);
    currentZoom_ = target;
    // Comes last, because the callback may start another zoom, which reads currentZoom_ as its
    // starting size.
    Finish(zoomDone_);
}

Routine CameraController::OffsetRoutine(Vec3 target, float duration) {
    Ref<VirtualCamera> camera = currentActiveCam_;
    float elapsed = 0;
    Vec3 start = currentOffset_;
    while (elapsed < duration) {
        elapsed += Time::deltaTime();
        currentOffset_ = Vec3::Lerp(start, target, lerpCurve.Evaluate(elapsed / duration));
        // The offset keeps advancing even when the camera has no framing body, so the state stays
        // right for the next camera.
        if (VirtualCamera* c = camera.get(); c && c->framingBody())
            c->framingBody()->trackedObjectOffset = currentOffset_;
        co_await NextFrame{};
    }
    currentOffset_ = target;
    if (VirtualCamera* c = camera.get(); c && c->framingBody()) c->framingBody()->trackedObjectOffset = target;
    Finish(offsetDone_);
}

void CameraController::Shake(float amplitude, float frequency, float time, const AnimationCurve* curve,
                             Callback callback) {
    platform::Log::Warning("Shake will move outside the confiner!");
    if (shakeRoutine_) StopRoutine(shakeRoutine_);
    Finish(shakeDone_);
    shakeDone_ = std::move(callback);
    // Copied, because the routine runs on after this call and the caller's curve may be gone by
    // then.
    AnimationCurve shape = curve ? *curve : defaultShakeCurve;
    shakeRoutine_ = StartRoutine(ShakeRoutine(amplitude, frequency, time, std::move(shape)));
}

Routine CameraController::ShakeRoutine(float amplitude, float frequency, float time, AnimationCurve curve) {
    Ref<VirtualCamera> camera = currentActiveCam_;
    // A camera without noise cannot shake, but the callback still fires, so a caller waiting for
    // the end is not left hanging.
    if (!camera.get() || !camera->noise()) {
        Finish(shakeDone_);
        co_return;
    }
    camera->noise()->frequencyGain = frequency;
    float elapsed = 0;
    while (elapsed < time) {
        elapsed += Time::deltaTime();
        // The curve scales the amplitude and is clamped to 0..1: with amplitude 2, a curve value
        // of 0.5 gives 1 and a value of 1.5 gives 2, not 3.
        if (VirtualCamera* c = camera.get(); c && c->noise())
            c->noise()->amplitudeGain = amplitude * Mathf::Clamp01(curve.Evaluate(elapsed / time));
        co_await NextFrame{};
    }
    if (VirtualCamera* c = camera.get(); c && c->noise()) {
        // Noise keeps running for as long as its gains are set, so both go to 0 when the time is
        // up.
        c->noise()->frequencyGain = 0;
        c->noise()->amplitudeGain = 0;
    }
    Finish(shakeDone_);
}

void CameraController::ScrollTo(Transform* target, Callback OnScrollEnd, float time) {
    if (!target) {
        platform::Log::Error("CameraController.ScrollTo: no target");
        if (OnScrollEnd) OnScrollEnd();
        return;
    }
    // The position is read once, so a target that moves during the scroll is not followed.
    ScrollTo(target->position(), std::move(OnScrollEnd), time);
}

void CameraController::ScrollTo(Vec3 position, Callback OnScrollEnd, float time) {
    VirtualCamera* scroll = CameraAt(SCROLL);
    if (!scroll) {
        platform::Log::Error("CameraController.ScrollTo: no scroll camera");
        if (OnScrollEnd) OnScrollEnd();
        return;
    }
    // A scroll that replaces a running one still ends its caller's wait.
    if (scrollTween_.IsRunning()) scrollTween_.Cancel();
    Finish(scrollDone_);
    scrollDone_ = std::move(OnScrollEnd);
    if (TouchControls* touches = TouchControls::Instance.get()) touches->EnableTouches(false);
    // Places the scroll camera at the main camera's position, which is why the starting point is
    // read only after this call.
    ActivateCam(scroll, true);
    Vec3 from = scroll->transform()->position();
    TweenDef def;
    def.duration = time;
    def.ease = Ease::InOutQuad;
    def.target = this;
    // The standard camera takes over where the scroll ended and touches come back on before the
    // callback runs, so the callback can start another scroll without its touch lock being undone
    // here.
    def.onComplete = [this] {
        SwapToStandardCam(true);
        if (TouchControls* touches = TouchControls::Instance.get()) touches->EnableTouches(true);
        Finish(scrollDone_);
    };
    // Only x travels; y and z keep their starting values, so the scroll is purely horizontal.
    scrollTween_ = Tweens().Move(scroll->transform(), {position.x, from.y, from.z}, def);
}
