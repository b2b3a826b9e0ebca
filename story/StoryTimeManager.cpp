/*
 * Decides which stories are on offer, and opens, finishes and rewards them. Initialize converts
 * the save, registers the services and fills the active, inactive and finished lists by evaluating
 * requirements; after that, creature, item and finished-story events re-evaluate the stories they
 * concern. List moves go through SetStoryTimeAsActive, SetStoryTimeAsInactive and FinishStoryTime,
 * which announce them, and a finish feeds back into UnlockStoryBecauseOfStory. Stories that wait
 * on time get a timer and a routine that looks again later. Playing a story is handed to the
 * StoryTimeRunner component.
 */
#include "story/StoryTimeManager.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/core/WholeNumber.h"
#include "engine/format/DateTime.h"
#include "foundation/common/TraceLogging.h"
#include "foundation/save/SavedData.h"
#include "foundation/timer/Timer.h"
#include "foundation/timer/TimerManager.h"
#include "platform/Log.h"
#include "creatures/IHouseForCreatures.h"
#include "creatures/registry/AnimalManager.h"
#include "engine/core/Random.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/touch/TouchControls.h"
#include "items/nursery/NurseryBed.h"
#include "items/registry/ItemManager.h"
#include "story/IStoryHouse.h"
#include "story/IStoryRunWorld.h"
#include "story/StoryPriceSettlement.h"
#include "story/IStoryRequirementWorld.h"
#include "story/StoryTimeManagerData.h"
#include "story/StoryTimeRunner.h"
#include "story/units/base/StoryFloor.h"

namespace {

constexpr int kBabyStage = 2, kKidStage = 3, kAdultStage = 4;
// Stands for whichever creature in a requirement value: "2any" asks for some creature at stage 2.
constexpr const char* kAny = "any";
// A saved 1 under this key skips waiting times, but only where WaitingHandler was told to honour
// it, which is when a finished story unlocks another.
constexpr const char* kNoWaitKey = "NO_WAIT";

bool Contains(const std::vector<std::string>& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

void Erase(std::vector<std::string>& list, const std::string& key) {
    list.erase(std::remove(list.begin(), list.end(), key), list.end());
}

std::string StageName(int stage) {
    switch (stage) {
        case 1: return "Egg";
        case 2: return "Baby";
        case 3: return "Kid";
        case 4: return "Adult";
        default: return std::to_string(stage);
    }
}

}  // namespace

// ---- Start-up -------------------------------------------------------------------------------

void StoryTimeManager::Start() {
    // A second manager removes itself before Initialize, so it never replaces the live one's
    // services or subscribes to events.
    if (Instance && !IsLive()) {
        engine::Destroy(gameObject());
        return;
    }
    // Requirements read creature stages: wait for the creature registry when it is not up yet.
    if (AnimalManager::Instance || !waitForAnimalManager)
        Initialize();
    else
        animalManagerLoadToken_ = AnimalManager::OnAnimalManagerLoad.Add(this, [this] { Initialize(); });
}

void StoryTimeManager::Initialize() {
    // Guards against a second run, which would subscribe all the handlers twice.
    if (initialized_) return;
    initialized_ = true;
    if (animalManagerLoadToken_) AnimalManager::OnAnimalManagerLoad.Remove(animalManagerLoadToken_);
    animalManagerLoadToken_ = 0;
    Instance = this;
    engine::Service<IStoryTimeState>::Set(this);
    engine::Service<IStoryPrices>::Set(this);
    engine::Service<IStoryDrawingChoice>::Set(this);
    // A house built without a catalogue of its own uses the program's live one.
    if (!manager && StoryTimeManagerData::Instance())
        manager = std::static_pointer_cast<StoryTimeManagerData>(StoryTimeManagerData::Instance()->shared_from_this());
    dataContainer = std::make_unique<SaveDataContainer<int>>(STORY_PLAYED_SAVED_DATA_STRING, kNotPlayed, '|', true, true);
    dataConverter_ = std::make_unique<StoryTimeDataConverter>(*this);
    // Must run before LoadStoryTimes, which reads progress by story number; unconverted indexes
    // would mark the wrong stories finished.
    dataConverter_->ConvertSavedData(*dataContainer);
    storyTimeTemplates = std::make_unique<PreloadableStoryTimeContainer>();
    runner_ = GetComponent<StoryTimeRunner>();
    // The runner has to exist before the first load, which clears the list of drawings through it.
    if (!runner_) runner_ = gameObject()->AddComponent<StoryTimeRunner>();
    engine::Service<StoryTimeServices>::Set(runner_.get());
    LoadStoryTimes();
    unlockAnimalToken_ = AnimalManager::OnUnlockAnimal.Add(this, [this](const std::string& key) { AnimalUnlocked(key); });
    animalStateToken_ = AnimalManager::OnAnimalStateChanged.Add(
        this, [this](const std::string& key, AnimalManager::AnimalStage stage) {
            AnimalStateChanged(key, static_cast<int>(stage));
        });
    // A creature put back into the nursery bed at the house's start counts as a stage change.
    bedLoadToken_ = NurseryBed::OnAnimalLoaded.Add(this, [this](const std::string& key, AnimalManager::AnimalStage stage) {
        AnimalStateChanged(key, static_cast<int>(stage));
    });
    // So does a grown creature the house puts back at its start: the stories were read before it
    // stood there (a returning player's adult would otherwise never be offered its story).
    spawnToken_ = HouseEvents::OnSpawnAnimal.Add(this, [this](const std::string& key, AnimalManager::AnimalStage stage) {
        if (stage == AnimalManager::AnimalStage::Kid || stage == AnimalManager::AnimalStage::Adult)
            AnimalStateChanged(key, static_cast<int>(stage));
    });
    itemUnlockToken_ = ItemManager::OnUnlockItem.Add(this, [this](const std::string& tag) { ItemUnlocked(tag); });
    // This closes the loop between stories: FinishStoryTime raises the event, and the handler
    // checks the inactive stories that require the finished one.
    finishedToken_ = OnStoryTimeFinished.Add(this, [this](std::string key) { UnlockStoryBecauseOfStory(key); });
    OnStoryTimeManagerLoad.Invoke();
    // Loaded a second time because subscribers to the load event may have changed what
    // requirements read. The lists are rebuilt from empty, and active stories are announced again.
    LoadStoryTimes();
}

void StoryTimeManager::OnDestroy() {
    // Covers a manager destroyed while still waiting for the creature registry; Initialize sets
    // this token back to 0.
    if (animalManagerLoadToken_) AnimalManager::OnAnimalManagerLoad.Remove(animalManagerLoadToken_);
    // A manager that is not live stops here, so the live one's Instance and services stay in
    // place.
    if (!IsLive()) return;
    AnimalManager::OnUnlockAnimal.Remove(unlockAnimalToken_);
    AnimalManager::OnAnimalStateChanged.Remove(animalStateToken_);
    NurseryBed::OnAnimalLoaded.Remove(bedLoadToken_);
    HouseEvents::OnSpawnAnimal.Remove(spawnToken_);
    ItemManager::OnUnlockItem.Remove(itemUnlockToken_);
    OnStoryTimeFinished.Remove(finishedToken_);
    Instance.reset();
    engine::Service<IStoryTimeState>::Clear(this);
    engine::Service<IStoryPrices>::Clear(this);
    engine::Service<IStoryDrawingChoice>::Clear(this);
}

// Chosen for a const manager, this overload looks in the finished list, while the other reads the
// saved progress. They can differ inside SetStoryTimeAsFinished, which saves first and moves the
// story between lists last.
bool StoryTimeManager::IsStoryTimeFinished(const std::string& key) const {
    return std::find(FinishedStoryTimes.begin(), FinishedStoryTimes.end(), key) != FinishedStoryTimes.end();
}

void StoryTimeManager::LoadStoryTimes() {
    ClearDrawingsList();
    ActiveStoryTimes = {};
    InactiveStoryTimes = {};
    // Filled before the loop, because story requirements are tested against this list.
    FinishedStoryTimes = GetFinishedStoryTimes();
    if (!manager) {
        platform::Log::Error("StoryTimeManager: there is no story catalogue; no story is offered");
        return;
    }
    const std::vector<std::string> keys = manager->Keys();
    // The first and last catalogue keys are left out: of 5 keys, indexes 1 to 3 are read. Writing
    // i + 1 on the left avoids the wrap-around that size() - 1 would have on an empty list.
    for (std::size_t i = 1; i + 1 < keys.size(); ++i) {
        const std::string& key = keys[i];
        if (SavedProgress(key) == kFinished) continue;
        const std::vector<StoryTimeRequirement>* requirements = RequirementsOf(key);
        if (!requirements) continue;
        // For a wait still running the handler only schedules another look, so after a load such a
        // story is in none of the three lists until its time is up.
        EvaluateStoryTime(
            *requirements, key, [this](const std::string& k) { SetStoryTimeAsInactive(k); },
            [this](const std::string& k) { SetStoryTimeAsActive(k); }, WaitingHandler(key, false));
    }
}

// ---- Keys and numbers -----------------------------------------------------------------------

int StoryTimeManager::ParseStoryNumberFromKey(const std::string& key) {
    // Two digits are tried before one, so a key starting with "31" gives 31, while one with a
    // single leading digit falls through to the next test. Keys without a leading number, such as
    // "START", give 0.
    if (key.size() >= 2)
        if (auto two = engine::ParseWholeNumber(std::string_view(key).substr(0, 2))) return *two;
    if (!key.empty() && key[0] >= '0' && key[0] <= '9') return key[0] - '0';
    return 0;
}

std::string StoryTimeManager::GetStoryFromNumber(int number) {
    StoryTimeManagerData* catalogue = StoryTimeManagerData::Instance();
    if (!catalogue) return "NULL";
    // The argument is a progress index, not a story number: 30 finds the key numbered 31. The
    // first match wins, and "NULL" is returned when there is none.
    for (const std::string& key : catalogue->Keys())
        if (ParseStoryNumberFromKey(key) == number + 1) return key;
    return "NULL";
}

// Drops the leading stage digit, so "2any" becomes "any"; an empty value is returned as it is,
// because there is no character to drop.
std::string StoryTimeManager::GetAnimalKey(const std::string& value) { return value.empty() ? value : value.substr(1); }

int StoryTimeManager::GetAnimalStage(const std::string& value) {
    // An empty value or one without a leading digit gives stage 0.
    return !value.empty() && value[0] >= '0' && value[0] <= '9' ? value[0] - '0' : 0;
}

const std::vector<StoryTimeRequirement>* StoryTimeManager::RequirementsOf(const std::string& key) const {
    if (!manager) return nullptr;
    auto story = manager->GetStoryTime(key);
    // The pointer reaches into the definition after the local shared pointer is released, so it is
    // good only while the catalogue keeps that story.
    return story ? &story->requirements : nullptr;
}

int StoryTimeManager::SavedProgress(const std::string& key) {
    int number = ParseStoryNumberFromKey(key);
    // A key without a number has no saved progress (and must not be read at index -1).
    if (number < 1 || !dataContainer) return kNotPlayed;
    return dataContainer->GetValue(number - 1);
}

// ---- Evaluation -----------------------------------------------------------------------------

StoryTimeState StoryTimeManager::EvaluateAllRequirements(const std::vector<StoryTimeRequirement>& requirements,
                                                         const std::string&, int& timeOut) const {
    timeOut = 0;
    IStoryRequirementWorld* world = engine::Service<IStoryRequirementWorld>::Get();
    // Two passes are needed: requirements naming a creature are settled first and noted in used,
    // and the "any" ones wait in left until it is known how many creatures are already claimed.
    std::vector<const StoryTimeRequirement*> left;
    std::vector<std::string> used;
    for (const StoryTimeRequirement& requirement : requirements) {
        switch (requirement.type) {
            case StoryTimeRequirementType::Animal:
                if (GetAnimalKey(requirement.value) == kAny) {
                    left.push_back(&requirement);
                    break;
                }
                // The stage must match exactly, so a creature that has grown past the required
                // stage locks the story as well.
                if (static_cast<int>(AnimalManager::GetAnimalStage(GetAnimalKey(requirement.value))) !=
                    GetAnimalStage(requirement.value))
                    return StoryTimeState::Locked;
                used.push_back(requirement.value);
                break;
            case StoryTimeRequirementType::StoryTime:
                // Tested against the list in memory, so a story must be in it before its finish
                // event is raised.
                if (!Contains(FinishedStoryTimes, requirement.value)) return StoryTimeState::Locked;
                break;
            case StoryTimeRequirementType::TimeOut:
                if (auto seconds = engine::ParseWholeNumber(requirement.value)) {
                    // Several waiting times do not add up; the last readable one counts, and 0
                    // means no wait.
                    timeOut = *seconds;
                } else {
                    // Authoring fault: waiting on an unreadable time would never end.
                    platform::Log::Error("StoryTimeManager: the waiting time \"" + requirement.value +
                                         "\" is not a whole number of seconds; it is not waited for");
                }
                break;
            case StoryTimeRequirementType::Item:
                // Without a world to ask, an item requirement counts as not met.
                if (!world || !world->IsItemActive(requirement.value)) return StoryTimeState::Locked;
                break;
            default:
                left.push_back(&requirement);
                break;
        }
    }
    for (const StoryTimeRequirement* requirement : left) {
        // Requirement types the switch does not handle also end up in left; they are passed over
        // here and do not hold a story back.
        if (requirement->type != StoryTimeRequirementType::Animal) continue;
        const int stage = GetAnimalStage(requirement->value);
        AnimalManager* animals = AnimalManager::Instance.get();
        // Babies are counted in the nursery bed and other stages in the creature registry. A
        // missing source counts as 0, which locks the story.
        const int available =
            stage == kBabyStage ? (world ? world->BabiesInNurseryBed() : 0)
                                : (animals ? animals->AnimalCountOfStage(static_cast<AnimalManager::AnimalStage>(stage)) : 0);
        const auto sameStage = std::count_if(used.begin(), used.end(),
                                             [stage](const std::string& value) { return GetAnimalStage(value) == stage; });
        // A creature cannot serve two requirements. With 2 kids and one of them named, the first
        // "3any" needs 1 + 1 = 2 and passes, and a second needs 2 + 1 = 3 and locks the story.
        if (sameStage + 1 > available) return StoryTimeState::Locked;
        used.push_back(requirement->value);
    }
    // Reached when all other requirements are met, so a wait does not begin while something else
    // still locks the story.
    return timeOut == 0 ? StoryTimeState::Unlocked : StoryTimeState::TimeOut;
}

// Returns true when the story can be offered now, including when its wait is over, and calls at
// most one of the callbacks. They may be empty, which leaves the lists alone, but a timed story
// still gets its timer added and started.
bool StoryTimeManager::EvaluateStoryTime(const std::vector<StoryTimeRequirement>& requirements,
                                         const std::string& stKey, const StoryCallback& onLocked,
                                         const StoryCallback& onUnlocked, const TimeOutCallback& onTimeOut) {
    int timeOut = 0;
    switch (EvaluateAllRequirements(requirements, stKey, timeOut)) {
        case StoryTimeState::Unlocked:
            if (onUnlocked) onUnlocked(stKey);
            return true;
        case StoryTimeState::Locked:
            if (onLocked) onLocked(stKey);
            return false;
        case StoryTimeState::TimeOut:
            break;
    }
    TimerManager* timers = TimerManager::Instance.get();
    if (!timers) {
        platform::Log::Error("StoryTimeManager: no timer manager to wait out story " + stKey);
        // Reported as not done with the full time left, so a WaitingHandler looks again after
        // timeOut + 1 seconds.
        if (onTimeOut) onTimeOut(false, static_cast<float>(timeOut));
        return false;
    }
    bool wasCompleted = false;
    // The timer is filed under the story key, which is how DebugRemoveTimers finds it again.
    std::shared_ptr<Timer> timer =
        timers->AddTimer(stKey, engine::TimeSpan::FromSeconds(timeOut), TimerAddRule::Cancel, wasCompleted);
    timer->StartTimer();
    const bool done = timer->IsDone();
    const std::int64_t left = timer->GetTimeLeft();
    TraceLogging::Log<StoryTimeManager>(TraceLogging::LogPrio::HIGH,
                                        stKey + " Evaluation returned with TimeOut (Time Left: " + std::to_string(left) +
                                            ", isDone: " + (done ? "True" : "False") + ".");
    if (onTimeOut) onTimeOut(done, static_cast<float>(left));
    return done;
}

// Builds the callback for the timed outcome of EvaluateStoryTime: it activates the story when the
// wait is over and otherwise schedules another look. It holds a reference it can check, not a bare
// pointer, so a call after the manager is gone does nothing.
StoryTimeManager::TimeOutCallback StoryTimeManager::WaitingHandler(const std::string& key, bool honourNoWait,
                                                                   std::function<void()> onActivated) {
    engine::Ref<StoryTimeManager> self(this);
    return [self, key, honourNoWait, onActivated](bool done, float secondsLeft) {
        StoryTimeManager* manager = self.get();
        if (!manager) return;
        if (done || (honourNoWait && SavedData::GetInt(kNoWaitKey, 0) == 1)) {
            manager->SetStoryTimeAsActive(key);
            if (onActivated) onActivated();
            return;
        }
        // The extra second puts the next look safely past the end of the timer: 30 seconds left
        // means looking after 31. WaitAndEvaluate looks once and does not reschedule, so arriving
        // early would leave the story waiting.
        manager->RecordWait(key, secondsLeft + 1);
    };
}

void StoryTimeManager::RecordWait(const std::string& key, float seconds) {
    auto entry = std::find_if(lockedStWaitRoutines_.begin(), lockedStWaitRoutines_.end(),
                              [&key](const auto& wait) { return wait.first == key; });
    if (entry == lockedStWaitRoutines_.end())
        entry = lockedStWaitRoutines_.insert(lockedStWaitRoutines_.end(), {key, engine::RoutineHandle{}});
    // Keeps one pending look per story; a newer wait replaces the older one instead of running
    // beside it.
    if (entry->second) StopRoutine(entry->second);
    entry->second = StartRoutine(WaitAndEvaluate(key, seconds));
}

// The key is taken by value because the routine outlives the call that started it.
engine::Routine StoryTimeManager::WaitAndEvaluate(std::string key, float seconds) {
    co_await engine::WaitSeconds{seconds};
    const std::vector<StoryTimeRequirement>* requirements = RequirementsOf(key);
    // The requirements are checked afresh, as a creature may have grown during the wait. If they
    // fail, nothing moves and no new wait is recorded.
    if (requirements && EvaluateStoryTime(*requirements, key)) SetStoryTimeAsActive(key);
}

void StoryTimeManager::OnApplicationPause(bool paused) {
    if (paused || !IsLive()) return;
    // Loops over a copy, because the handler's RecordWait changes the entries and can add to them.
    const auto waits = lockedStWaitRoutines_;
    for (const auto& [key, routine] : waits) {
        const std::vector<StoryTimeRequirement>* requirements = RequirementsOf(key);
        if (!requirements) continue;
        // On return to the app, a timer that has run out activates its story at once, and one
        // still running gets a new look based on its present time left. Entries remain after their
        // wait has ended, so finished stories come by too; SetStoryTimeAsActive turns those away.
        EvaluateStoryTime(*requirements, key, {}, {}, WaitingHandler(key, false));
    }
}

// ---- Progress -------------------------------------------------------------------------------

bool StoryTimeManager::IsStoryTimeFinished(const std::string& key) { return SavedProgress(key) == kFinished; }

std::vector<std::string> StoryTimeManager::GetFinishedStoryTimes() {
    std::vector<std::string> finished;
    if (!dataContainer) return finished;
    // Index i holds the progress of story i + 1, and GetStoryFromNumber adds that one itself. A
    // finished number the catalogue does not have is listed as "NULL".
    for (int i = 0; i < dataContainer->Length(); ++i)
        if (dataContainer->GetValue(i) == kFinished) finished.push_back(GetStoryFromNumber(i));
    return finished;
}

void StoryTimeManager::GetShownAndNotShownStoryTimes(std::vector<std::string>& shown,
                                                     std::vector<std::string>& notShown) {
    shown = {};
    notShown = {};
    // Looks through the active list only; a saved state other than kShown counts as not shown.
    for (const std::string& key : ActiveStoryTimes) (SavedProgress(key) == kShown ? shown : notShown).push_back(key);
}

void StoryTimeManager::StoryTimeGotShown(const std::string& stKey) {
    const int number = ParseStoryNumberFromKey(stKey);
    if (number < 1 || !dataContainer) {
        platform::Log::Error("StoryTimeManager: story key \"" + stKey + "\" has no story number; nothing saved");
        return;
    }
    // The old value is overwritten without a look, so call this only for a story that is not
    // finished yet.
    dataContainer->SetValue(number - 1, kShown);
}

// ---- List moves -----------------------------------------------------------------------------

void StoryTimeManager::SetStoryTimeAsActive(const std::string& stKey) {
    // Finished is final: a late timer or event cannot bring the story back on offer.
    if (Contains(FinishedStoryTimes, stKey)) return;
    Erase(InactiveStoryTimes, stKey);
    if (!Contains(ActiveStoryTimes, stKey)) ActiveStoryTimes.push_back(stKey);
    // Raised even if the story was already active, so subscribers must cope with hearing of the
    // same story again.
    OnStoryTimeUnlocked.Invoke(stKey);
}

void StoryTimeManager::SetStoryTimeAsInactive(const std::string& stKey) {
    Erase(ActiveStoryTimes, stKey);
    // A key already listed keeps its place, which the scans below rely on to move forward.
    if (!Contains(InactiveStoryTimes, stKey)) InactiveStoryTimes.push_back(stKey);
    if (storyTimeTemplates) storyTimeTemplates->RemoveStoryTime(stKey);
    OnStoryTimeLocked.Invoke(stKey);
}

void StoryTimeManager::FinishStoryTime(const std::string& stKey) {
    Erase(ActiveStoryTimes, stKey);
    Erase(InactiveStoryTimes, stKey);
    // Stops a repeated finish from raising the event again and setting off another round of
    // unlocking.
    if (Contains(FinishedStoryTimes, stKey)) return;
    // Added before the event, because UnlockStoryBecauseOfStory tests requirements against this
    // list while the event runs.
    FinishedStoryTimes.push_back(stKey);
    OnStoryTimeFinished.Invoke(stKey);
}

void StoryTimeManager::SetStoryTimeAsFinished(const std::string& stKey) {
    const int number = ParseStoryNumberFromKey(stKey);
    // Saved ahead of the rewards and events, so code they call already reads the story as finished
    // from the save.
    if (number >= 1 && dataContainer) dataContainer->SetValue(number - 1, kFinished);
    DropRewards(stKey);
    // Goes first to drop the preloaded story and announce the lock. FinishStoryTime then takes the
    // key out of the inactive list again; in the reverse order a finished story would be left
    // there.
    SetStoryTimeAsInactive(stKey);
    FinishStoryTime(stKey);
}

void StoryTimeManager::AddStoryTimeToPreloader(const std::string& stKey, LoadPriority priority) {
    if (!storyTimeTemplates) return;
    auto story = manager ? manager->GetStoryTime(stKey) : nullptr;
    if (!story) {
        platform::Log::Error("StoryTimeManager: story \"" + stKey + "\" is not in the catalogue; nothing to preload");
        return;
    }
    // Filed under the story key, the same one SetStoryTimeAsInactive uses to remove it.
    storyTimeTemplates->Add(stKey, std::make_shared<PreloadableStoryTime>(story->flowAssetName), priority);
}

// ---- Triggers -------------------------------------------------------------------------------
// Subscribers run inside the list moves and may change the lists; each scan re-reads the list and
// stays on an index whose story has just left it, so the one that moves into its place is seen.

void StoryTimeManager::UnlockStoryBecauseOfStory(const std::string& finishedSt) {
    for (std::size_t i = 0; i < InactiveStoryTimes.size();) {
        // Copied, because activating the story erases this very element from the list.
        const std::string key = InactiveStoryTimes[i];
        const std::vector<StoryTimeRequirement>* requirements = RequirementsOf(key);
        const bool names = requirements && std::any_of(requirements->begin(), requirements->end(), [&](const auto& r) {
                               return r.type == StoryTimeRequirementType::StoryTime && r.value == finishedSt;
                           });
        // Stories that do not name the finished one are skipped. This is the one trigger that
        // honours NO_WAIT, hence the true.
        if (names)
            EvaluateStoryTime(
                *requirements, key, [this](const std::string& k) { SetStoryTimeAsInactive(k); },
                [this](const std::string& k) { SetStoryTimeAsActive(k); }, WaitingHandler(key, true));
        // With A, B, C and i = 1, activating B moves C to index 1 and i stays. If B remains locked
        // it keeps its place and i goes to 2.
        if (i < InactiveStoryTimes.size() && InactiveStoryTimes[i] == key) ++i;
    }
}

// A newly unlocked creature counts as a change to stage 1, the egg.
void StoryTimeManager::AnimalUnlocked(const std::string& animalKey) { AnimalStateChanged(animalKey, 1); }

void StoryTimeManager::ScanInactiveForAnimal(const std::string& animalKey, int stage) {
    for (int i = 0; i < static_cast<int>(InactiveStoryTimes.size());) {
        const std::string key = InactiveStoryTimes[static_cast<std::size_t>(i)];
        UnlockStoryBecauseOfAnimal(animalKey, stage, i);
        if (i < static_cast<int>(InactiveStoryTimes.size()) && InactiveStoryTimes[static_cast<std::size_t>(i)] == key) ++i;
    }
}

engine::Routine StoryTimeManager::RecheckNewBaby(std::string animalKey) {
    // A hatching egg reports the baby stage before the baby takes its place in the nursery bed,
    // where "any" baby requirements count: look again once it lies there.
    co_await engine::NextFrame{};
    // The stage is read again, as it may have changed during the frame that was waited.
    if (static_cast<int>(AnimalManager::GetAnimalStage(animalKey)) == kBabyStage) ScanInactiveForAnimal(animalKey, kBabyStage);
}

void StoryTimeManager::AnimalStateChanged(const std::string& animalKey, int stage) {
    platform::Log::Info("Animal state changed: " + animalKey + " to " + StageName(stage));
    ScanInactiveForAnimal(animalKey, stage);
    if (stage == kBabyStage && IsLive()) StartRoutine("RecheckNewBaby " + animalKey, RecheckNewBaby(animalKey));
    // Runs after the unlocking scan, so stories activated a moment ago are put through the lock
    // test too.
    for (int j = 0; j < static_cast<int>(ActiveStoryTimes.size());) {
        const std::string key = ActiveStoryTimes[static_cast<std::size_t>(j)];
        if (LockStoryBecauseOfAnimal(animalKey, stage, j)) platform::Log::Info("Locked ST successfully");
        if (j < static_cast<int>(ActiveStoryTimes.size()) && ActiveStoryTimes[static_cast<std::size_t>(j)] == key) ++j;
    }
}

bool StoryTimeManager::UnlockStoryBecauseOfAnimal(const std::string& animalKey, int stage, int& inactiveIndex) {
    const std::string key = InactiveStoryTimes[static_cast<std::size_t>(inactiveIndex)];
    const std::vector<StoryTimeRequirement>* requirements = RequirementsOf(key);
    if (!requirements) return false;
    // Narrows the scan before the full evaluation: a creature reaching stage 3 concerns
    // requirements with the digit 3 that name it or say "any", not those with another digit.
    const bool matches = std::any_of(requirements->begin(), requirements->end(), [&](const StoryTimeRequirement& r) {
        const std::string who = GetAnimalKey(r.value);
        return r.type == StoryTimeRequirementType::Animal && (who == kAny || who == animalKey) &&
               GetAnimalStage(r.value) == stage;
    });
    if (!matches) return false;
    return EvaluateStoryTime(
        *requirements, key, [this](const std::string& k) { SetStoryTimeAsInactive(k); },
        [this](const std::string& k) { SetStoryTimeAsActive(k); }, WaitingHandler(key, false));
}

bool StoryTimeManager::LockStoryBecauseOfAnimal(const std::string& animalKey, int stage, int activeIndex) {
    const std::string key = ActiveStoryTimes[static_cast<std::size_t>(activeIndex)];
    const std::vector<StoryTimeRequirement>* requirements = RequirementsOf(key);
    if (!requirements) return false;
    for (const StoryTimeRequirement& requirement : *requirements) {
        if (requirement.type != StoryTimeRequirementType::Animal) continue;
        const std::string who = GetAnimalKey(requirement.value);
        const int digit = GetAnimalStage(requirement.value);
        // A named creature at another stage breaks the requirement for certain, so the story is
        // locked without evaluating the rest.
        if (who == animalKey && digit != stage) {
            SetStoryTimeAsInactive(key);
            return true;
        }
        // Growth takes one creature away from the stage below, so a kid concerns "2any" and an
        // adult "3any"; other "any" requirements are not affected.
        if (who == kAny && ((stage == kKidStage && digit == kBabyStage) || (stage == kAdultStage && digit == kKidStage))) {
            // Evaluated without callbacks, purely to ask whether enough creatures are left. If so
            // the story stays active, and since the evaluation covered all its requirements the
            // loop can end.
            if (EvaluateStoryTime(*requirements, key)) return false;
            platform::Log::Info("Setting story " + key + " as inactive cause of Animal growth");
            SetStoryTimeAsInactive(key);
            return true;
        }
    }
    return false;
}

void StoryTimeManager::ItemUnlocked(const std::string& itemTag) {
    for (int i = 0; i < static_cast<int>(InactiveStoryTimes.size());) {
        const std::string key = InactiveStoryTimes[static_cast<std::size_t>(i)];
        // The index stays put when the story leaves the list, as in the other scans.
        UnlockStoryBecauseOfItem(itemTag, i);
        if (i < static_cast<int>(InactiveStoryTimes.size()) && InactiveStoryTimes[static_cast<std::size_t>(i)] == key) ++i;
    }
}

bool StoryTimeManager::UnlockStoryBecauseOfItem(const std::string& itemTag, int& inactiveIndex) {
    const std::string key = InactiveStoryTimes[static_cast<std::size_t>(inactiveIndex)];
    const std::vector<StoryTimeRequirement>* requirements = RequirementsOf(key);
    if (!requirements) return false;
    // Only stories that ask for this very item are evaluated; the others cannot have been waiting
    // for it.
    const bool names = std::any_of(requirements->begin(), requirements->end(), [&](const StoryTimeRequirement& r) {
        return r.type == StoryTimeRequirementType::Item && r.value == itemTag;
    });
    if (!names) return false;
    return EvaluateStoryTime(
        *requirements, key, [this](const std::string& k) { SetStoryTimeAsInactive(k); },
        [this](const std::string& k) { SetStoryTimeAsActive(k); }, WaitingHandler(key, false));
}

void StoryTimeManager::DebugRemoveTimers() {
    TimerManager* timers = TimerManager::Instance.get();
    if (manager && timers) {
        const std::vector<std::string> keys = manager->Keys();
        for (const std::string& key : keys)
            if (std::shared_ptr<Timer> timer = timers->GetTimer(key)) {
                timer->StopTimer(true);
                // Activates each story that has a timer without evaluating its other requirements.
                SetStoryTimeAsActive(key);
            }
    }
    for (auto& [key, routine] : lockedStWaitRoutines_) {
        if (routine) StopRoutine(routine);
        // The entry stays but its handle is emptied, so a later RecordWait for the story does not
        // stop a routine that is already stopped.
        routine = {};
    }
}

// ---- Running --------------------------------------------------------------------------------

namespace {

std::string RewardCurrency() {
    IStoryHouse* house = engine::Service<IStoryHouse>::Get();
    // The house decides which currency a story costs; the default applies while no house is
    // registered.
    return house ? house->RewardCurrency() : CurrencyManager::DEFAULT_REWARD_CURRENCY;
}

}  // namespace

bool StoryTimeManager::CanOpenStory(const std::string& stKey) const {
    if (isStoryTimePlaying() || isStoryTimeStarting) return false;
    if (ItemManager* registry = ItemManager::Instance.get(); registry && registry->isOpeningItem) return false;
    if (!Contains(ActiveStoryTimes, stKey)) return false;
    CurrencyManager* currencies = CurrencyManager::Instance.get();
    // OpenStory takes one unit, so at least one must be there; without a currency manager no story
    // can be opened.
    return currencies && currencies->GetCurrencyAmount(RewardCurrency()) >= 1;
}

bool StoryTimeManager::OpenStory(const std::string& stKey) {
    if (!CanOpenStory(stKey)) {
        platform::Log::Warning("StoryTimeManager: story " + stKey +
                               " is not opened (another opens or plays, an item opens, it is not offered, or no reward unit)");
        return false;
    }
    // Needs no null check, because CanOpenStory has already refused when there is no currency
    // manager.
    CurrencyManager* currencies = CurrencyManager::Instance.get();
    const std::string reward = RewardCurrency();
    // Set before the rest, so that CanOpenStory refuses a second request while this one is being
    // prepared.
    isStoryTimeStarting = true;
    if (TouchControls* touches = TouchControls::Instance.get()) touches->EnableTouches(false);
    // The drawing has to be added before InitStoryTime starts the run. Stories whose price
    // includes no drawing skip the choice, and a negative result means none was chosen.
    if (GetRequiredDrawingsAmount(stKey) > 0)
        if (IStoryRunWorld* world = engine::Service<IStoryRunWorld>::Get())
            if (const int drawing = world->ChooseDrawingForStory(); drawing >= 0) AddDrawing(drawing);
    // The unit stays recorded as lost until the story finishes, so a run that never ends (the app
    // killed mid-story) gets it back at the next start, and only once.
    currencies->ChangeCurrency(reward, -1, false);
    currencies->SetLostCurrencyString(reward + ";");
    InitStoryTime(stKey);
    return true;
}

void StoryTimeManager::InitStoryTime(const std::string& stKey, std::shared_ptr<StoryTimeScriptableObject> story,
                                     bool isTest) {
    // Without a runner the call does nothing, which is the case before Initialize.
    if (runner_) runner_->InitStoryTime(stKey, std::move(story), isTest);
}

void StoryTimeManager::EndStoryTime(const std::vector<Animal*>& animals) {
    if (runner_) runner_->EndStoryTime(animals);
}

engine::FlowMachine* StoryTimeManager::activeFlowMachine() const {
    return runner_ ? runner_->activeFlowMachine() : nullptr;
}

engine::Vec3 StoryTimeManager::GetCurrentStoryTimeHintPos() const {
    // Gives the zero position while no story is playing.
    return runner_ && runner_->currentStoryTimePlaying() ? runner_->currentStoryTimePlaying()->hintPos : engine::Vec3{};
}

std::optional<std::vector<StoryTimePriceRequirement>> StoryTimeManager::StoryPrice(const std::string& storyKey) const {
    StoryTimeManagerData* catalogue = manager ? manager.get() : StoryTimeManagerData::Instance();
    auto story = catalogue ? catalogue->GetStoryTime(storyKey) : nullptr;
    // An empty optional means the story is unknown, which callers can tell from a known story with
    // an empty price.
    if (!story) return std::nullopt;
    return story->price;
}

bool StoryTimeManager::AddDrawing(int id) { return runner_ && runner_->AddDrawing(id); }

void StoryTimeManager::ClearDrawingsList() {
    if (runner_) runner_->ClearDrawingsList();
}

int StoryTimeManager::GetRequiredDrawingsAmount(const std::string& stKey) const {
    auto story = manager ? manager->GetStoryTime(stKey) : nullptr;
    // An unknown story needs 0 drawings, so OpenStory does not ask for one.
    return story ? StoryPriceSettlement::RequiredDrawings(story->price) : 0;
}

void StoryTimeManager::DropRewards(const std::string& stKey) {
    auto story = manager ? manager->GetStoryTime(stKey) : nullptr;
    if (!story) return;
    const engine::Vec3 center = story->rewardPos;
    for (const StoryTimePrice& reward : story->reward) {
        // Entries without a currency name drop nothing.
        if (reward.currency.name.empty()) continue;
        // Each entry drops one pickup worth 1, whatever its amount.
        engine::IRandom& random = engine::Random::Current();
        // Scattered up to 5 to either side in x and 3 in z, so several rewards do not land on one
        // spot: around x = 10, z = 4 they fall within x 5 to 15 and z 1 to 7.
        engine::Vec3 point{center.x + random.Range(-5.0f, 5.0f), 0, center.z + random.Range(-3.0f, 3.0f)};
        // The floor height depends on z, so y can be set only after z has been drawn.
        point.y = StoryFloor::StandardFloorY(point.z);
        if (IStoryRunWorld* world = engine::Service<IStoryRunWorld>::Get()) {
            world->SpawnReward(point, reward.currency.name, 1, center);
            continue;
        }
        // No pickup to show: keep it as a saved floor record, so the reward is not lost.
        IStoryRewardRecords* records = engine::Service<IStoryRewardRecords>::Get();
        // Reached when no world took the pickup; the error is logged when there is no record
        // keeper or it refuses.
        if (!records || !records->KeepReward(point, reward.currency.name, 1))
            platform::Log::Error("StoryTimeManager: no house to drop the reward " + reward.currency.name + " of " + stKey);
    }
}
