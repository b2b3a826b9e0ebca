#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/flowgraph/FlowGraphAsset.h"
#include "screens/StoryTimeScriptableObject.h"
#include "story/units/base/StoryTimeServices.h"

class Animal;
class EmptyAction;
class StoryTimeInstructionShower;
class StoryTimeManager;
namespace engine {
class FlowMachine;
class GameObject;
class Transform;
}  // namespace engine

/// Runs an opened story in the house: covers the screen, waits for the story's graph, binds its
/// variables, hides the house's interface, starts the graph and serves its units, and at the end
/// restores the house and hands the story to the manager as finished. Lives on the story
/// manager's object; the units reach it as their StoryTimeServices.
///
/// Nothing is paid twice: the opening's stake is recorded as lost currency and is given back once
/// (and the record cleared) when a start fails or a graph breaks; a second end is ignored.
class StoryTimeRunner : public engine::Behaviour, public StoryTimeServices {
public:
    /// Seconds a creature may take to get ready before the story goes on without it.
    static constexpr float kSetupTimeLimit = 5.0f;
    /// Alpha the letterbox bars gain or lose per frame.
    static constexpr float kLetterboxStep = 0.03f;

    /// Parent of the scene objects "ST_" + name that graph variables bind to (set on the scene).
    engine::Ref<engine::Transform> storyTimeObjectHolder;
    /// The do-nothing action creatures hold during a story (none until the AI provides one).
    EmptyAction* emptyAction = nullptr;
    /// Builds the instruction panel; the default one when unset.
    std::function<StoryTimeInstructionShower*()> instructionsTemplate;

    // The running story.
    const std::string& currentStoryTimePlayingName() const { return currentName_; }
    const std::shared_ptr<StoryTimeScriptableObject>& currentStoryTimePlaying() const { return currentStory_; }
    engine::GameObject* currentStoryTimeObject() const { return currentObject_.get(); }
    engine::FlowMachine* activeFlowMachine() const { return activeFlowMachine_.get(); }
    /// The crafted items chosen for the story's crafted-item prices, in price order.
    const std::vector<int>& drawingIds() const { return drawingIds_; }
    std::vector<int> ChosenDrawings() const override { return drawingIds_; }

    /// Covers the screen and starts the story once its graph has loaded (nothing while one plays).
    void InitStoryTime(const std::string& stKey, std::shared_ptr<StoryTimeScriptableObject> story, bool isTest);
    /// Instantiates the loaded graph, binds it and starts it; a failure undoes what it made.
    void StartStoryTime(std::shared_ptr<engine::FlowGraphAsset> flow, const std::string& storyKey,
                        std::shared_ptr<StoryTimeScriptableObject> story, bool isTest);
    /// The pause window's skip: the graph's "SkipStoryTime" event, or the end itself when the graph
    /// does not listen for it.
    void SkipStoryTime();
    /// Fades the letterbox bars in or out (one step a frame), then calls `onComplete`.
    void EnableLetterBox(bool state, Callback onComplete = {});

    bool AddDrawing(int id);
    void ClearDrawingsList() { drawingIds_.clear(); }

    // StoryTimeServices.
    void DelayedInvoke(float time, Callback onActionComplete) override;
    void SetupAnimals(const std::vector<Animal*>& animals, Callback onComplete) override;
    void EndStoryTime(const std::vector<Animal*>& animals) override;
    void ShowInstructions(float time, std::shared_ptr<engine::Sprite> image, Callback callback) override;
    void ShowTV(bool active) override;

    void OnDestroy() override;

private:
    StoryTimeManager* Manager() const;
    void SetPlaying(bool playing);
    /// After a start that did not happen: cover off, touches on, marker back, stake refunded.
    void RecoverFromFailedStart(const std::string& stKey);
    /// A unit of the running graph failed: the story ends unfinished and the stake comes back.
    void FailStoryTime(const std::string& reason);
    /// Every step of the end that puts the house back, without the progress, rewards and prices.
    void RestoreHouse(const std::vector<Animal*>& animals);
    void PrepareHouse();
    static void RefundStake();
    engine::Routine LetterboxRoutine(bool state, Callback onComplete);
    engine::Routine DelayRoutine(float time, Callback onActionComplete);

    std::string currentName_;
    std::shared_ptr<StoryTimeScriptableObject> currentStory_;
    engine::Ref<engine::GameObject> currentObject_;
    engine::Ref<engine::FlowMachine> activeFlowMachine_;
    /// Every panel still showing: a new one never cuts short the one a unit still waits on.
    std::vector<engine::Ref<StoryTimeInstructionShower>> instructionShowers_;
    std::vector<int> drawingIds_;
    /// The creatures the story readied, ended by a skip the graph does not handle.
    std::vector<engine::Ref<Animal>> storyAnimals_;
    engine::RoutineHandle letterboxRoutine_ = 0;
    int loadToken_ = 0;
    /// Counts runs, so a late callback of an earlier run is told apart.
    int run_ = 0;
};
