/*
 * Carries one story from opening to end. InitStoryTime covers the screen and waits for the graph,
 * then StartStoryTime builds an inactive object, binds the graph's variables, announces the start
 * and activates it. While the graph runs, its units call back for creatures, letterbox, panels, TV
 * and delays. A normal end and a broken graph both go through RestoreHouse; after it the first
 * settles progress and price, while the second refunds the stake. The manager's playing flag
 * guards both ends, and the run number tells late callbacks which story they belonged to.
 */
#include "story/StoryTimeRunner.h"

#include <algorithm>

#include "creatures/Animal.h"
#include "creatures/BabyAnimal.h"
#include "creatures/registry/AnimalManager.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/flowgraph/FlowMachine.h"
#include "engine/ui/Image.h"
#include "foundation/common/TraceLogging.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/sound/SoundObject.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/window/CanvasReferences.h"
#include "items/boxes/EggBox.h"
#include "items/registry/ItemManager.h"
#include "platform/Log.h"
#include "story/IStoryHouse.h"
#include "story/IStoryRunWorld.h"
#include "story/PreloadableStoryTime.h"
#include "story/StoryPriceSettlement.h"
#include "story/StoryTimeInstructionShower.h"
#include "story/StoryTimeManager.h"
#include "story/StoryTimeManagerData.h"
#include "story/StoryVariableBinder.h"
#include "story/TVShow.h"
#include "story/units/base/StoryTimeWorld.h"

namespace {

using AnimalStage = AnimalManager::AnimalStage;

// Both the search in ListensForSkip and the trigger in SkipStoryTime use this name, so a graph has
// to spell it exactly the same way to handle its own skip.
constexpr const char* kSkipEvent = "SkipStoryTime";

void Cover(bool cover) {
    if (SceneTransitionManager* transitions = SceneTransitionManager::Instance.get())
        transitions->AnimateTransition(cover, {});
}

/// Takes the cover away when a story left it closed or closing.
void Uncover() {
    SceneTransitionManager* transitions = SceneTransitionManager::Instance.get();
    if (!transitions) return;
    // An uncover is started only from these two states, so a story whose graph already lifted the
    // cover does not get a second transition at its end.
    const TransitionState state = transitions->State();
    if (state == TransitionState::AnimateOutStart || state == TransitionState::AnimateOutDone)
        transitions->AnimateTransition(false, {});
}

// Shared by a failed start and by every restore of the house, so touches and camera drag come back
// together whichever way the story went.
void EnableTouches() {
    if (TouchControls* touches = TouchControls::Instance.get()) {
        touches->EnableTouches(true);
        touches->ToggleCameraDrag(true);
    }
}

/// The scene objects of the unlocked creatures at `stage`.
template <class T>
std::vector<T*> CreaturesOfStage(AnimalStage stage) {
    // Stays empty when the animal manager or the house is absent, so callers simply loop over
    // nothing.
    std::vector<T*> found;
    AnimalManager* animals = AnimalManager::Instance.get();
    IStoryHouse* house = engine::Service<IStoryHouse>::Get();
    if (!animals || !house) return found;
    for (const std::string& key : animals->GetUnlockedAnimals()) {
        // The stage is read from the key alone, which spares the object lookup for creatures of
        // other stages.
        if (AnimalManager::GetAnimalStage(key) != stage) continue;
        engine::GameObject* object = house->AnimalObject(key);
        // An unlocked creature may have no object in the house, or no component T on it. Such
        // creatures are left out, so callers get no null pointers.
        if (T* creature = object ? object->GetComponent<T>() : nullptr) found.push_back(creature);
    }
    return found;
}

// PrepareHouse hides the boxes and RestoreHouse shows them again. Empty entries in the registry's
// list are passed over.
void SetEggBoxesActive(bool active) {
    if (ItemManager* registry = ItemManager::Instance.get())
        for (const engine::Ref<EggBox>& box : registry->activeEggBoxList)
            if (box) box->gameObject()->SetActive(active);
}

// Reads the graph's definition, not its running state: one CustomEvent unit set to the skip event
// is enough, wherever it stands in the graph. Without a machine or graph the answer is false, and
// SkipStoryTime then ends the story itself.
bool ListensForSkip(engine::FlowMachine* machine) {
    engine::FlowGraph* graph = machine ? machine->graph() : nullptr;
    if (!graph) return false;
    for (const engine::FlowUnitSpec& unit : graph->definition().units)
        if (unit.type == "CustomEvent" && unit.settings.is_object() && unit.settings.value("event", "") == kSkipEvent)
            return true;
    return false;
}

std::string KeysOf(const std::vector<Animal*>& animals) {
    std::string keys;
    for (Animal* animal : animals) {
        if (!animal) continue;
        // The separator depends on the text so far and not on the position, so a null first entry
        // leaves no stray comma: null, "a", "b" gives "a, b".
        if (!keys.empty()) keys += ", ";
        keys += animal->animalKey;
    }
    return keys;
}

}  // namespace

StoryTimeManager* StoryTimeRunner::Manager() const { return GetComponent<StoryTimeManager>(); }

void StoryTimeRunner::SetPlaying(bool playing) {
    if (StoryTimeManager* manager = Manager()) manager->SetIsStoryTimePlaying(playing);
}

void StoryTimeRunner::OnDestroy() {
    // The load callback captures this runner as a plain pointer, so the subscription must not
    // outlive it. A token of 0 means no load is being waited for.
    if (StoryTimeManager* manager = Manager(); manager && manager->storyTimeTemplates && loadToken_)
        manager->storyTimeTemplates->OnLoad.Remove(loadToken_);
}

// ---- Opening and start ----------------------------------------------------------------------

void StoryTimeRunner::InitStoryTime(const std::string& stKey, std::shared_ptr<StoryTimeScriptableObject> story,
                                    bool isTest) {
    StoryTimeManager* manager = Manager();
    if (!manager || manager->isStoryTimePlaying()) return;
    Cover(true);
    // The caller may pass no definition; the catalogue is then asked by key.
    if (!story && manager->manager) story = manager->manager->GetStoryTime(stKey);
    if (!story || !manager->storyTimeTemplates) {
        platform::Log::Error("StoryTimeManager: story \"" + stKey + "\" is not in the catalogue; it does not start");
        // The cover is already closing at this point, so even this early exit has to go through
        // the recovery, or the screen would stay covered.
        RecoverFromFailedStart(stKey);
        return;
    }
    manager->AddStoryTimeToPreloader(stKey, LoadPriority::High);
    std::shared_ptr<PreloadableStoryTime> entry = manager->storyTimeTemplates->Find(stKey);
    // The opening asks at high priority even when the marker queued it earlier at low.
    if (entry) manager->storyTimeTemplates->TryQueueLoad(stKey, LoadPriority::High);
    // Used both when the graph is ready now and when it arrives later. Key and definition are
    // captured by value because the load may finish long after this call has returned.
    auto startWith = [this, stKey, story, isTest](std::shared_ptr<engine::FlowGraphAsset> flow) {
        StartStoryTime(std::move(flow), stKey, story, isTest);
        StoryTimeManager* owner = Manager();
        if (owner && !owner->isStoryTimePlaying()) RecoverFromFailedStart(stKey);
    };
    // A graph that is already loaded starts straight away instead of waiting for a load event.
    if (entry && entry->State() == PreloadableState::Done) {
        startWith(entry->Template);
        return;
    }
    // Only one opening waits at a time. If story A is still loading when B is opened, A's
    // subscription is dropped and A's later arrival starts nothing.
    if (loadToken_) manager->storyTimeTemplates->OnLoad.Remove(loadToken_);
    loadToken_ = manager->storyTimeTemplates->OnLoad.Add([this, stKey, startWith](std::string key) {
        // The event reports loads of other stories too, such as those queued by markers; they are
        // ignored and the wait goes on.
        if (key != stKey) return;
        StoryTimeManager* owner = Manager();
        if (owner && owner->storyTimeTemplates) owner->storyTimeTemplates->OnLoad.Remove(loadToken_);
        loadToken_ = 0;
        auto loaded = owner && owner->storyTimeTemplates ? owner->storyTimeTemplates->Find(stKey) : nullptr;
        // A missing entry is passed on as a null graph, so StartStoryTime logs it and the start
        // fails in the same way as for a graph that did not load.
        startWith(loaded ? loaded->Template : nullptr);
    });
}

void StoryTimeRunner::StartStoryTime(std::shared_ptr<engine::FlowGraphAsset> flow, const std::string& storyKey,
                                     std::shared_ptr<StoryTimeScriptableObject> story, bool isTest) {
    StoryTimeManager* manager = Manager();
    if (!manager || manager->isStoryTimePlaying()) return;
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    if (!flow || !flow->graph) {
        platform::Log::Error("StoryTimeManager: the graph of story \"" + storyKey + "\" did not load; it does not start");
        return;
    }
    engine::GameObject* object = engine::GameObject::Create("StoryTime " + storyKey);
    // Inactive until its variables are bound: the graph starts when the object is activated.
    object->SetActive(false);
    auto* machine = object->AddComponent<engine::FlowMachine>();
    machine->SetAsset(flow);

    // Callbacks made during a run keep its number and compare it later. One made in run 3 that
    // arrives after run 4 has begun finds 4 here and does nothing.
    ++run_;
    // Has to be set before the graph runs, because SkipStoryTime, EndStoryTime and FailStoryTime
    // all return early while no story is playing.
    SetPlaying(true);
    currentName_ = storyKey;
    currentStory_ = story;
    currentObject_ = object;
    activeFlowMachine_ = machine;
    storyAnimals_.clear();
    manager->isStoryTimeStarting = false;

    // Collects the creatures the story asks for by key. A requirement whose key is "any" names no
    // particular creature, so it is not handed to the binder.
    std::vector<std::string> requiredAnimals;
    if (story)
        for (const StoryTimeRequirement& requirement : story->requirements)
            if (requirement.type == StoryTimeRequirementType::Animal &&
                StoryTimeManager::GetAnimalKey(requirement.value) != "any")
                requiredAnimals.push_back(StoryTimeManager::GetAnimalKey(requirement.value));

    // Binding happens while the object is inactive, so no unit runs with unset variables. On
    // failure the object and the running-story fields set above are undone and the playing flag is
    // cleared again.
    if (!machine->graph() ||
        !StoryVariableBinder::SetVariables(*machine->graph(), requiredAnimals, isTest, storyTimeObjectHolder.get())) {
        platform::Log::Error("StoryTimeManager: story \"" + storyKey + "\" does not start: its graph could not be bound");
        engine::Destroy(object);
        currentObject_.reset();
        activeFlowMachine_.reset();
        currentName_.clear();
        currentStory_.reset();
        SetPlaying(false);
        drawingIds_.clear();
        return;
    }

    PrepareHouse();
    std::string animals;
    for (const std::string& key : requiredAnimals) animals += (animals.empty() ? "" : ", ") + key;
    TraceLogging::Log<StoryTimeManager>(TraceLogging::LogPrio::HIGH,
                                        storyKey + " Starting StoryTime. Animals: " + animals);
    if (IStoryRunWorld* world = engine::Service<IStoryRunWorld>::Get()) world->ShowHouseInterface(false);

    // The handler holds a Ref and the run number, so a message that comes after this runner is
    // gone, or from the graph of an earlier story, cannot end the current one.
    engine::Ref<StoryTimeRunner> self(this);
    const int run = run_;
    machine->graph()->SetFailureHandler([self, run](const std::string& message) {
        if (StoryTimeRunner* runner = self.get(); runner && runner->run_ == run) runner->FailStoryTime(message);
    });
    // Announced before the graph runs: a graph that ends at once must not finish before it started
    // (the stake's record would outlive the story).
    StoryTimeManager::OnStoryTimeStarted.Invoke(storyKey);
    // A listener of the start event may already have ended this story, which resets
    // activeFlowMachine_ and destroys the object. Only a machine that is still the active one is
    // activated.
    if (activeFlowMachine_.get() == machine) object->SetActive(true);
}

// Runs after the variables are bound and before the graph is activated, so the first unit finds
// the house already quiet. RestoreHouse reverses the lasting changes, such as the sleep setting
// and the egg boxes.
void StoryTimeRunner::PrepareHouse() {
    for (AnimalStage stage : {AnimalStage::Baby, AnimalStage::Kid})
        for (Animal* creature : CreaturesOfStage<Animal>(stage)) creature->HideBubble(false, {});
    // What an earlier story left behind goes; this story's objects and sounds start afresh.
    CleanUpStoryObjects();
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    if (IStoryRunWorld* world = engine::Service<IStoryRunWorld>::Get()) world->QuietHints();
    SetEggBoxesActive(false);
}

void StoryTimeRunner::RefundStake() {
    // Gives back what the opening recorded as spent (or the unfinished story's price) and clears
    // both records, so the next start of the house has nothing left to return.
    if (CurrencyManager* currencies = CurrencyManager::Instance.get()) currencies->CheckToReturnCurrency();
}

// Undoes what the opening did. The cover is lifted without asking for its state, since
// InitStoryTime has always begun to close it before this is called.
void StoryTimeRunner::RecoverFromFailedStart(const std::string& stKey) {
    if (StoryTimeManager* manager = Manager()) manager->isStoryTimeStarting = false;
    Cover(false);
    EnableTouches();
    RefundStake();
    if (IStoryRunWorld* world = engine::Service<IStoryRunWorld>::Get()) world->RestoreStoryMarker(stKey);
}

// ---- Services -------------------------------------------------------------------------------

engine::Routine StoryTimeRunner::DelayRoutine(float time, Callback onActionComplete) {
    // Time and callback are taken by value because the routine lives on after DelayedInvoke
    // returns; references would dangle once it is suspended.
    co_await engine::WaitSeconds{time};
    if (onActionComplete) onActionComplete();
}

void StoryTimeRunner::DelayedInvoke(float time, Callback onActionComplete) {
    StartRoutine(DelayRoutine(time, std::move(onActionComplete)));
}

// Tells the creatures to get ready and calls onComplete once, either when all have reported or
// when the time limit passes. The list is also kept in storyAnimals_, which gives a skip or a
// break the creatures to release.
void StoryTimeRunner::SetupAnimals(const std::vector<Animal*>& animals, Callback onComplete) {
    storyAnimals_.clear();
    for (Animal* animal : animals)
        if (animal) storyAnimals_.emplace_back(animal);
    // Shared by the time limit and the creatures' callbacks. The waiting count falls with the
    // reports, and done lets whichever comes first finish the setup while the other finds nothing
    // left to do.
    struct Setup {
        int waiting = 0;
        bool done = false;
    };
    auto setup = std::make_shared<Setup>();
    // The full count is set before any creature is asked, so one that reports immediately cannot
    // bring it to zero while others are still to be asked.
    setup->waiting = static_cast<int>(storyAnimals_.size());
    engine::Ref<StoryTimeRunner> self(this);
    const int run = run_;
    // The done flag is set before the steps below, so a report arriving during them cannot repeat
    // them. The run check keeps a late report from bringing the letterbox into a later story. Of
    // the creatures, only adults are interrupted here.
    auto finish = [self, run, setup, onComplete] {
        StoryTimeRunner* runner = self.get();
        if (setup->done || !runner || runner->run_ != run) return;
        setup->done = true;
        runner->EnableLetterBox(true);
        for (const engine::Ref<Animal>& animal : runner->storyAnimals_)
            if (animal && AnimalManager::GetAnimalStage(animal->animalKey) == AnimalStage::Adult)
                animal->GetInterrupted(true, {});
        if (onComplete) onComplete();
    };
    // With no creatures there is no report to wait for, so the setup completes at once.
    if (setup->waiting == 0) {
        finish();
        return;
    }
    // A creature whose activity never reports its interruption must not hold the story for ever.
    Invoke("StorySetupLimit" + std::to_string(run), kSetupTimeLimit, [setup, finish] {
        // With three creatures and two reports, waiting is 1 when the limit passes: the warning
        // names 1 and the story goes on. The third report then lowers it to 0, but finish sees
        // done and returns.
        if (setup->done) return;
        platform::Log::Warning("StoryTimeManager: " + std::to_string(setup->waiting) +
                               " creature(s) did not get ready for the story in time; it goes on without waiting");
        finish();
    });
    // The loop walks a copy because the last report may come during the loop itself, and
    // onComplete could then end the story and clear storyAnimals_.
    const std::vector<engine::Ref<Animal>> readying = storyAnimals_;
    for (const engine::Ref<Animal>& animal : readying) {
        if (!animal) continue;
        // One flag per list entry, so a creature that calls back twice lowers the count by one and
        // does not use up another creature's turn.
        auto counted = std::make_shared<bool>(false);
        animal->GetReadyForStoryTime(emptyAction, [setup, finish, counted] {
            if (*counted) return;  // a creature reports once
            *counted = true;
            if (--setup->waiting == 0) finish();
        });
    }
}

void StoryTimeRunner::EnableLetterBox(bool state, Callback onComplete) {
    // Two fades at once would add and subtract on the same bars, and neither might reach its end,
    // so the running one is stopped first.
    if (letterboxRoutine_) StopRoutine(letterboxRoutine_);
    letterboxRoutine_ = StartRoutine(LetterboxRoutine(state, std::move(onComplete)));
}

engine::Routine StoryTimeRunner::LetterboxRoutine(bool state, Callback onComplete) {
    CanvasReferences* canvas = CanvasReferences::Instance.get();
    engine::Ref<engine::Image> top = canvas ? canvas->letterboxTop : engine::Ref<engine::Image>{};
    engine::Ref<engine::Image> bottom = canvas ? canvas->letterboxBot : engine::Ref<engine::Image>{};
    // A missing bar counts as fully transparent and step leaves it alone, so neither helper needs
    // its caller to check.
    auto alpha = [](const engine::Ref<engine::Image>& bar) { return bar ? bar->color().a : 0.0f; };
    auto step = [](const engine::Ref<engine::Image>& bar, float by) {
        if (!bar) return;
        engine::Color color = bar->color();
        color.a += by;
        bar->SetColor(color);
    };
    // When either bar is missing there is no fade, but the callback below still runs, so a waiting
    // story is not held up.
    if (top && bottom) {
        // Counted in frames, as the bars always were.
        while (state ? (alpha(top) < 1 || alpha(bottom) < 1) : (alpha(top) > 0 || alpha(bottom) > 0)) {
            // At 0.03 a frame, a bar starting from 0 is past 1 after 34 frames (34 x 0.03 = 1.02).
            // The loop tests both bars, so it runs until the slower one has arrived.
            step(top, state ? kLetterboxStep : -kLetterboxStep);
            step(bottom, state ? kLetterboxStep : -kLetterboxStep);
            co_await engine::NextFrame{};
            // The canvas may have been destroyed during the frame just waited; the fade then ends
            // early and still reports completion.
            if (!top || !bottom) break;
        }
    }
    // Cleared before the callback, so a callback that starts a new fade does not stop this
    // routine, and the handle of the new fade is not overwritten.
    letterboxRoutine_ = 0;
    if (onComplete) onComplete();
}

void StoryTimeRunner::ShowInstructions(float time, std::shared_ptr<engine::Sprite> image, Callback callback) {
    // Finished panels destroy themselves; the rest go on and finish with their own callbacks.
    std::erase_if(instructionShowers_, [](const engine::Ref<StoryTimeInstructionShower>& shown) { return !shown; });
    StoryTimeInstructionShower* panel =
        instructionsTemplate ? instructionsTemplate() : StoryTimeInstructionShower::CreateDefault();
    if (!panel) {
        platform::Log::Error("StoryTimeManager: no instruction panel could be made; the story goes on after " +
                             std::to_string(time) + " s");
        // The same wait without a picture, so the unit that asked for the panel still gets its
        // callback.
        DelayedInvoke(time, std::move(callback));
        return;
    }
    // Listed before it starts, so RestoreHouse can stop and remove it whenever the story ends.
    instructionShowers_.push_back(panel);
    panel->Init(time, std::move(image), std::move(callback));
}

void StoryTimeRunner::ShowTV(bool active) {
    TVShow* tv = TVShow::Instance.get();
    if (!tv) {
        platform::Log::Warning("StoryTimeManager: the house has no TV to turn " + std::string(active ? "on" : "off"));
        return;
    }
    if (active)
        tv->Show();
    else
        tv->Hide();
}

// Refuses an item that is already chosen, so one drawing cannot pay two prices. Adding 4, 7 and 4
// returns true, true, false and leaves 4, 7 in the order chosen.
bool StoryTimeRunner::AddDrawing(int id) {
    if (std::find(drawingIds_.begin(), drawingIds_.end(), id) != drawingIds_.end()) return false;
    drawingIds_.push_back(id);
    return true;
}

// ---- End ------------------------------------------------------------------------------------

void StoryTimeRunner::SkipStoryTime() {
    StoryTimeManager* manager = Manager();
    if (!manager || !manager->isStoryTimePlaying()) return;
    if (ListensForSkip(activeFlowMachine_.get())) {
        // The graph plays its own skip branch from here, and the story stays marked as playing
        // until EndStoryTime is reached.
        activeFlowMachine_->TriggerCustomEvent(kSkipEvent);
        return;
    }
    // A graph without a skip branch would play on under a closed pause window: end it here.
    platform::Log::Warning("StoryTimeManager: the graph of \"" + currentName_ + "\" has no skip; the story ends now");
    // A separate list is needed because RestoreHouse clears storyAnimals_; creatures destroyed in
    // the meantime are dropped.
    std::vector<Animal*> animals;
    for (const engine::Ref<Animal>& animal : storyAnimals_)
        if (animal) animals.push_back(animal.get());
    EndStoryTime(animals);
}

// Common to EndStoryTime and FailStoryTime, which pass the creatures to release. It leaves the
// name, definition, story object and drawings alone, since the callers still need some of them
// afterwards.
void StoryTimeRunner::RestoreHouse(const std::vector<Animal*>& animals) {
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::SystemSetting);
    engine::Time::SetTimeScale(1);
    if (IStoryCamera* camera = engine::Service<IStoryCamera>::Get()) camera->RestoreAfterStory();
    EnableLetterBox(false);
    if (SoundManager* sounds = SoundManager::Instance.get()) sounds->SetMixerVolumeStoryTime(1, true);
    // Cleared early, so an end or failure raised by one of the steps below is ignored instead of
    // restoring the house twice.
    SetPlaying(false);
    // run_ changes only at the next start, so this name matches the one SetupAnimals used, and the
    // run check alone would let the limit through. Left pending, it could bring the letterbox back
    // into the restored house.
    CancelInvoke("StorySetupLimit" + std::to_string(run_));
    for (const engine::Ref<StoryTimeInstructionShower>& shown : instructionShowers_) {
        if (!shown) continue;
        shown->Stop();
        engine::Destroy(shown->gameObject());
    }
    instructionShowers_.clear();
    for (Animal* animal : animals)
        if (animal) animal->EndStoryTime();
    // The units' moves stop, their objects go and their sounds stop.
    CleanUpStoryObjects();
    SetEggBoxesActive(true);
    // Comes after the creatures' own EndStoryTime and covers all unlocked babies in the house,
    // whether or not they took part.
    for (BabyAnimal* baby : CreaturesOfStage<BabyAnimal>(AnimalStage::Baby)) baby->state = BabyAnimal::State::Idle;
    EnableTouches();
    storyAnimals_.clear();
    // However the story ended (its end unit, a skip before the graph lifted the opening's cover, a
    // break), the child gets the house back uncovered.
    Uncover();
}

void StoryTimeRunner::EndStoryTime(const std::vector<Animal*>& animals) {
    StoryTimeManager* manager = Manager();
    if (!manager || !manager->isStoryTimePlaying()) {
        // A second end unit, or an end after a skip: the story was settled once already.
        platform::Log::Warning("StoryTimeManager: EndStoryTime while no story plays; ignored");
        return;
    }
    TraceLogging::Log<StoryTimeManager>(TraceLogging::LogPrio::HIGH, "Ending StoryTime. Animals: " + KeysOf(animals));
    RestoreHouse(animals);
    // Key and definition are held locally, so the settlement below works on this story whatever
    // the finish does to the members.
    const std::string key = currentName_;
    const std::shared_ptr<StoryTimeScriptableObject> story = currentStory_;
    manager->SetStoryTimeAsFinished(key);
    if (currentObject_) engine::Destroy(currentObject_.get());
    currentObject_.reset();
    activeFlowMachine_.reset();
    if (IStoryRunWorld* world = engine::Service<IStoryRunWorld>::Get()) {
        world->ShowHouseInterface(true);
        // Settled before the list is cleared, because the chosen drawings are part of what pays
        // the price.
        if (story) StoryPriceSettlement::Settle(story->price, drawingIds_, *world);
    }
    drawingIds_.clear();
}

// The counterpart of EndStoryTime for a graph that failed: the house is restored in the same way,
// but the story is not marked as finished and no price is settled. The stake is returned and the
// marker put back.
void StoryTimeRunner::FailStoryTime(const std::string& reason) {
    StoryTimeManager* manager = Manager();
    if (!manager || !manager->isStoryTimePlaying()) return;
    // Copied because currentName_ is cleared before the marker is restored with this key.
    const std::string key = currentName_;
    platform::Log::Error("StoryTimeManager: story \"" + key + "\" broke off (" + reason +
                         "); the house is restored and the story stays to be played again");
    std::vector<Animal*> animals;
    for (const engine::Ref<Animal>& animal : storyAnimals_)
        if (animal) animals.push_back(animal.get());
    RestoreHouse(animals);
    if (currentObject_) engine::Destroy(currentObject_.get());
    currentObject_.reset();
    activeFlowMachine_.reset();
    currentName_.clear();
    currentStory_.reset();
    drawingIds_.clear();
    RefundStake();
    if (IStoryRunWorld* world = engine::Service<IStoryRunWorld>::Get()) {
        world->ShowHouseInterface(true);
        world->RestoreStoryMarker(key);
    }
}
