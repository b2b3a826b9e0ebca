#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "kit/analytics/FPSTracker.h"
#include "kit/KitServices.h"

namespace Plumora {

/// The kit start-up behaviour of the intro scene: the first copy initialises the kit's services in
/// their fixed order, drives their per-frame work for the whole run, forwards pause and quit, and
/// shows the child "AdOverlay" exactly while an ad is on screen. Kept across scenes; a later copy
/// destroys its whole object at once. Runs before every other kit behaviour in each frame.
class Plumora : public engine::Behaviour {
public:
    /// Name of the overlay child.
    static constexpr const char* AD_OVERLAY_NAME = "AdOverlay";
    /// Package version in the start-up log line.
    static constexpr const char* PACKAGE_VERSION = "2021-02-25";
    /// Lower than any other kit behaviour, so the saved data and the configuration step first.
    static constexpr int EXECUTION_ORDER = -1000;

    /// The live instance; empty until the first copy is created.
    static inline engine::Ref<Plumora> instance;
    /// The direct child named "AdOverlay" of the live instance; empty when it has none.
    static inline engine::Ref<engine::Transform> adOverlay;

    /// The run's frame-rate tracker, made in Init.
    std::unique_ptr<FPSTracker> fps_tracker;

    /// Shows or hides the overlay; nothing when it is missing or already in that state.
    static void SetOverlay(bool _active);
    /// The start-up sequence; runs once, from the first copy's creation.
    void Init();

    int ExecutionOrder() const override { return EXECUTION_ORDER; }
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    /// The services the start-up drives (the real ones unless replaced); nullptr restores them.
    static void SetServices(std::shared_ptr<KitServices> services);
    /// No instance, the real services (between tests).
    static void ResetForTests();

private:
    static void ConnectConfigurationSteps();
};

}  // namespace Plumora
