#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

/// A hint hand that slides along a guide (up to the top, then from the middle down to the
/// bottom, where it and its arrows hide), or pops up and shrinks away. Movement is per frame.
class ScriptedAnimation : public engine::Behaviour {
public:
    enum class AnimationType { none = 0, slide_up = 1, dissapear = 2, appear = 3 };

    /// World units the hand moves each frame, and how close counts as arrived.
    static constexpr float kStep = 2.0f;
    static constexpr float kArrived = 1.0f;
    static constexpr float kExpandedScale = 1.25f;

    AnimationType animation_type = AnimationType::none;
    AnimationType next_animation = AnimationType::none;
    float scale = 1;
    float position = 0;
    engine::Ref<engine::GameObject> hintHand, hintArrows, hintTopPos, hintMidPos, hintBottomPos;
    engine::Vec2 topPosition, bottomPosition;
    float fadeTime = 1;
    engine::Vec2 startPos;
    bool beenHere = false;
    bool dissapear_expanded = false;
    float dissapear_speed = 1;
    float appear_speed = 1;

    void SetAnimation(AnimationType anim, AnimationType next_anim) {
        animation_type = anim;
        next_animation = next_anim;
    }

    void Start() override;
    void Update() override;

private:
    void SlideUp();
};
