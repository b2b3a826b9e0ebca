/*
 * Settles a spin's result when it starts: the stop angle is drawn and corrected first, and Tick
 * only eases the arrow towards it, then reports the part found there.
 */
#include "minigames/jumper/SpinningWheel.h"

#include <cmath>

namespace JumperV3 {

const WheelPart* SpinningWheel::GetSelectedArrowPart() const {
    const float position = GetArrowPos();
    for (const WheelPart& part : wheelParts)
        if (part.minValue < position && position < part.maxValue) return &part;
    return nullptr;
}

// Adding degrees lowers the position. With a part starting at 0.5, a drawn 180 lies on its edge
// and becomes 205, position about 0.43.
float SpinningWheel::StopAngle(float drawnAngle) const {
    const float position = 1 - drawnAngle / 360;
    for (const WheelPart& part : wheelParts) {
        if (std::fabs(position - part.minValue) <= BOUNDARY_MARGIN) return drawnAngle + BOUNDARY_SKIP_DEGREES;
    }
    return drawnAngle;
}

void SpinningWheel::StartSpin(engine::IRandom& random, std::function<void(const WheelPart*)> onSpinEnd) {
    const float angle = StopAngle(random.Range(0.0f, 360.0f));
    SetArrowPos(0);
    target_ = angle + 3600;
    elapsed_ = 0;
    spinning_ = true;
    onSpinEnd_ = std::move(onSpinEnd);
}

void SpinningWheel::Tick(float deltaTime) {
    if (!spinning_) return;
    elapsed_ += deltaTime;
    const float t = std::min(1.0f, elapsed_ / SPIN_SECONDS);
    const float eased = 1 - std::pow(1 - t, 4.0f);
    const float start = 360;
    arrowRotation = start + (target_ - start) * eased;
    if (t < 1) return;
    spinning_ = false;
    // Whole turns do not move the arrow.
    arrowRotation = std::fmod(target_, 360.0f);
    // The callback is detached and the spin already marked finished, so it may start another spin.
    auto done = std::move(onSpinEnd_);
    onSpinEnd_ = nullptr;
    if (done) done(GetSelectedArrowPart());
}

}  // namespace JumperV3
