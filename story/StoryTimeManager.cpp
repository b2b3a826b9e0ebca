#include "story/StoryTimeManager.h"

#include "engine/core/Engine.h"

void StoryTimeManager::Start() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Initialize();
}

void StoryTimeManager::Initialize() { Instance = this; }

void StoryTimeManager::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
}
