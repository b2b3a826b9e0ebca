#pragma once

/// What the star bar asks of the house's hatching window, which stands above it: whether the
/// window is open (no fill particles then, and stars fly in front of it). The window answers once
/// it has woken; without it no window is open.
class IHatchingWindowState {
public:
    virtual ~IHatchingWindowState() = default;
    virtual bool IsHatchingWindowOpen() const = 0;
};
