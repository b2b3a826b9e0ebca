#pragma once
#include <functional>
#include <string>

/// What the hatching window asks of an egg it shows. The egg (a component) implements it; the
/// window keeps the egg's component to know when it is gone.
class IHatchingEgg {
public:
    virtual ~IHatchingEgg() = default;
    /// The key of the creature inside.
    virtual std::string GetAnimalKey() const = 0;
    /// The egg leaves its place in the house; `onComplete` when the animation has ended.
    virtual void PlayHatchingStartFadeOutAnim(std::function<void()> onComplete) = 0;
    /// The egg appears in the spotlight; `onComplete` when the animation has ended.
    virtual void PlayHatchingStartFadeInAnim(std::function<void()> onComplete) = 0;
    virtual void PlayIdleAnim() = 0;
    /// One tap on the egg in the window; the egg counts the cracks and calls the window's
    /// OnEggHatch on the tap that hatches it.
    virtual void AdvanceCrack() = 0;
};
