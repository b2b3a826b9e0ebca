#pragma once
#include <string>

#include "creatures/Tutorial.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "items/registry/IItemClickHint.h"
#include "screens/IActionHintService.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

/// The house's one-way tutorial stage counter and its pointing hints. The stage is saved and only
/// ever raised; the parts of the game that see a first time (first hatch, first pickup collected,
/// first baby fed, first story, first minigame) raise it, and creatures, boxes, machines and doors
/// read it. Hints go through the house's action-hint service, one kind per handle. While it is the
/// tutorial, creatures and items reach it as their `ITutorial`.
class TutorialManager : public engine::Behaviour, public ITutorial {
public:
    /// The saved value; 3 is never reached (readers treat it like its neighbours).
    enum class TutorialStageProgress {
        None = 0,
        HatchFirstEgg = 1,
        CollectableRewardCompleted = 2,
        HatchFirstItem = 3,
        FeedFirstBaby = 4,
        FirstStoryCompleted = 5,
        PlayFirstMinigame = 6,
    };

    static constexpr const char* completedTutorialString = "Completed_Tutorial";

    /// Hint priorities (a smaller number wins) and the fixed waits before the hints show.
    static constexpr int kCollectablePriority = 2, kMinigamePriority = 3, kEggPriority = 4, kGrowPriority = 5,
                         kFeedBabyPriority = 7, kItemBoxPriority = 8, kClickStoryPriority = 8, kStoryPriority = 9;
    static constexpr float kHintWait = 5.0f;

    static inline engine::Ref<TutorialManager> Instance;
    /// Raised on every raise of the stage, also when the same stage is raised again.
    static inline engine::Event<TutorialStageProgress> OnTutorialProgress{true};
    /// Seconds before a currency pickup's hint, and before the minigame door's and the tutorial
    /// story's hints.
    static inline float currencyHintTimeOut = 5.0f;
    static inline float storyHintTimeOut = 5.0f;
    /// A story by its story key.
    struct StoryKey {
        std::string name;
    };
    /// The tutorial's first story (set on the scene object).
    StoryKey firstStorySTKey;

    /// Hint handles: empty when no hint or the service removed it.
    engine::Ref<engine::Component> collectablesActionHint, storyActionHint, minigameActionHint,
        hatchFirstEggActionHint, growAnimalActionHint, clickStoryActionHint, feedBabyKidActionHint,
        hatchItemActionHint;

    TutorialStageProgress tutorialStage() const { return tutorialStage_; }
    /// A lower stage than the current one is ignored; otherwise (the same one too) it is set,
    /// saved and OnTutorialProgress is raised.
    void SetCompletedTutorialStage(TutorialStageProgress completedStage);
    /// Whether `stKey` names the tutorial's first story.
    bool TutorialStoryTime(const std::string& stKey) const;

    // Hints: each does nothing while its handle holds a live hint; a refused hint leaves the handle
    // empty, so the next call asks again.
    void ShowCollectableHint(engine::Transform* collectable);
    void ShowMinigameHint(engine::Transform* door);
    void ShowFirstEggHatchHint(engine::Transform* egg) override;
    void ShowGrowAnimalHint(engine::Transform* animal) override;
    /// After 5 s, and at once on the next frame.
    void ShowFeedBabyHintTutorial(engine::Transform* baby, engine::Transform* babyMilkBottleMachine);
    void ShowFeedBabyHint(engine::Transform* baby, engine::Transform* babyMilkBottleMachine);
    void ShowFeedBabyHint(engine::Transform* baby) override { ShowFeedBabyHint(baby, nullptr); }
    void ShowFeedBabyHintTutorial(engine::Transform* baby) override { ShowFeedBabyHintTutorial(baby, nullptr); }
    void ShowClickItemHatchHint(engine::Transform* itemBox) override;
    void ShowClickStoryHint(engine::Transform* storyMarker);
    void ShowStoryHint(engine::Transform* tutorialStoryMarker);

    void HideCollectableHint() { Hide(collectablesActionHint); }
    void HideMinigameHint() { Hide(minigameActionHint); }
    void HideFirstEggHatchHint() override { Hide(hatchFirstEggActionHint); }
    void HideGrowAnimalHint() override { Hide(growAnimalActionHint); }
    void HideFeedBabyHint() override { Hide(feedBabyKidActionHint); }
    void HideClickItemHatchHint() override;

    // The stage as creatures and items read and raise it.
    int CompletedStage() const override { return static_cast<int>(tutorialStage_); }
    void SetCompletedStage(int stage) override { SetCompletedTutorialStage(static_cast<TutorialStageProgress>(stage)); }
    void HideClickStoryHint() { Hide(clickStoryActionHint); }
    void HideStoryHint() { Hide(storyActionHint); }

    void Awake() override;
    void OnDestroy() override;

private:
    bool IsLive() const { return Instance.get() == this; }
    static bool Holds(const engine::Ref<engine::Component>& handle) { return static_cast<bool>(handle); }
    void Show(engine::Ref<engine::Component>& handle, engine::Transform* from, engine::Vec3 fromOffset,
              engine::Transform* to, engine::Vec3 toOffset, ActionHintMoveType moveType, float initialWait,
              int priority);
    static void Hide(engine::Ref<engine::Component>& handle);
    void FeedBabyHint(const engine::Ref<engine::Transform>& baby, const engine::Ref<engine::Transform>& machine);
    void OnStoryTimeFinished(const std::string& key);

    TutorialStageProgress tutorialStage_ = TutorialStageProgress::None;
    int storyFinishedToken_ = 0;
    int hintHideToken_ = 0;
};
