#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "minigames/jumper/JumperGrid.h"

namespace JumperV3 {

/// A segment of the wheel: the booster it names and its band on the 0..1 scale around the wheel.
struct WheelPart {
    std::string sprite;
    Booster booster = Booster::JetPack;
    float minValue = 0;
    float maxValue = 0;
};

/// The booster wheel: spins its arrow ten turns plus a drawn angle in 3 s and names the segment
/// under it. The arrow never stops on or beside a segment boundary.
class SpinningWheel {
public:
    std::vector<WheelPart> wheelParts;
    /// The arrow's z rotation in degrees.
    float arrowRotation = 0;
    static constexpr float SPIN_SECONDS = 3;
    static constexpr float BOUNDARY_MARGIN = 0.04f;
    static constexpr float BOUNDARY_SKIP_DEGREES = 25;

    void SetArrowPos(float value) { arrowRotation = 360 * (1 - value); }
    float GetArrowPos() const { return GetArrowPos(arrowRotation); }
    static float GetArrowPos(float posZ) { return 1 - posZ / 360; }
    /// The first part with minValue < position < maxValue; none when the arrow is outside all.
    const WheelPart* GetSelectedArrowPart() const;
    /// The final angle (degrees, 0..360 plus the boundary skip) for a drawn angle.
    float StopAngle(float drawnAngle) const;
    /// Starts a spin with an angle from `random`; `onSpinEnd` gets the part under the arrow.
    void StartSpin(engine::IRandom& random, std::function<void(const WheelPart*)> onSpinEnd);
    /// Advances a running spin (ease-out quart to the stop angle plus ten turns).
    void Tick(float deltaTime);
    bool IsSpinning() const { return spinning_; }

private:
    bool spinning_ = false;
    float elapsed_ = 0;
    float target_ = 0;
    std::function<void(const WheelPart*)> onSpinEnd_;
};

}  // namespace JumperV3
