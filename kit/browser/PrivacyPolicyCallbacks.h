#pragma once
#include <functional>

#include "engine/animation/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"

namespace Plumora {

/// One part of the no-connection pop-up: a tap runs `action_callback`; the end of the part's
/// animation runs `anim_completed_callback`, once per play, whether the end is seen through the
/// animation's end event or because it stopped playing.
class PrivacyPolicyCallbacks : public engine::Behaviour, public engine::IPointerClickHandler {
public:
    std::function<void()> action_callback;
    std::function<void()> anim_completed_callback;
    engine::Ref<engine::Animation> anim;
    bool anim_prev_state = false;

    /// Plays the part's animation; false when it has none (or it cannot play).
    bool PlayAnimation();

    void Awake() override;
    void Update() override;
    void OnPointerClick(engine::PointerEventData& eventData) override;

private:
    void RunCompletion();
    bool completed_ = false;
};

}  // namespace Plumora
