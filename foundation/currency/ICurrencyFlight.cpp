/*
 * Sends a currency picture from the star bar through the registered flight service, or, when none
 * is registered, plays the same two callbacks on timed tweens, so that callers meet the same order
 * and timing either way.
 */
#include "foundation/currency/ICurrencyFlight.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/tween/TweenManager.h"

void FlyCurrencyFromBar(engine::GameObject* owner, std::shared_ptr<engine::Sprite> sprite, engine::Vec3 to,
                        engine::Vec3 starScale, std::function<void()> onComplete,
                        std::function<void()> onCompleteBeforeSpin, bool spin) {
    if (ICurrencyFlight* flight = engine::Service<ICurrencyFlight>::Get()) {
        flight->VisualItemMove(std::move(sprite), flight->CurrencyScreenPosition(), to, starScale, std::move(onComplete),
                               std::move(onCompleteBeforeSpin), spin);
        return;
    }
    engine::Ref<engine::GameObject> ownerRef(owner);
    auto wait = [ownerRef](float seconds, std::function<void()> then) {
        engine::Tweens().Value(0.0f, 1.0f, [](float) {},
                               {.duration = seconds, .target = ownerRef.get(), .onComplete = std::move(then)});
    };
    // The second wait starts when the first has ended, so it lasts just the difference: 0.8 s to
    // the landing, then 0.5 s more, 1.3 s in all.
    wait(ICurrencyFlight::kLandingTime, [wait, onComplete = std::move(onComplete),
                                         onCompleteBeforeSpin = std::move(onCompleteBeforeSpin)]() mutable {
        if (onCompleteBeforeSpin) onCompleteBeforeSpin();
        wait(ICurrencyFlight::kCompleteTime - ICurrencyFlight::kLandingTime, std::move(onComplete));
    });
}
