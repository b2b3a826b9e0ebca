#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"

namespace Plumora {

/// Shows the panel ad of the "start_panel" location while its screen is up: waits, frame by
/// frame, until a panel ad is ready, and hides it again when told or when it goes away.
class PanelAdController : public engine::Behaviour {
public:
    static constexpr std::int32_t STATE_DISABLED = 0;
    static constexpr std::int32_t STATE_WAITING = 1;
    static constexpr std::int32_t STATE_SHOWING = 2;

    /// Hide the panel with its animation.
    bool animationOnClose = false;
    /// Start waiting for a panel on the first frame.
    bool autoShow = true;
    /// Hide the panel when this component goes away.
    bool autoClose = true;
    std::int32_t state = STATE_DISABLED;
    /// The maker's ad SDK is switched to test mode in the debug console.
    bool printLogs = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// Shows the panel when one is ready, else waits for one.
    void Show();
    void Hide();
};

}  // namespace Plumora
