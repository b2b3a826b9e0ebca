#include "minigames/frame/MinigameManager.h"

void MinigameManager::Awake() {
    if (!Instance) Instance = this;
}

void MinigameManager::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}
