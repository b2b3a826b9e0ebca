#include "kit/browser/PrivacyPolicyCallbacks.h"

#include "engine/core/GameObject.h"

namespace Plumora {

void PrivacyPolicyCallbacks::Awake() {
    anim = GetComponent<engine::Animation>();
    if (engine::Animation* animation = anim.get())
        animation->ended.Add(this, [this](const std::string&) { RunCompletion(); });
}

bool PrivacyPolicyCallbacks::PlayAnimation() {
    engine::Animation* animation = anim.get();
    if (!animation) return false;
    completed_ = false;
    return animation->Play();
}

void PrivacyPolicyCallbacks::Update() {
    bool playing = anim && anim->isPlaying();
    if (playing) completed_ = false;
    if (anim_prev_state && !playing) RunCompletion();
    anim_prev_state = playing;
}

void PrivacyPolicyCallbacks::OnPointerClick(engine::PointerEventData&) {
    if (action_callback) action_callback();
}

void PrivacyPolicyCallbacks::RunCompletion() {
    // The end event and the stop seen in the next frame both mean the same end: act on the first.
    if (completed_) return;
    completed_ = true;
    if (anim_completed_callback) anim_completed_callback();
}

}  // namespace Plumora
