#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/curve/AnimationCurve.h"

namespace engine {
class SpriteRenderer;
struct Sprite;
}  // namespace engine
class DialogClick;

/// A speech or thought bubble over a creature: a bubble shape and an emoticon picture that grow
/// in and shrink out along a curve, and may pulsate.
class DialogBubble : public engine::Behaviour {
public:
    engine::Ref<engine::SpriteRenderer> image;
    engine::Ref<engine::SpriteRenderer> bubbleImage;
    /// Seconds of the grow or shrink.
    float timeToAnimate = 0.25f;
    engine::AnimationCurve curve = engine::AnimationCurve({{0, 0, 0, 4}, {0.7f, 1.1f, 0, 0}, {1, 1, 0, 0}});
    float emojiSize = 0.9f;
    engine::Ref<DialogClick> dialogClick;

    engine::Vec3 bubleStartScale = engine::Vec3::one();
    bool isPulsating = false;
    bool isShowing = false;
    /// 0 hidden, 1 fully shown.
    float timer = 0;
    int bubbleDescr = 0;

    void Awake() override;
    void Update() override;

    /// Shows `sprite` in bubble shape `bubbleIndex`, growing from the current scale.
    void Show(std::shared_ptr<engine::Sprite> sprite, int bubbleIndex);
    void Hide();
    void Pulsate(bool pulsate);
    void Pulsate() { Pulsate(!isPulsating); }
    /// Shows the first emoticon in bubble 0 (an authoring aid).
    void TestShow();
};
