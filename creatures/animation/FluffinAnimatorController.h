#pragma once
#include "creatures/animation/AnimationTrack.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

class WalkController;
class EmotionController;
class EyeController;

/// Drives walk, face and eyes from set values, for a creature figure that no AI moves.
class FluffinAnimatorController : public engine::Behaviour {
public:
    engine::Ref<WalkController> walkController;
    engine::Ref<EmotionController> emotionController;
    engine::Ref<EyeController> eyeController;
    engine::Ref<engine::Transform> lookPosition;
    Emotion emotion = Emotion::Empty;
    float walkSpeed = 0;

    void Awake() override;
    void Update() override;
};
