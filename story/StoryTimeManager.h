#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "foundation/common/StoryTimeEvents.h"
#include "foundation/currency/IStoryPrices.h"
#include "foundation/save/SaveDataContainer.h"
#include "screens/IStoryPriceWorld.h"
#include "screens/StoryTimeRequirement.h"
#include "story/PreloadableStoryTimeContainer.h"
#include "story/StoryTimeDataConverter.h"

class Animal;
class StoryTimeManagerData;
class StoryTimeRunner;
struct StoryTimeScriptableObject;
namespace engine {
class FlowMachine;
}

/// The story manager of the "House" scene (scene lifetime; absent elsewhere, where every story
/// flag counts as false). This side of it keeps the story progress: which stories are offered
/// (active), waiting for their requirements (inactive) or finished, the saved progress
/// "Story_Played", requirement evaluation with persistent waiting times, and the events rooms,
/// hints, items, doors, currencies and the tutorial follow.
class StoryTimeManager : public engine::Behaviour,
                         public IStoryTimeState,
                         public IStoryPrices,
                         public IStoryDrawingChoice {
public:
    using StoryCallback = std::function<void(const std::string&)>;
    /// (timer done, whole seconds left).
    using TimeOutCallback = std::function<void(bool, float)>;

    static constexpr const char* STORY_PLAYED_SAVED_DATA_STRING = "Story_Played";
    /// Saved progress per story number: not finished (no marker yet), finished, marker shown.
    static constexpr int kNotPlayed = 0, kFinished = 1, kShown = 2;

    /// The live manager, set by Initialize and cleared when it is destroyed.
    static inline engine::Ref<StoryTimeManager> Instance;

    /// The story events, raised here and declared low (StoryTimeEvents) for the folders below.
    static inline engine::Event<>& OnStoryTimeManagerLoad = StoryTimeEvents::OnStoryTimeManagerLoad;
    static inline engine::Event<std::string>& OnStoryTimeStarted = StoryTimeEvents::OnStoryTimeStarted;
    static inline engine::Event<std::string>& OnStoryTimeFinished = StoryTimeEvents::OnStoryTimeFinished;
    static inline engine::Event<std::string>& OnStoryTimeUnlocked = StoryTimeEvents::OnStoryTimeUnlocked;
    static inline engine::Event<std::string>& OnStoryTimeLocked = StoryTimeEvents::OnStoryTimeLocked;

    /// The story catalogue (set on the scene object).
    std::shared_ptr<StoryTimeManagerData> manager;
    /// Unlocked and not finished: these may show a marker and be opened.
    std::vector<std::string> ActiveStoryTimes;
    /// Live, not finished and not unlocked (or locked again).
    std::vector<std::string> InactiveStoryTimes;
    /// Every story ever completed (kept in the saved data).
    std::vector<std::string> FinishedStoryTimes;
    /// The saved progress by story number - 1.
    std::unique_ptr<SaveDataContainer<int>> dataContainer;
    /// The background loader of the stories' flow assets (made by Initialize).
    std::unique_ptr<PreloadableStoryTimeContainer> storyTimeTemplates;

    StoryTimeManagerData* Manager() const { return manager.get(); }

    bool IsStoryTimePlaying() const override { return isStoryTimePlaying_; }
    bool IsStoryTimeStarting() const override { return isStoryTimeStarting; }
    bool IsStoryTimeFinished(const std::string& key) const override;
    int FinishedStoryTimeCount() const override { return static_cast<int>(FinishedStoryTimes.size()); }
    /// In this house's catalogue, else the program's live one.
    std::optional<std::vector<StoryTimePriceRequirement>> StoryPrice(const std::string& storyKey) const override;

    /// From the moment a story starts until the house is restored at its end.
    bool isStoryTimePlaying() const { return isStoryTimePlaying_; }
    void SetIsStoryTimePlaying(bool playing) { isStoryTimePlaying_ = playing; }
    /// While the opening animation of a story marker runs.
    bool isStoryTimeStarting = false;
    /// Initialise only once the creature registry has loaded (scenes without one set it false).
    bool waitForAnimalManager = true;

    // Story keys and numbers.
    /// The number a key begins with (its first two characters, else its first): 0 for none.
    static int ParseStoryNumberFromKey(const std::string& key);
    /// The key in the catalogue's list whose number is `number` + 1 (a 0-based progress index),
    /// or "NULL".
    static std::string GetStoryFromNumber(int number);

    // Requirements.
    /// A creature requirement's value without its stage digit, and the stage digit.
    static std::string GetAnimalKey(const std::string& value);
    static int GetAnimalStage(const std::string& value);
    /// The pure evaluation; `timeOut` is the waiting time in seconds the last TimeOut asks for.
    StoryTimeState EvaluateAllRequirements(const std::vector<StoryTimeRequirement>& requirements,
                                           const std::string& stKey, int& timeOut) const;
    /// Evaluates and acts: Unlocked calls onUnlocked and gives true, Locked calls onLocked and gives
    /// false; TimeOut starts (or finds) the persistent timer named by the key, calls onTimeOut and
    /// gives whether it is done. Any callback may be empty.
    bool EvaluateStoryTime(const std::vector<StoryTimeRequirement>& requirements, const std::string& stKey,
                           const StoryCallback& onLocked = {}, const StoryCallback& onUnlocked = {},
                           const TimeOutCallback& onTimeOut = {});

    // Progress.
    /// The saved progress of the story is "finished".
    bool IsStoryTimeFinished(const std::string& key);
    /// The keys of every finished story number, in number order ("NULL" for a number no live story has).
    std::vector<std::string> GetFinishedStoryTimes();
    /// Splits the active stories, in order, into those whose marker was shown and the others.
    void GetShownAndNotShownStoryTimes(std::vector<std::string>& shown, std::vector<std::string>& notShown);
    /// Remembers that the story's marker has been shown.
    void StoryTimeGotShown(const std::string& stKey);

    // List moves (each raises its event).
    void SetStoryTimeAsActive(const std::string& stKey);
    void SetStoryTimeAsInactive(const std::string& stKey);
    void FinishStoryTime(const std::string& stKey);
    /// Saves the story as finished, then moves it to the finished list.
    void SetStoryTimeAsFinished(const std::string& stKey);

    /// Queues the story's flow asset in the preloader (a story already queued keeps its entry).
    void AddStoryTimeToPreloader(const std::string& stKey, LoadPriority priority);

    // Running a story (the runner on the same object does the work).
    /// The runner made by Initialize; nullptr before.
    StoryTimeRunner* Runner() const { return runner_.get(); }
    /// The opening of an active story: refused (false) while a story plays or opens, while an item
    /// is being opened, or without a unit of the reward currency. Otherwise touches go off, one
    /// unit is paid and recorded as lost until the story ends, a drawing is chosen when the price
    /// asks for one, and the story starts.
    bool OpenStory(const std::string& stKey);
    /// Whether OpenStory would go ahead now.
    bool CanOpenStory(const std::string& stKey) const;
    /// The opening used when a bought story should start (the marker's opening without its
    /// animation until the hint manager plays it).
    void StartStoryTimeAnimated(const std::string& stKey) { OpenStory(stKey); }
    /// Covers the screen and starts the story once its graph has loaded.
    void InitStoryTime(const std::string& stKey, std::shared_ptr<StoryTimeScriptableObject> story = nullptr,
                       bool isTest = false);
    void EndStoryTime(const std::vector<Animal*>& animals);
    /// The graph runner of the playing story, or nullptr.
    engine::FlowMachine* activeFlowMachine() const;
    /// The marker position of the story being played.
    engine::Vec3 GetCurrentStoryTimeHintPos() const;
    /// Remembers a crafted item chosen for the opened story's price (false when already chosen).
    bool AddDrawing(int id) override;
    void ClearDrawingsList() override;
    /// The story's crafted-item prices that ask for a drawing.
    int GetRequiredDrawingsAmount(const std::string& stKey) const;

    // Triggers: creatures, items and stories that change what is available.
    void AnimalUnlocked(const std::string& animalKey);
    void AnimalStateChanged(const std::string& animalKey, int stage);
    void ItemUnlocked(const std::string& itemTag);
    void UnlockStoryBecauseOfStory(const std::string& finishedSt);
    /// Ends every waiting time at once (the debug tab's command).
    void DebugRemoveTimers();

    /// Becomes the live manager: opens the saved progress, loads the lists, raises the load event
    /// and loads them again.
    void Initialize();
    /// Re-reads the saved progress into new active, inactive and finished lists.
    void LoadStoryTimes();

    /// A second manager destroys its object; the first initialises.
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    const std::vector<StoryTimeRequirement>* RequirementsOf(const std::string& key) const;
    int SavedProgress(const std::string& key);
    /// The waiting handler for `key`; `onActivated` runs when it activates the story.
    TimeOutCallback WaitingHandler(const std::string& key, bool honourNoWait, std::function<void()> onActivated = {});
    void RecordWait(const std::string& key, float seconds);
    engine::Routine WaitAndEvaluate(std::string key, float seconds);
    bool UnlockStoryBecauseOfAnimal(const std::string& animalKey, int stage, int& inactiveIndex);
    void ScanInactiveForAnimal(const std::string& animalKey, int stage);
    engine::Routine RecheckNewBaby(std::string animalKey);
    bool LockStoryBecauseOfAnimal(const std::string& animalKey, int stage, int activeIndex);
    bool UnlockStoryBecauseOfItem(const std::string& itemTag, int& inactiveIndex);
    bool IsLive() const { return Instance.get() == this; }
    /// One pickup worth 1 for every reward entry, around the story's reward point.
    void DropRewards(const std::string& stKey);

    bool isStoryTimePlaying_ = false;
    bool initialized_ = false;
    /// Kept while a deferred step of the save conversion waits for the currencies.
    std::unique_ptr<StoryTimeDataConverter> dataConverter_;
    engine::Ref<StoryTimeRunner> runner_;
    /// The pending re-evaluation of every story that has waited, in the order they first waited.
    std::vector<std::pair<std::string, engine::RoutineHandle>> lockedStWaitRoutines_;
    int finishedToken_ = 0;
    int animalManagerLoadToken_ = 0;
    int unlockAnimalToken_ = 0;
    int animalStateToken_ = 0;
    int bedLoadToken_ = 0;
    int spawnToken_ = 0;
    int itemUnlockToken_ = 0;
};
