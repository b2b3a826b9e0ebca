/*
 * Animates a bubble by scaling its own transform from a curve, with `timer` as the position on it.
 * Show and Hide only set the direction and restart the timer; Update does the movement. Pulsating
 * is separate: a tween on the bubble image alone.
 */
#include "creatures/dialog/DialogBubble.h"

#include "creatures/dialog/EmoticonManagerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"

void DialogBubble::Awake() {
    if (bubbleImage) bubleStartScale = bubbleImage->transform()->localScale();
    transform()->SetLocalScale(engine::Vec3::zero());
    isShowing = false;
}

void DialogBubble::Update() {
    // The share of the animation done this frame: 0.05 s of 0.25 s is 0.2, so five frames. A
    // duration of zero or less finishes in one.
    const float step = timeToAnimate > 0 ? engine::Time::deltaTime() / timeToAnimate : 1;
    if (isShowing) {
        if (timer < 1) {
            timer += step;
            const float s = curve.Evaluate(timer);
            transform()->SetLocalScale({s, s, s});
        } else if (!isPulsating) {
            transform()->SetLocalScale(engine::Vec3::one());
        }
    } else if (timer > 0) {
        timer -= step;
        const float s = curve.Evaluate(timer);
        transform()->SetLocalScale({s, s, s});
    } else {
        transform()->SetLocalScale(engine::Vec3::zero());
    }
}

void DialogBubble::Show(std::shared_ptr<engine::Sprite> sprite, int bubbleIndex) {
    if (bubbleImage) bubbleImage->SetSprite(EmoticonManagerData::GetBubble(bubbleIndex));
    isShowing = true;
    if (image) {
        image->transform()->SetLocalScale({emojiSize, emojiSize, emojiSize});
        image->SetSprite(std::move(sprite));
    }
    // Starts from the present scale, so a bubble caught while shrinking does not jump back to
    // nothing, and one at full size does not grow again.
    timer = transform()->localScale().x;
}

void DialogBubble::Hide() {
    isShowing = false;
    timer = transform()->localScale().x;
}

void DialogBubble::Pulsate(bool pulsate) {
    engine::TweenManager& tweens = engine::TweenManager::Current();
    // The tween loops forever, so the old one is cancelled before another starts; the scale is
    // then reset, as it may have stopped mid-pulse.
    if (bubbleDescr) tweens.Cancel(bubbleDescr);
    bubbleDescr = 0;
    isPulsating = pulsate;
    if (!bubbleImage) return;
    bubbleImage->transform()->SetLocalScale(bubleStartScale);
    if (!pulsate) return;
    engine::TweenDef def;
    def.duration = 1;
    def.ease = engine::Ease::Linear;
    def.loops = engine::TweenDef::kInfiniteLoops;
    def.pingPong = true;
    bubbleDescr = tweens.Scale(bubbleImage->transform(), bubleStartScale * 1.1f, def).id();
}

void DialogBubble::TestShow() {
    EmoticonManagerData* data = EmoticonManagerData::Instance();
    if (!data || data->emoticonDict().empty()) return;
    Show(data->emoticonDict().front().Value.sprite, 0);
}
