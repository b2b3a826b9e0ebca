/*
 * Update advances the chosen animation by one frame. The slide moves the separate hintHand object,
 * while dissapear scales this object itself; both remember their phase in a flag between frames.
 */
#include "screens/ScriptedAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace {

// Depth is ignored, so a hand on another z than its marker can still arrive.
float Distance2D(const engine::GameObject* a, const engine::GameObject* b) {
    engine::Vec3 p = a->transform()->position(), q = b->transform()->position();
    return engine::Vec2{p.x - q.x, p.y - q.y}.Magnitude();
}

}  // namespace

void ScriptedAnimation::Start() {
    scale = transform()->localScale().x;
    if (hintMidPos)
        if (auto* mid = hintMidPos->GetComponent<engine::RectTransform>()) startPos = mid->anchoredPosition();
}

void ScriptedAnimation::Update() {
    const float dt = engine::Time::deltaTime();
    switch (animation_type) {
        case AnimationType::slide_up:
            SlideUp();
            break;
        case AnimationType::dissapear:
            if (!dissapear_expanded) {
                scale += dt * dissapear_speed;
                if (scale >= kExpandedScale) dissapear_expanded = true;
            } else {
                // From scale 1 at speed 1, growing to 1.25 takes a quarter of a second and
                // shrinking back to 1 another quarter.
                scale -= dt * dissapear_speed;
                if (scale <= 1) animation_type = next_animation;
            }
            transform()->SetLocalScale({scale, scale, scale});
            break;
        case AnimationType::appear:
            scale += dt * appear_speed;
            if (scale >= 1) animation_type = next_animation;
            break;
        case AnimationType::none:
            break;
    }
}

void ScriptedAnimation::SlideUp() {
    engine::GameObject* hand = hintHand.get();
    if (!hand || !hintTopPos || !hintBottomPos) return;
    engine::Transform* handTransform = hand->transform();
    if (!beenHere) {
        // The arrival zone reaches 1 unit to either side, so a 2-unit step straight at the marker
        // cannot jump over it.
        if (Distance2D(hand, hintTopPos.get()) > kArrived) {
            handTransform->Translate(handTransform->TransformDirection({0, kStep, 0}));
            return;
        }
        // The hand jumps to the middle marker read in Start; the way down begins on the next
        // frame.
        if (auto* rect = hand->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(startPos);
        beenHere = true;
        return;
    }
    if (Distance2D(hand, hintBottomPos.get()) > kArrived) {
        handTransform->Translate(handTransform->TransformDirection({0, -kStep, 0}));
        return;
    }
    hand->SetActive(false);
    if (hintArrows) hintArrows->SetActive(false);
}
