#pragma once
#include <functional>
#include <memory>

#include "engine/core/Math.h"

namespace engine {
struct Sprite;
}  // namespace engine

/// The house display's flying currency: a picture that leaves the star bar's reward slot and lands
/// on a point of the house (a box's lock, a story marker's lock). Boxes and story markers ask for
/// it through engine::Service<ICurrencyFlight>; without one they go on without the show.
class ICurrencyFlight {
public:
    /// Grow, fly, land: onCompleteBeforeSpin comes this long after the start.
    static constexpr float kLandingTime = 0.1f + 0.7f;
    /// The landing pop: onComplete comes this long after the start.
    static constexpr float kCompleteTime = kLandingTime + 0.5f;

    virtual ~ICurrencyFlight() = default;
    /// From a screen point to a world point. A flight cut short (the house gone) calls neither
    /// callback and releases both.
    virtual void VisualItemMove(std::shared_ptr<engine::Sprite> sprite, engine::Vec3 from, engine::Vec3 to,
                                engine::Vec3 starScale, std::function<void()> onComplete,
                                std::function<void()> onCompleteBeforeSpin, bool spin) = 0;
    /// The screen point flights start from: the reward slot of the star bar.
    virtual engine::Vec3 CurrencyScreenPosition() const = 0;
};

namespace engine {
class GameObject;
}  // namespace engine

/// Flies a unit of currency from the star bar to `to` through the house display. Without one the
/// callbacks still come at the flight's times, so what waits for them plays the same; they are
/// dropped should `owner` go first.
void FlyCurrencyFromBar(engine::GameObject* owner, std::shared_ptr<engine::Sprite> sprite, engine::Vec3 to,
                        engine::Vec3 starScale, std::function<void()> onComplete,
                        std::function<void()> onCompleteBeforeSpin, bool spin);
