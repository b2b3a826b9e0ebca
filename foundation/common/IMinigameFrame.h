#pragma once
#include <string>

#include "foundation/common/Minigame.h"

/// What the folders below the minigames ask of the minigame frame: what the last minigame paid
/// (the star bar flies it in when the house comes back) and brought back (the story price window
/// fills a drawing place from it), and opening a minigame. `MinigameManager` answers while it
/// lives; without it no minigame paid or brought anything, and none opens.
class IMinigameFrame {
public:
    virtual ~IMinigameFrame() = default;
    /// Entries of currency key, ",", amount, each followed by ";"; empty or blank for none.
    virtual const std::string& MinigameRewards() const = 0;
    virtual void ClearMinigameRewards() = 0;
    /// The instruction text handed into the next minigame and back.
    virtual const std::string& MinigameInstructions() const = 0;
    virtual void ClearMinigameInstructions() = 0;
    virtual MinigameState GetMinigameState(Minigame minigame) = 0;
    /// Whether the scene change was accepted.
    virtual bool LoadMinigame(Minigame minigame, const std::string& additionalInstructions,
                              bool didMinigameRestart) = 0;
};
