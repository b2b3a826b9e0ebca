#include "minigames/frame/MinigameManager.h"

#include <algorithm>

#include "creatures/registry/AnimalManagerData.h"
#include "engine/core/Service.h"
#include "foundation/scene/GameManager.h"
#include "platform/Log.h"

void MinigameManager::Awake() {
    if (Instance) return;
    Instance = this;
    engine::Service<IMinigameFrame>::Set(this);
}

void MinigameManager::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
    engine::Service<IMinigameFrame>::Clear(this);
}

SaveDataContainer<std::string>& MinigameManager::Unlocks() {
    if (!unlocks_)
        unlocks_ = std::make_unique<SaveDataContainer<std::string>>(UNLOCKED_MINIGAMES_SAVED_DATA_STRING, "0;0", '|',
                                                                     true, true);
    return *unlocks_;
}

MinigameState MinigameManager::GetMinigameState(Minigame minigame) {
    const int index = static_cast<int>(minigame);
    SaveDataContainer<std::string>& unlocks = Unlocks();
    if (index < 0 || index >= unlocks.Length()) return MinigameState::Locked;
    const std::string element = unlocks[index];
    return !element.empty() && element[0] == '1' ? MinigameState::Unlocked : MinigameState::Locked;
}

void MinigameManager::SetMinigameState(Minigame minigame, MinigameState state) {
    const int index = static_cast<int>(minigame);
    SaveDataContainer<std::string>& unlocks = Unlocks();
    const std::string element = index < unlocks.Length() ? unlocks[index] : std::string("0;0");
    const auto separator = element.find(';');
    const bool played = separator != std::string::npos && separator > 0 && element.substr(separator + 1, 1) == "1";
    unlocks.SetValue(index, std::string(state == MinigameState::Unlocked ? "1" : "0") + ";" + (played ? "1" : "0"));
}

void MinigameManager::AddTravellingFluffin(const std::string& animalKey, bool clear) {
    if (clear) travellingFluffins.clear();
    if (std::find(travellingFluffins.begin(), travellingFluffins.end(), animalKey) == travellingFluffins.end())
        travellingFluffins.push_back(animalKey);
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
    if (travellingFluffins.empty()) {
        AnimalManagerData* animals = AnimalManagerData::Instance();
        if (animals && !animals->Keys().empty()) AddTravellingFluffin(animals->Keys().front(), true);
    }
    if (additionalInstructions.find_first_not_of(" \t\r\n") != std::string::npos)
        minigameInstructions = additionalInstructions;
    minigameRestarted = didMinigameRestart;
    const std::string scene = SceneName(minigame);
    GameManager* game = GameManager::Instance.get();
    if (!game) {
        platform::Log::Error("MinigameManager: cannot load the minigame scene " + scene + " without a GameManager");
        return false;
    }
    return game->ChangeScene(scene);
}
