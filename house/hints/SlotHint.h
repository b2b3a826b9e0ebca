#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class SkeletonComponent;
class SpriteRenderer;
class Transform;
}  // namespace engine
class Slot;

/// The small pooled marker an item shows over a free place while a creature is dragged: "drop
/// here". The house keeps the pool (HouseController::GetItemHint); a hint is never destroyed
/// during the scene, only hidden and handed out again.
class SlotHint : public engine::Behaviour {
public:
    /// The animator bool that runs the pulse.
    static constexpr const char* HINT_ACTIVE = "hintActive";
    /// The marker's picture in the house's art.
    static constexpr const char* ART = "house/slot_hint";
    /// One pulse, seconds: slow enough for a small child's eye.
    static constexpr float PULSE_PERIOD = 1.2f;
    /// How far the marker grows and shrinks around its size (share of it).
    static constexpr float PULSE_AMOUNT = 0.12f;

    /// The transform the hint is attached to (unset while it was never shown).
    engine::Ref<engine::Transform> item;
    /// The state machine holding "hintActive" (unset: the hint follows `active` alone).
    engine::Ref<engine::Animator> animator;
    bool active = false;
    /// The picture that pulses while the hint is on (unset: nothing is drawn).
    engine::Ref<engine::SpriteRenderer> picture;

    /// Attaches the hint to `targetTransform` (keeping its world position), then places it: at the
    /// item's origin without a slot; at the slot's bone on `skeleton` plus the slot's offset, with
    /// the local x and y divided by the item's local scale, when the slot names a bone and a
    /// skeleton is given; else at the slot's offset. Starts the pulse.
    void ShowHint(engine::Transform* targetTransform, const Slot* slot, const engine::SkeletonComponent* skeleton);
    /// Stops the pulse; the hint stays where it is until it is shown again.
    void HideHint();
    bool IsHintActive() const { return active; }

    /// A marker with the house's art and its animator, under `parent`, hidden.
    static SlotHint* Create(engine::Transform* parent);

    void Awake() override;
    /// Shows the picture and pulses it while "hintActive" holds.
    void Update() override;

private:
    bool Pulsing() const;
    float pulseTime_ = 0;
    engine::Vec3 pictureScale_ = engine::Vec3::one();
};
