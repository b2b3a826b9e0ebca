/*
 * Polls the device's orientation and cutouts from a routine and raises an event when a reading
 * differs from the stored one. Awake starts the routine, Check does the comparing, and OnDestroy
 * clears the flag that keeps the loop running.
 */
#include "foundation/screen/DeviceOrientationChange.h"

namespace {

bool IsUprightOrSideways(engine::DeviceOrientation orientation) {
    using engine::DeviceOrientation;
    return orientation == DeviceOrientation::Portrait || orientation == DeviceOrientation::PortraitUpsideDown ||
           orientation == DeviceOrientation::LandscapeLeft || orientation == DeviceOrientation::LandscapeRight;
}

}  // namespace

void DeviceOrientationChange::Awake() {
    isAlive_ = true;
    StartRoutine(Watch());
}

void DeviceOrientationChange::OnDestroy() { isAlive_ = false; }

engine::Routine DeviceOrientationChange::Watch() {
    // Taken before the first check, so the starting orientation does not count as a turn.
    orientation = engine::Screen::deviceOrientation();
    while (isAlive_) {
        Check();
        co_await engine::WaitRealtime{CheckDelay};
    }
}

void DeviceOrientationChange::Check() {
    const std::vector<engine::Rect>& current = engine::Screen::cutouts();
    // No stored value marks the first check, which raises the event even when the list is empty.
    if (!cutouts) {
        cutouts = current;
        OnCutoutsPositionChange.Invoke();
    } else if (!cutouts->empty() && !current.empty()) {
        engine::Vec2 seen{cutouts->front().x, cutouts->front().y};
        engine::Vec2 now{current.front().x, current.front().y};
        if ((seen - now).SqrMagnitude() >= 1e-10f) {
            cutouts = current;
            OnCutoutsPositionChange.Invoke();
        }
    }

    engine::DeviceOrientation device = engine::Screen::deviceOrientation();
    // Lying flat or an undetermined reading says nothing about how the screen should fit.
    if (IsUprightOrSideways(device) && device != orientation) {
        // Stored before the event, so listeners that read the field see the new orientation.
        orientation = device;
        OnOrientationChange.Invoke();
    }
}
