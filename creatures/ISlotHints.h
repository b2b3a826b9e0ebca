#pragma once

namespace engine {
class SkeletonComponent;
class Transform;
}  // namespace engine
class Slot;

/// The house's pool of "drop here" markers, as creatures and items reach it. The house answers
/// while it lives; tests put a fake in its place. Without one no marker shows.
class ISlotHints {
public:
    virtual ~ISlotHints() = default;
    /// A free marker of the pool attached to `at`: at the slot's place (on `skeleton`'s bone when
    /// the slot names one), at `at`'s origin without a slot.
    virtual void ShowHint(engine::Transform* at, const Slot* slot, const engine::SkeletonComponent* skeleton) = 0;
    /// Every marker attached to `at` hides.
    virtual void HideHints(engine::Transform* at) = 0;
};
