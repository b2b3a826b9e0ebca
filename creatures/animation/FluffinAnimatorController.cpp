/*
 * Feeds the emotion, look target and walk speed set on this component to the three controllers on
 * every update. Awake finds the controllers and initialises two of them; a controller that is
 * absent is skipped.
 */
#include "creatures/animation/FluffinAnimatorController.h"

#include "creatures/animation/EmotionController.h"
#include "creatures/animation/EyeController.h"
#include "creatures/animation/WalkController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void FluffinAnimatorController::Awake() {
    // References that are already set are kept; just the empty ones are looked up on the same
    // object.
    if (!walkController) walkController = gameObject()->GetComponent<WalkController>();
    if (!emotionController) emotionController = gameObject()->GetComponent<EmotionController>();
    if (!eyeController) eyeController = gameObject()->GetComponent<EyeController>();
    if (emotionController) emotionController->Init();
    if (walkController) walkController->Init();
}

void FluffinAnimatorController::Update() {
    if (emotionController) emotionController->UpdateEmotions(emotion);
    if (eyeController && lookPosition) eyeController->LookAt(lookPosition->position());
    if (walkController) walkController->UpdateMovementAnimation(walkSpeed, walkSpeed);
}
