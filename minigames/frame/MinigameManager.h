#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "foundation/common/IMinigameFrame.h"
#include "foundation/common/Minigame.h"
#include "foundation/save/SaveDataContainer.h"

/// The minigame frame: what the minigames paid out, for the house to show on return.
class MinigameManager : public engine::Behaviour, public IMinigameFrame {
public:
    /// The live frame manager.
    static inline engine::Ref<MinigameManager> Instance;

    /// The rewards the last minigame paid: entries of currency key, ",", amount, each followed by
    /// ";" (the balances were already changed). Empty or blank when there are none.
    std::string minigameRewards;

    /// Saved key of the unlock list: per minigame index, "<state digit>;<played digit>", '|'-joined.
    static constexpr const char* UNLOCKED_MINIGAMES_SAVED_DATA_STRING = "Unlocked_Minigames";
    /// Instruction text handed into the next minigame and back.
    std::string minigameInstructions;
    /// Creature keys that come along into the next minigame.
    std::vector<std::string> travellingFluffins;
    /// The next minigame is a restart.
    bool minigameRestarted = false;

    /// The saved state: the first character of the minigame's element; an empty element is Locked.
    MinigameState GetMinigameState(Minigame minigame) override;
    /// Writes the state digit, keeping the played digit.
    void SetMinigameState(Minigame minigame, MinigameState state);
    /// Adds the creature to the travellers (emptying the list first with `clear`), once.
    void AddTravellingFluffin(const std::string& animalKey, bool clear);
    /// Starts a minigame: travellers (the catalogue's first creature when none), instructions
    /// (a blank text keeps the old), restart flag, then the scene change through GameManager.
    /// Whether the change was accepted (a running transition or a missing scene refuse, logged).
    bool LoadMinigame(Minigame minigame, const std::string& additionalInstructions, bool didMinigameRestart) override;
    const std::string& MinigameRewards() const override { return minigameRewards; }
    void ClearMinigameRewards() override { minigameRewards.clear(); }
    const std::string& MinigameInstructions() const override { return minigameInstructions; }
    void ClearMinigameInstructions() override { minigameInstructions.clear(); }
    /// The scene of a minigame ("JumperV3" for Jumper; any other value "PetsRacing").
    static std::string SceneName(Minigame minigame);

    /// The first frame manager becomes the instance (and answers IMinigameFrame); it stops being it
    /// when destroyed.
    void Awake() override;
    void OnDestroy() override;

private:
    SaveDataContainer<std::string>& Unlocks();
    std::unique_ptr<SaveDataContainer<std::string>> unlocks_;
};
