/*
 * Resolves a story key to its definition through the running manager's catalogue, keeping the
 * result after the first successful lookup.
 */
#include "story/StoryTimeItem.h"

#include "story/StoryTimeManager.h"
#include "story/StoryTimeManagerData.h"

std::shared_ptr<StoryTimeScriptableObject> StoryTimeItem::StoryTime() {
    if (storyTime) return storyTime;
    StoryTimeManager* manager = StoryTimeManager::Instance.get();
    if (!manager || !manager->manager) return nullptr;
    storyTime = manager->manager->GetStoryTime(name);
    return storyTime;
}
