#pragma once
#include "engine/core/Math.h"

/// How far a finger on a tappable thing has travelled since it went down (screen pixels, summed
/// step by step), and the hand-off to the camera scroll once it has gone further than a tap may.
/// Every tappable thing of the house and its doors counts its taps with one of these.
class TapTravel {
public:
    /// The finger went down at `at`.
    void Start(engine::Vec3 at) {
        last_ = at;
        travelled_ = 0;
    }
    /// The finger is at `at` now. Past `limit`, when `handToScroll`, the finger nearest `at`
    /// scrolls the camera from here on (the thing gets no more steps of it).
    void Continue(engine::Vec3 at, float limit, bool handToScroll = true);
    /// The finger lifted before travelling `limit`: a tap.
    bool IsTap(float limit) const { return travelled_ < limit; }
    float travelled() const { return travelled_; }

private:
    engine::Vec3 last_;
    float travelled_ = 0;
};
