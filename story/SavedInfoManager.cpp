#include "story/SavedInfoManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

void SavedInfoManager::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(this);
        return;
    }
    Instance = this;
    savedDataContainer.clear();
    engine::KeepAcrossScenes(gameObject());
}

void SavedInfoManager::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}

std::string SavedInfoManager::GetInfo(const std::string& key) const {
    auto found = savedDataContainer.find(key);
    return found == savedDataContainer.end() ? "" : found->second;
}
