/*
 * Keeps the saved unlocked and played flags of the minigames, launches a minigame's scene and
 * settles what it brings back to the house. Stories unlock minigames through the unlock table, and
 * LoadMinigame stores travellers, instruction and restart flag before it asks GameManager for the
 * scene. On a house load OnSceneLoaded resets two loaded flags, which the story and hint managers'
 * load reports set again. The end of the transition then runs MinigameInstructionsCheck, which
 * needs both flags to hang a drawing, press a hint or tap a box. Creations and instruction are
 * cleared afterwards, so the next arrival does not repeat them.
 */
#include "minigames/frame/MinigameManager.h"

#include <algorithm>

#include "creatures/registry/AnimalManagerData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/scene/GameManager.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "house/hints/HintManager.h"
#include "house/hints/PressableHint.h"
#include "items/boxes/EggBox.h"
#include "items/boxes/ItemBox.h"
#include "items/registry/ItemManager.h"
#include "platform/codec/Json.h"
#include "platform/Log.h"
#include "story/StoryTimeManager.h"

namespace {

// An empty text is blank too, since the search finds no character in it.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// The comparison is exact, case included. A minigame left out of this list is rejected by
// ReadUnlockTable as unknown.
std::optional<Minigame> MinigameNamed(const std::string& name) {
    for (Minigame minigame : {Minigame::PetsRacing, Minigame::Drawing, Minigame::HatDecoration, Minigame::Golf, Minigame::Jumper})
        if (name == MinigameName(minigame)) return minigame;
    return std::nullopt;
}

}  // namespace

void MinigameManager::Awake() {
    // A second copy leaves before live_ is set, so its later Start and OnDestroy do nothing and
    // cannot unhook the first copy's service or listeners.
    if (Instance && Instance.get() != this) {
        engine::Destroy(this);
        return;
    }
    Instance = this;
    live_ = true;
    engine::Service<IMinigameFrame>::Set(this);
    debugSelectedLevel = -1;
    // A table that is already filled wins over the content file. If the file is missing the table
    // stays empty, and then no story unlocks anything.
    if (minigameUnlockSO.empty()) {
        if (auto asset = engine::Resources::Load<engine::TextAsset>(UNLOCK_TABLE_PATH))
            minigameUnlockSO = ReadUnlockTable(asset->text, UNLOCK_TABLE_PATH);
    }
    // Called for its side effect: the saved list is created now instead of at the first query.
    Unlocks();
    StoryTimeManager::OnStoryTimeManagerLoad.Add(this, &MinigameManager::OnStoryTimeManagerLoad);
    StoryTimeManager::OnStoryTimeFinished.Add(this, &MinigameManager::OnStoryTimeFinished);
    ListenToTransitions();
}

void MinigameManager::Start() {
    // The transition manager may have been made after the frame.
    if (live_) ListenToTransitions();
}

void MinigameManager::OnDestroy() {
    if (!live_) return;
    if (Instance.get() == this) Instance.reset();
    engine::Service<IMinigameFrame>::Clear(this);
    StoryTimeManager::OnStoryTimeManagerLoad.Remove(this, &MinigameManager::OnStoryTimeManagerLoad);
    StoryTimeManager::OnStoryTimeFinished.Remove(this, &MinigameManager::OnStoryTimeFinished);
    // hintListening_ mirrors this subscription, which is taken at a house load and given up at the
    // next scene load or here.
    if (hintListening_) HintManager::OnHintManagerLoad.Remove(this, &MinigameManager::OnHintManagerLoad);
    // The tokens belong to the transition manager that issued them, so they are handed back only
    // while that same manager is still the instance.
    if (SceneTransitionManager* transitions = SceneTransitionManager::Instance.get();
        transitions && transitionsListened_.get() == transitions) {
        transitions->OnSceneLoadedEvent.Remove(sceneLoadedToken_);
        transitions->OnSceneTransitionStateChanged.Remove(transitionToken_);
    }
}

void MinigameManager::ListenToTransitions() {
    SceneTransitionManager* transitions = SceneTransitionManager::Instance.get();
    // Awake and Start both come here. Remembering the manager already listened to keeps one scene
    // load from being handled twice.
    if (!transitions || transitionsListened_.get() == transitions) return;
    transitionsListened_ = transitions;
    sceneLoadedToken_ = transitions->OnSceneLoadedEvent.Add(this, [this](const std::string& name) { OnSceneLoaded(name); });
    transitionToken_ = transitions->OnSceneTransitionStateChanged.Add(
        this, [this](TransitionState state) { OnTransitionStateChanged(state); });
}

// A text without an "unlocks" list gives an empty table, while a bad row costs just that row and
// reading goes on with the next.
std::vector<MinigameUnlock> MinigameManager::ReadUnlockTable(const std::string& text, const std::string& source) {
    std::vector<MinigameUnlock> table;
    auto parsed = platform::Json::Parse(text);
    if (!parsed || !parsed.value().is_object() || !parsed.value().contains("unlocks") ||
        !parsed.value()["unlocks"].is_array()) {
        platform::Log::Error(source + ": the minigame table needs a list \"unlocks\"; every minigame stays as saved");
        return table;
    }
    for (const nlohmann::json& row : parsed.value()["unlocks"]) {
        // A row that is not an object yields two empty names and so falls into the same skip as a
        // row with missing keys.
        const std::string name = row.is_object() ? row.value("minigame", "") : "";
        const std::string story = row.is_object() ? row.value("story", "") : "";
        std::optional<Minigame> minigame = MinigameNamed(name);
        if (!minigame || story.empty()) {
            platform::Log::Error(source + ": an unlock row needs a known \"minigame\" and a \"story\"; skipped");
            continue;
        }
        MinigameUnlock unlock;
        unlock.minigame = *minigame;
        unlock.activeAfterStorytime.name = story;
        table.push_back(std::move(unlock));
    }
    return table;
}

// ---- saved state ----

SaveDataContainer<std::string>& MinigameManager::Unlocks() {
    // Created on first use, so a query made before Awake has a list to read. '|' separates the
    // elements and ';' the digits inside one, so the two characters must stay different.
    if (!unlocks_)
        unlocks_ = std::make_unique<SaveDataContainer<std::string>>(UNLOCKED_MINIGAMES_SAVED_DATA_STRING, "0;0", '|',
                                                                     true, true);
    return *unlocks_;
}

std::string MinigameManager::Element(Minigame minigame) {
    const int index = static_cast<int>(minigame);
    SaveDataContainer<std::string>& unlocks = Unlocks();
    // An index past the end of the saved list reads as empty, which GetMinigameState turns into
    // locked and IsMinigameBeenPlayed into not played.
    if (index < 0 || index >= unlocks.Length()) return {};
    return unlocks[index];
}

MinigameState MinigameManager::GetMinigameState(Minigame minigame) {
    const std::string element = Element(minigame);
    return !element.empty() && element[0] == '1' ? MinigameState::Unlocked : MinigameState::Locked;
}

bool MinigameManager::IsMinigameBeenPlayed(Minigame minigame) {
    const std::string element = Element(minigame);
    const auto separator = element.find(';');
    // "1;1" has its separator at 1 and a "1" behind it, so it is played; "1;0" is not. For "1;"
    // the substring starts at the very end and is empty, which also means not played.
    return separator != std::string::npos && separator > 0 && element.substr(separator + 1, 1) == "1";
}

void MinigameManager::SetMinigameState(Minigame minigame, MinigameState state, bool load) {
    const int index = static_cast<int>(minigame);
    if (index < 0 || index > static_cast<int>(Minigame::Jumper)) return;
    // Both digits are saved as one text, so the played digit is read first and written back:
    // unlocking "0;1" gives "1;1".
    const bool played = IsMinigameBeenPlayed(minigame);
    const std::string element = std::string(state == MinigameState::Unlocked ? "1" : "0") + ";" + (played ? "1" : "0");
    // An unlock that is already saved (each house visit unlocks again) writes nothing.
    if (Element(minigame) != element) Unlocks().SetValue(index, element);
    // Raised after the write, so a listener that asks for the state gets the new one. It is raised
    // even when the saved element was already equal.
    if (!load) OnMinigameStateChanged.InvokeGuarded("MinigameManager.OnMinigameStateChanged", minigame, state);
}

void MinigameManager::SetMinigameIsPlayed(Minigame minigame, bool isMinigameBeenPlayed) {
    const int index = static_cast<int>(minigame);
    if (index < 0 || index > static_cast<int>(Minigame::Jumper)) return;
    // The state digit is carried over, so marking a locked minigame as played turns "0;0" into
    // "0;1" and does not unlock it. Unlike SetMinigameState, this raises no event.
    const bool unlocked = GetMinigameState(minigame) == MinigameState::Unlocked;
    const std::string element = std::string(unlocked ? "1" : "0") + ";" + (isMinigameBeenPlayed ? "1" : "0");
    if (Element(minigame) != element) Unlocks().SetValue(index, element);
}

bool MinigameManager::IsNewMinigameAvailable() {
    for (Minigame minigame : {Minigame::PetsRacing, Minigame::Drawing, Minigame::HatDecoration, Minigame::Golf, Minigame::Jumper})
        if (GetMinigameState(minigame) == MinigameState::Unlocked && !IsMinigameBeenPlayed(minigame)) return true;
    return false;
}

// Reached through the story manager's event and also directly from OnSceneLoaded. A second run
// writes nothing, because SetMinigameState skips equal elements, and `load` keeps it silent.
void MinigameManager::OnStoryTimeManagerLoad() {
    storyTimeManagerLoaded = true;
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    for (const MinigameUnlock& unlock : minigameUnlockSO) {
        const std::string& key = unlock.activeAfterStorytime.name;
        const bool finished = stories && std::find(stories->FinishedStoryTimes.begin(), stories->FinishedStoryTimes.end(),
                                                   key) != stories->FinishedStoryTimes.end();
        // A "START" row needs no finished story, nor even a story manager. Rows whose story is
        // unfinished are left as saved; nothing is locked again here.
        if (finished || key == "START") SetMinigameState(unlock.minigame, MinigameState::Unlocked, true);
    }
}

void MinigameManager::OnStoryTimeFinished(std::string name) {
    // The loop goes on after a match because one story may open several minigames. With `load`
    // false the minigame window hears of each and can remove its lock.
    for (const MinigameUnlock& unlock : minigameUnlockSO)
        if (unlock.activeAfterStorytime.name == name) SetMinigameState(unlock.minigame, MinigameState::Unlocked, false);
}

// ---- hand-over ----

void MinigameManager::AddTravellingFluffin(const std::string& animalKey, bool clear) {
    if (clear) travellingFluffins.clear();
    if (std::find(travellingFluffins.begin(), travellingFluffins.end(), animalKey) == travellingFluffins.end())
        travellingFluffins.push_back(animalKey);
}

void MinigameManager::AddTravellingFluffins(const std::vector<std::string>& animalKeys, bool clear) {
    if (clear) travellingFluffins.clear();
    // The list was emptied once above. Passing `clear` on to each call would leave only the last
    // key.
    for (const std::string& key : animalKeys) AddTravellingFluffin(key, false);
}

void MinigameManager::AddDefaultTravellingFluffin() {
    AnimalManagerData* animals = AnimalManagerData::Instance();
    // Replaces the whole list. With an empty catalogue the travellers stay as they were.
    if (animals && !animals->Keys().empty()) AddTravellingFluffin(animals->Keys().front(), true);
}

std::string MinigameManager::SceneName(Minigame minigame) {
    switch (minigame) {
        case Minigame::Drawing: return "Drawing";
        case Minigame::HatDecoration: return "HatDecoration";
        case Minigame::Golf: return "Golf";
        case Minigame::Jumper: return "JumperV3";
        default: return "PetsRacing";
    }
}

bool MinigameManager::LoadMinigame(Minigame minigame, const std::string& additionalInstructions,
                                   bool didMinigameRestart) {
    if (travellingFluffins.empty()) AddDefaultTravellingFluffin();
    // The old instruction stays in force for a blank text, so a caller that wants none has to
    // clear it beforehand.
    if (!IsBlank(additionalInstructions)) minigameInstructions = additionalInstructions;
    minigameRestarted = didMinigameRestart;
    const std::string scene = SceneName(minigame);
    GameManager* game = GameManager::Instance.get();
    // Travellers, instruction and restart flag are already changed at this point, so a false
    // result, here or from ChangeScene, does not mean that nothing happened.
    if (!game) {
        platform::Log::Error("MinigameManager: cannot load the minigame scene " + scene + " without a GameManager");
        return false;
    }
    return game->ChangeScene(scene);
}

// ---- results ----

void MinigameManager::AddReceivedAward(const std::string& currencyName, int amount) {
    if (CurrencyManager* currencies = CurrencyManager::Instance.get())
        currencies->ChangeCurrency(currencyName, amount, false);
    else
        platform::Log::Error("MinigameManager: no currency manager to pay " + std::to_string(amount) + " " + currencyName);
    // Entries are appended and not summed: 5 of "a" and then 2 of "a" give "a,5;a,2;". The text
    // grows until the arrival in the house empties it.
    minigameRewards += currencyName + "," + std::to_string(amount) + ";";
}

void MinigameManager::AddMinigameCreation(const std::string& key, int craftedItemID, bool clear) {
    if (clear) minigameCreations.clear();
    std::vector<int>& ids = minigameCreations[key];
    if (std::find(ids.begin(), ids.end(), craftedItemID) == ids.end()) ids.push_back(craftedItemID);
}

// The pointer leads into minigameCreations and dangles once the map is cleared, so callers take
// what they need from it first.
const std::vector<int>* MinigameManager::GetMinigameCreations(const std::string& key) const {
    auto found = minigameCreations.find(key);
    return found == minigameCreations.end() ? nullptr : &found->second;
}

void MinigameManager::CompleteCurrentMinigame() {
    if (OnSetMinigameDebugComplete.Count() > 0) OnSetMinigameDebugComplete.InvokeGuarded("MinigameManager.OnSetMinigameDebugComplete");
}

// ---- arrival ----

void MinigameManager::OnSceneLoaded(const std::string& sceneName) {
    // The old subscription goes first, so two house loads in a row do not leave two of them.
    if (hintListening_) HintManager::OnHintManagerLoad.Remove(this, &MinigameManager::OnHintManagerLoad);
    hintListening_ = false;
    // Stored before the house test, so that the transition handler and the instruction check stop
    // acting as soon as another scene is loaded.
    justLoadedScene = sceneName;
    if (sceneName == "Drawing") platform::Log::Info("loaded minigame instructions:" + minigameInstructions);
    if (sceneName != "House") return;
    // Both flags speak of this house's managers. Values left from an earlier visit would let the
    // check run before the new managers have reported.
    storyTimeManagerLoaded = false;
    hintManagerLoaded = false;
    HintManager::OnHintManagerLoad.Add(this, &MinigameManager::OnHintManagerLoad);
    hintListening_ = true;
    // The house's story manager may have started before this event: it has reported already.
    if (StoryTimeManager::Instance) OnStoryTimeManagerLoad();
}

void MinigameManager::OnHintManagerLoad() { hintManagerLoaded = true; }

void MinigameManager::OnTransitionStateChanged(TransitionState state) {
    if (state != TransitionState::AnimateInDone || justLoadedScene != "House") return;
    // The star bar read the rewards on its first frame, before the uncover ended.
    minigameRewards.clear();
    MinigameInstructionsCheck();
}

std::string MinigameManager::InstructionKey(const std::string& instructions) {
    // Without a ';' the search gives npos and the whole text is the key: "3;7" and "3" both give
    // "3".
    return instructions.substr(0, instructions.find(';'));
}

int MinigameManager::InstructionTemplate(const std::string& instructions) {
    const auto separator = instructions.find(';');
    if (separator == std::string::npos) return 0;
    int value = 0;
    // "3;7" gives 7. The result 0 can mean a written 0 as well as a missing or unreadable number.
    return SaveDataValueText<int>::TryParse(std::string_view(instructions).substr(separator + 1), value) ? value : 0;
}

// Creations and instruction go together, since either one left behind could be acted on at the
// next arrival.
void MinigameManager::ClearPending() {
    minigameCreations.clear();
    minigameInstructions.clear();
}

void MinigameManager::MinigameInstructionsCheck() {
    // Returning here clears nothing, so the instruction and creations stay pending.
    if (justLoadedScene != "House" || !hintManagerLoaded || !storyTimeManagerLoaded) return;
    IHouseDrawingHanger* hanger = engine::Service<IHouseDrawingHanger>::Get();
    engine::Ref<MinigameManager> self(this);
    auto done = [self](bool didAdd) {
        // The callback may come after a camera move, when the frame can be gone. The hanger is
        // fetched anew below for the same reason.
        if (!self) return;
        if (didAdd)
            if (IHouseDrawingHanger* sound = engine::Service<IHouseDrawingHanger>::Get()) sound->PlayDrawingHangSound();
        // Cleared whether or not the drawing was added, so a refused drawing is not tried again.
        self->ClearPending();
    };
    // Without an instruction only a creation stored under "House" counts, and no hint or box is
    // looked up.
    if (IsBlank(minigameInstructions)) {
        const std::vector<int>* creations = GetMinigameCreations(CREATION_FOR_HOUSE_STRING);
        if (!creations || creations->empty()) return;
        if (!hanger) {
            // The drawing waits for a house with slots.
            platform::Log::Error("MinigameManager: no drawing slots in the house to hang drawing " +
                                 std::to_string(creations->front()));
            return;
        }
        hanger->AddDrawingToRandomSlot(creations->front(), done);
        return;
    }
    // A copy, so it stays valid when hanging finishes at once and clears minigameInstructions.
    const std::string key = InstructionKey(minigameInstructions);
    if (const std::vector<int>* creations = GetMinigameCreations(key); creations && !creations->empty()) {
        // Hanging may finish at once and clear the creations: keep the id, not the list.
        const int drawing = creations->front();
        int slot = 0;
        // A numeric key names a slot: with "3;7" the first creation goes to slot 3. Other keys
        // hang nothing and only take part in the lookups below.
        if (SaveDataValueText<int>::TryParse(key, slot)) {
            if (hanger)
                hanger->AddDrawingToSlot(slot, drawing, true, false, true, done);
            else
                platform::Log::Error("MinigameManager: no drawing slots in the house for slot " + key);
        }
        platform::Log::Info("do actions with " + std::to_string(drawing) + " for story \"" + key +
                            "\" hintmanager: " + (HintManager::Instance ? "HintManager" : "null"));
    }
    // No match ends the method, so the key is tried as a hint, an item box and an egg box in turn.
    // Clearing more than once is harmless because the second time finds nothing.
    if (HintManager* hints = HintManager::Instance.get())
        if (PressableHint* hint = hints->GetStoryHint(key)) {
            hint->OnHintPress();
            ClearPending();
        }
    if (ItemManager* items = ItemManager::Instance.get()) {
        if (ItemBox* box = items->GetItemBox(key)) {
            box->OnClickEnd({0, 0, 0});
            ClearPending();
        }
        if (EggBox* box = items->GetEggBox(key)) {
            box->OnClickEnd({0, 0, 0});
            ClearPending();
        }
    }
}
