#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

/// The minigame frame: what the minigames paid out, for the house to show on return.
class MinigameManager : public engine::Behaviour {
public:
    /// The live frame manager.
    static inline engine::Ref<MinigameManager> Instance;

    /// The rewards the last minigame paid: entries of currency key, ",", amount, each followed by
    /// ";" (the balances were already changed). Empty or blank when there are none.
    std::string minigameRewards;

    /// The first frame manager becomes the instance; it stops being it when destroyed.
    void Awake() override;
    void OnDestroy() override;
};
