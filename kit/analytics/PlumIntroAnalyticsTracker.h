#pragma once
#include "engine/core/Behaviour.h"

/// Companion of the kit's intro scene: marks the very first run with the "Minute 0" ads report.
class PlumIntroAnalyticsTracker : public engine::Behaviour {
public:
    /// On the first run of the installation: "Ads Watched Over Time", "Minute 0", "0", 0.
    void Start() override;
};
