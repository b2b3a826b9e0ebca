#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/camera/CameraFramingBody.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraState.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

/// Lens of a virtual camera.
struct LensSettings {
    /// Half the view height in world units.
    float orthographicSize = 5.0f;
};

/// A camera placement that a CameraBrain can make live. Its object's position is where the view
/// is centred; each update runs the pipeline: body (framing), extensions, noise, extensions, and
/// writes the body's result back to its object. Live while enabled and active, by priority.
class VirtualCamera : public Behaviour {
public:
    /// Higher wins; equal priorities go to the most recently activated camera.
    int priority = 10;
    LensSettings lens;

    /// The object the body frames; nullptr when cleared or destroyed.
    Transform* follow() const { return follow_.get(); }
    void SetFollow(Transform* target) { follow_ = target; }
    /// The object looked at. Kept for callers; the rig's cameras do not turn.
    Transform* lookAt() const { return lookAt_.get(); }
    void SetLookAt(Transform* target) { lookAt_ = target; }

    /// The framing body, or nullptr without one.
    CameraFramingBody* framingBody() const { return body_.get(); }
    /// Adds the framing body (or returns the present one).
    CameraFramingBody& AddFramingBody();
    void RemoveFramingBody() { body_.reset(); }
    /// The noise stage, or nullptr without one.
    CameraNoise* noise() const { return noise_.get(); }
    CameraNoise& AddNoise();
    void RemoveNoise() { noise_.reset(); }

    /// Runs the pipeline for an output view of `aspect` and returns the state (also kept in state()).
    CameraState UpdateCameraState(float aspect, float deltaTime);
    /// The state of the last update.
    const CameraState& state() const { return state_; }
    /// Larger for cameras enabled later; orders equal priorities.
    long long activationSequence() const { return activation_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraRegistry;
    void RunExtensions(CameraStage stage, CameraState& state, float deltaTime);

    Ref<Transform> follow_;
    Ref<Transform> lookAt_;
    std::unique_ptr<CameraFramingBody> body_;
    std::unique_ptr<CameraNoise> noise_;
    CameraState state_;
    long long activation_ = 0;
};

}  // namespace engine
