#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

/// A box over a locked item or an egg, opened with one unit of the house's reward currency.
/// Offered (`isSelected`) boxes show their active state; active ones may be opened now.
class HatchableBox : public engine::Behaviour {
public:
    static constexpr float MAX_DRAG = 50.0f;

    bool isSelected = false;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::Transform> starPosition;
    engine::Vec3 starScaleOverride{2, 2, 1};
    bool lockRemoved = false;
    /// Raised by every SetBoxState with the new activity.
    engine::Event<bool> OnBoxStateChange;

    bool isActive() const { return isActive_; }
    void SetActive(bool active) { SetBoxState(active); }
    /// Records the activity and raises OnBoxStateChange.
    virtual void SetBoxState(bool active);
    engine::Transform* GetStarPosition() const;

    virtual void OpenHatching() {}
    virtual void OpenPurchasePopUp() {}

    void Awake() override;

private:
    bool isActive_ = false;
};
