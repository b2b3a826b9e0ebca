#pragma once

class IHatchingEgg;

/// The house's hatching window as an egg reaches it. The window answers while it is the house's;
/// without one an egg stays in the house.
class IHatchingWindow {
public:
    virtual ~IHatchingWindow() = default;
    virtual bool IsOpen() const = 0;
    virtual bool IsMoving() const = 0;
    /// Starts the egg's sequence; `instant`: straight into the spotlight (the first-play intro).
    virtual void OpenEgg(IHatchingEgg* egg, bool instant) = 0;
    /// The egg hatched on this tap.
    virtual void OnEggHatch() = 0;
};
