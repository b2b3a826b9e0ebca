/*
 * Plays looping face animations on the face track and remembers which emotion is showing.
 * UpdateEmotions does the switching, and End goes through it to return to Empty. Init fills the
 * lists and resets the remembered emotion, so it has to precede the first switch.
 */
#include "creatures/animation/EmotionController.h"

#include "engine/core/Random.h"

void EmotionController::Init() {
    BaseAnimationController::Init();
    const int face = static_cast<int>(AnimationTrack::TrackFace);
    AddRefs(faceNeutrals, faceNeutralRefs, face);
    AddRefs(facePositives, facePositiveRefs, face);
    AddRefs(faceNegatives, faceNegativeRefs, face);
    AddRefs(faceEmpties, faceEmptyRefs, face);
    currentEmotion = Emotion::Empty;
}

void EmotionController::UpdateEmotions(Emotion emotion) {
    // FluffinAnimatorController passes its emotion here on each update; without this check the
    // face loop would restart every frame.
    if (emotion == currentEmotion) return;
    WeightedAnimList* list = nullptr;
    switch (emotion) {
        case Emotion::Neutral: list = &faceNeutrals; break;
        case Emotion::Positive: list = &facePositives; break;
        case Emotion::Negative: list = &faceNegatives; break;
        case Emotion::Empty: list = &faceEmpties; break;
    }
    if (list && controller) controller->SetAnimation(list->Anim(-1), true);
    currentEmotion = emotion;
}

void EmotionController::End(bool, std::function<void()> callback) {
    UpdateEmotions(Emotion::Empty);
    if (callback) callback();
}

Emotion EmotionController::GetCurrentEmotion() {
    // Empty is excluded: the draw covers the first three values.
    return static_cast<Emotion>(engine::Random::Range(0, 3));
}
