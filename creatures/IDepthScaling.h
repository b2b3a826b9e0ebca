#pragma once

/// A component that scales its object by its depth (the house's depth scaler is one). An adult
/// shrinking into a door switches it off.
class IDepthScaling {
public:
    virtual ~IDepthScaling() = default;
    virtual void SetDepthScalingEnabled(bool enabled) = 0;
};
