/*
 * Holds the text table behind a single instance that survives scene changes and is published as
 * the IStoryInfoTable service.
 */
#include "story/SavedInfoManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"

void SavedInfoManager::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(this);
        return;
    }
    Instance = this;
    engine::Service<IStoryInfoTable>::Set(this);
    savedDataContainer.clear();
    engine::KeepAcrossScenes(gameObject());
}

void SavedInfoManager::OnDestroy() {
    // A duplicate that destroyed itself in Awake also ends here and must not reset the first one's
    // pointer.
    if (Instance.get() == this) Instance.reset();
    engine::Service<IStoryInfoTable>::Clear(this);
}

std::string SavedInfoManager::GetInfo(const std::string& key) const {
    auto found = savedDataContainer.find(key);
    return found == savedDataContainer.end() ? "" : found->second;
}
