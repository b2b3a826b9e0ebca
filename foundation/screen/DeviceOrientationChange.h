#pragma once
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/camera/Screen.h"

/// Watches how the device is held and where its display cutouts are, checking every half
/// second of real time, and tells listeners when either changes.
class DeviceOrientationChange : public engine::Behaviour {
public:
    /// The device turned to another upright or sideways orientation.
    engine::Event<> OnOrientationChange;
    /// The cutouts were seen for the first time, or the first cutout moved.
    engine::Event<> OnCutoutsPositionChange;
    /// Seconds of real time between checks.
    float CheckDelay = 0.5f;
    /// The device orientation seen last.
    engine::DeviceOrientation orientation = engine::DeviceOrientation::Unknown;
    /// The cutouts seen last, in screen pixels; none before the first check.
    std::optional<std::vector<engine::Rect>> cutouts;

    /// This watcher still runs its checks (each watcher has its own flag, so the end of an old
    /// scene's watcher does not stop the new scene's).
    bool isAlive() const { return isAlive_; }

    /// Starts watching; the first check runs at once.
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Watch();
    void Check();

    bool isAlive_ = false;
};
