#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/common/IMinigameFrame.h"
#include "foundation/common/Minigame.h"
#include "foundation/save/SaveDataContainer.h"
#include "story/StoryTimeItem.h"

enum class TransitionState;

/// One row of the unlock table: the minigame opens when its story first finishes ("START": from
/// the beginning).
struct MinigameUnlock {
    Minigame minigame = Minigame::Jumper;
    StoryTimeItem activeAfterStorytime;
};

/// How the frame hangs a drawing that came back from the colouring: the house's drawing slots
/// answer it while the house lives. `done(didAdd)` comes once, maybe after a camera move.
class IHouseDrawingHanger {
public:
    virtual ~IHouseDrawingHanger() = default;
    using Done = std::function<void(bool didAdd)>;
    virtual void AddDrawingToRandomSlot(int craftedItemId, Done done) = 0;
    virtual void AddDrawingToSlot(int slot, int craftedItemId, bool isUserInteracting, bool unlockSlot,
                                  bool cameraMove, Done done) = 0;
    /// Played when a drawing was hung.
    virtual void PlayDrawingHangSound() = 0;
};

/// The minigame frame, for the program's whole run: which minigames are unlocked and played
/// (saved), the launch of a minigame with its travellers and instruction, and what comes back to
/// the house (the rewards text for the star bar, the crafted creations, the instruction that says
/// what to do on arrival).
class MinigameManager : public engine::Behaviour, public IMinigameFrame {
public:
    /// A finished story has just unlocked a minigame.
    static inline engine::Event<Minigame, MinigameState> OnMinigameStateChanged{true};
    /// Saved key of the unlock list: per minigame index, "<state digit>;<played digit>", '|'-joined.
    static constexpr const char* UNLOCKED_MINIGAMES_SAVED_DATA_STRING = "Unlocked_Minigames";
    /// Creation key of a minigame that ran without instructions.
    static constexpr const char* CREATION_FOR_HOUSE_STRING = "House";
    /// The content file of the unlock table.
    static constexpr const char* UNLOCK_TABLE_PATH = "catalogues/minigames";

    /// The live frame manager.
    static inline engine::Ref<MinigameManager> Instance;

    /// Debug request: win the running minigame now.
    engine::Event<> OnSetMinigameDebugComplete;
    /// The unlock table (read from UNLOCK_TABLE_PATH when the frame is made and this is empty).
    std::vector<MinigameUnlock> minigameUnlockSO;
    /// Level chosen by the debug console; -1 for none.
    int debugSelectedLevel = -1;
    /// Instruction text handed into the next minigame and back.
    std::string minigameInstructions;
    /// Crafted item ids made in minigames, per key; each id once per key.
    std::map<std::string, std::vector<int>> minigameCreations;
    /// The scene loaded last.
    std::string justLoadedScene;
    /// The rewards the last minigame paid: entries of currency key, ",", amount, each followed by
    /// ";" (the balances were already changed), or "craftedItem,<id>". Empty or blank for none.
    std::string minigameRewards;
    /// Creature keys that come along into the next minigame.
    std::vector<std::string> travellingFluffins;
    /// The house's story manager and hint manager have reported loaded since the house loaded.
    bool storyTimeManagerLoaded = false;
    bool hintManagerLoaded = false;
    /// The next minigame is a restart.
    bool minigameRestarted = false;

    // ---- state ----
    /// The first character of the minigame's element; an empty or non-digit element is Locked.
    MinigameState GetMinigameState(Minigame minigame) override;
    /// Played: a ';' above position 0 with "1" right after it.
    bool IsMinigameBeenPlayed(Minigame minigame);
    /// Writes the state digit, keeping the played digit; unless `load`, raises OnMinigameStateChanged.
    void SetMinigameState(Minigame minigame, MinigameState state, bool load = false);
    /// Writes the played digit, keeping the state digit.
    void SetMinigameIsPlayed(Minigame minigame, bool isMinigameBeenPlayed);
    /// Some minigame is unlocked and not played yet.
    bool IsNewMinigameAvailable();

    // ---- hand-over into the minigame ----
    void SetMinigameInstructions(const std::string& instructions) { minigameInstructions = instructions; }
    const std::string& GetMinigameInstructions() const { return minigameInstructions; }
    bool DidMinigameRestart() const { return minigameRestarted; }
    void SetMinigameRestart(bool restart) { minigameRestarted = restart; }
    /// Adds the creature to the travellers (emptying the list first with `clear`), once.
    void AddTravellingFluffin(const std::string& animalKey, bool clear);
    void AddTravellingFluffins(const std::vector<std::string>& animalKeys, bool clear);
    const std::vector<std::string>& GetTravellingFluffins() const { return travellingFluffins; }
    /// The creature catalogue's first creature becomes the only traveller (none without a catalogue).
    void AddDefaultTravellingFluffin();
    /// Starts a minigame: travellers (the catalogue's first creature when none), instructions
    /// (a blank text keeps the old), restart flag, then the scene change through GameManager.
    /// Whether the change was accepted (a running transition or a missing scene refuse, logged).
    bool LoadMinigame(Minigame minigame, const std::string& additionalInstructions, bool didMinigameRestart) override;
    /// The scene of a minigame ("JumperV3" for Jumper; any other value "PetsRacing").
    static std::string SceneName(Minigame minigame);

    // ---- results back to the house ----
    /// Pays the amount at once and appends "<currency>,<amount>;" to the rewards text.
    void AddReceivedAward(const std::string& currencyName, int amount);
    void SetReceivedAward(const std::string& rewards) { minigameRewards = rewards; }
    const std::string& GetReceivedAward() const { return minigameRewards; }
    /// Records a crafted item under `key` (all earlier creations dropped first with `clear`).
    void AddMinigameCreation(const std::string& key, int craftedItemID, bool clear);
    /// The creations of `key`; nullptr when the key has none.
    const std::vector<int>* GetMinigameCreations(const std::string& key) const;
    void ClearMinigameCreations() { minigameCreations.clear(); }

    /// Debug: the running minigame wins now (when one listens).
    void CompleteCurrentMinigame();

    /// What to do with the instruction and creations on arrival in the house: hang the drawing,
    /// press the story's hint, tap the box. Runs only once both house managers reported loaded.
    void MinigameInstructionsCheck();

    // ---- IMinigameFrame ----
    const std::string& MinigameRewards() const override { return minigameRewards; }
    void ClearMinigameRewards() override { minigameRewards.clear(); }
    const std::string& MinigameInstructions() const override { return minigameInstructions; }
    void ClearMinigameInstructions() override { minigameInstructions.clear(); }

    /// The instruction's key (before the first ';') and template number (after it; 0 when absent
    /// or not a number).
    static std::string InstructionKey(const std::string& instructions);
    static int InstructionTemplate(const std::string& instructions);
    /// Reads the unlock table of a content file's text; rows that name no known minigame are
    /// logged and skipped.
    static std::vector<MinigameUnlock> ReadUnlockTable(const std::string& text, const std::string& source);

    /// The first frame manager becomes the instance (and answers IMinigameFrame); a second copy
    /// removes itself.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    SaveDataContainer<std::string>& Unlocks();
    std::string Element(Minigame minigame);
    void ListenToTransitions();
    void OnStoryTimeManagerLoad();
    void OnStoryTimeFinished(std::string name);
    void OnSceneLoaded(const std::string& sceneName);
    void OnTransitionStateChanged(TransitionState state);
    void OnHintManagerLoad();
    void ClearPending();

    std::unique_ptr<SaveDataContainer<std::string>> unlocks_;
    bool live_ = false;
    engine::Ref<engine::Behaviour> transitionsListened_;
    engine::Event<const std::string&>::Token sceneLoadedToken_{};
    engine::Event<TransitionState>::Token transitionToken_{};
    bool hintListening_ = false;
};
