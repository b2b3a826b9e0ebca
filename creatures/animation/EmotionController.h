#pragma once
#include <functional>
#include <vector>

#include "creatures/animation/AnimationTrack.h"
#include "creatures/animation/BaseAnimationController.h"

/// Shows one of four faces on the face track.
class EmotionController : public BaseAnimationController, public IEndable {
public:
    std::vector<WeightedAsset> faceNeutralRefs, facePositiveRefs, faceNegativeRefs, faceEmptyRefs;
    WeightedAnimList faceNeutrals, facePositives, faceNegatives, faceEmpties;
    Emotion currentEmotion = Emotion::Empty;

    /// Builds the lists; the face counts as Empty.
    void Init() override;
    /// A random face of the emotion, looping on the face track; nothing when it is the current one.
    void UpdateEmotions(Emotion emotion);
    /// Back to the Empty face, then the callback.
    void End(bool instant, std::function<void()> callback) override;
    /// A random emotion among Neutral, Positive and Negative.
    Emotion GetCurrentEmotion();
};
