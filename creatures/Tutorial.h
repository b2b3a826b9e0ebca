#pragma once

namespace engine {
class Transform;
}

/// The tutorial as creatures and items reach it: the stage it has reached and the pointing hints
/// they start or end. The tutorial manager answers while it lives.
class ITutorial {
public:
    /// Stage values the creatures and items read.
    static constexpr int HATCH_FIRST_EGG = 1;
    static constexpr int FEED_FIRST_BABY = 4;
    static constexpr int FIRST_STORY_COMPLETED = 5;
    static constexpr int PLAY_FIRST_MINIGAME = 6;

    virtual ~ITutorial() = default;
    virtual int CompletedStage() const = 0;
    /// A lower stage than the current one is ignored.
    virtual void SetCompletedStage(int stage) = 0;
    virtual void ShowGrowAnimalHint(engine::Transform* animal) = 0;
    /// Points from the baby-food machine (or the baby food on the floor) to the hungry creature.
    virtual void ShowFeedBabyHint(engine::Transform* baby) = 0;
    /// The same, 5 s from now.
    virtual void ShowFeedBabyHintTutorial(engine::Transform* baby) = 0;
    virtual void ShowFirstEggHatchHint(engine::Transform* egg) = 0;
    virtual void HideFirstEggHatchHint() = 0;
    virtual void HideGrowAnimalHint() = 0;
    virtual void HideFeedBabyHint() = 0;
    virtual void HideClickItemHatchHint() = 0;
    /// Points at a box that can be opened now.
    virtual void ShowClickItemHatchHint(engine::Transform* itemBox) = 0;
};

/// The tutorial stage, also without a live tutorial: then it is the saved int "Completed_Tutorial".
namespace tutorialstage {
inline constexpr const char* SAVED_KEY = "Completed_Tutorial";
/// The reached stage (0 when there is none yet).
int Current();
/// Raises the stage to `stage` (never lowers it).
void Complete(int stage);
}  // namespace tutorialstage
