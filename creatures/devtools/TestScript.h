/*
 * Holds the scene references and the state that the mode methods share with the per-frame update.
 * The Set methods write `set`, and Update reads it to choose what to feed. References may stay
 * empty, as the code tests them before use.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "creatures/animation/AnimationTrack.h"
#include "creatures/animation/SkinController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class DialogController;
class DialogReferenceAsset;
class EmotionController;
class EyeController;
class JumpingController;
class LookController;
class SleepController;
class WalkController;

namespace engine {
class Image;
class SkeletonComponent;
class Slider;
class Transform;
}  // namespace engine

/// The developers' test scene driver ("TestScene", "TestSceneCopy"): drives one creature's
/// controllers by hand in four modes (looking, walking, jumping and sleeping, a dialog with a
/// partner), with the mode and emotion buttons coloured to show what is on.
class TestScript : public engine::Behaviour {
public:
    enum class CurrentActionSet { Looking = 0, Walking = 1, JumpingSleeping = 2, Dialog = 3 };
    /// Seconds a jump's sleep lasts.
    static constexpr long long SLEEP_SECONDS = 30;

    engine::Ref<SleepController> sleepController;
    engine::Ref<JumpingController> jumpingController;
    engine::Ref<EyeController> eyeController;
    engine::Ref<LookController> lookController;
    engine::Ref<WalkController> walkController;
    engine::Ref<EmotionController> emotionController;
    engine::Ref<DialogController> dialogController;
    engine::Ref<DialogController> dialogPartner;

    engine::Ref<engine::Transform> background;
    engine::Ref<engine::Slider> currentSpeed;
    engine::Ref<engine::Slider> targetSpeed;
    engine::Ref<engine::Transform> debugCircle;
    engine::Ref<engine::Image> walkButton, sleepButton, lookButton, dialogButton;
    std::vector<engine::Ref<engine::Image>> emotionButtons;
    std::shared_ptr<DialogReferenceAsset> dialogAsset;

    // How much the speed step grows per second while the current speed chases the target.
    float acceleration = 0.1f;
    // Speed difference below which the target counts as reached; it must be positive, or stepping
    // could swing around the target without settling.
    float threshold = 0.05f;
    // Step added to or taken from the current speed in a frame; it grows during a change and falls
    // to 0 when the target is reached.
    float changeAmount = 0;

    engine::Vec3 currentTarget;
    Emotion currentEmotion = Emotion::Neutral;
    CurrentActionSet set = CurrentActionSet::Looking;
    // Index of the next stage to play; it advances as a stage starts, not when it ends.
    int dialogItemIndex = 0;
    // Asks UpdateDialog to go back to stage 0; cleared there once done.
    bool startNewDialog = false;
    // The creature's side in the dialog, drawn anew by SetDialog; the partner gets the opposite
    // one.
    Direction talkDir = Direction::Right;
    // Built in Start from the skeleton on the dialog controller's object, hence optional.
    std::optional<SkinController<engine::SkeletonComponent>> skinController;

    void SetLook();
    void SetWalk();
    void SetSleep();
    void SetDialog();
    void SetEmotion(int index);
    void ReloadScene();
    void ActivateSkin(const std::string& name);
    void ActivateAttachment();
    void DeactivateAttachment();

    void Start() override;
    void Update() override;

private:
    void SetMode(CurrentActionSet mode, engine::Image* button);
    void EndPartnerDialog();
    // True while the creature sleeps or jumps; gaze, walking and dialog updates wait for it.
    bool Busy() const;
    bool FinishedTouchOffUI() const;
    void UpdateJumpingSleeping();
    void UpdateDialog();
    engine::Routine PickTargets();
};
