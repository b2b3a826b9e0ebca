#pragma once
#include "creatures/IDepthScaling.h"
#include "engine/core/Behaviour.h"

/// Scales an object by its depth so that things further back look smaller.
class DepthScaler : public engine::Behaviour, public IDepthScaling {
public:
    float scaleMultiplier = 1;
    /// The scale at depth 0.
    float scaleParam = 1;
    /// Set up a hair behind the previous such object, so equal depths never fight over drawing order.
    bool incrementOffset = false;

    /// Shared by every instance; never reset while the program runs (tests reset it per run).
    static inline int offs = 0;

    /// scaleParam - z / 40.
    float ScaleAtZ(float z) const;
    void Scale();

    void SetDepthScalingEnabled(bool enabled) override { SetEnabled(enabled); }

    void Start() override;
    void Update() override { Scale(); }
};
