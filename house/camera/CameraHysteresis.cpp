/*
 * Switches a virtual camera between its authored dead-zone width and a width of 1, at which
 * sideways movement of the target inside the view no longer pulls it along. Opening the zone also
 * enables the collider on the same object; when a dragged object enters that trigger, the authored
 * width comes back and the collider goes off again. Both switches first go through EnsureStarted,
 * which records the authored width once.
 */
#include "house/camera/CameraHysteresis.h"

#include "engine/camera/CameraFramingBody.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/ComponentTypes.h"
#include "engine/physics/Collider.h"
#include "foundation/touch/IDraggable.h"
#include "foundation/touch/TouchControls.h"

using namespace engine;

static const bool registered = ComponentTypes::Register<CameraHysteresis>("CameraHysteresis");

void CameraHysteresis::Start() { EnsureStarted(); }

// A scroll may lock the camera in the frame the extension was added, before its first frame.
void CameraHysteresis::EnsureStarted() {
    if (started_) return;
    // The flag makes Start a no-op after an early lock; a second pass would record the opened
    // width 1 as the authored one.
    started_ = true;
    deadZoneActive = true;
    VirtualCamera* camera = virtualCamera();
    if (camera && camera->framingBody()) deadZoneWidth_ = camera->framingBody()->deadZoneWidth;
    collider_ = gameObject()->GetComponent<Collider>();
}

void CameraHysteresis::DeactivateDeadZone() {
    EnsureStarted();
    deadZoneActive = false;
    if (Collider* c = collider_.get()) c->SetEnabled(true);
    VirtualCamera* camera = virtualCamera();
    if (camera && camera->framingBody()) camera->framingBody()->deadZoneWidth = 1;
}

void CameraHysteresis::ActivateDeadZone() {
    EnsureStarted();
    deadZoneActive = true;
    if (Collider* c = collider_.get()) c->SetEnabled(false);
    VirtualCamera* camera = virtualCamera();
    if (camera && camera->framingBody()) camera->framingBody()->deadZoneWidth = deadZoneWidth_;
}

void CameraHysteresis::OnTriggerEnter(Collider* other) {
    if (deadZoneActive || !other) return;
    auto* draggable = other->gameObject()->GetComponentInParent<IDraggable>();
    TouchControls* touches = TouchControls::Instance.get();
    // Other colliders crossing the zone leave it open.
    if (draggable && touches && touches->IsDraggingObject(draggable)) ActivateDeadZone();
}
