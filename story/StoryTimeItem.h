#pragma once
#include <memory>
#include <string>

struct StoryTimeScriptableObject;

/// A reference to a story kept in other catalogues (rooms, minigame doors, unlockable items, the
/// tutorial): the story key, and the definition once it has been found. "START" means open from
/// the beginning; rooms also read "END" as never.
struct StoryTimeItem {
    std::string name;
    std::shared_ptr<StoryTimeScriptableObject> storyTime;

    /// The definition: looked up once by name in the running story manager's catalogue and kept;
    /// nullptr while the catalogue lacks the key (the next read tries again).
    std::shared_ptr<StoryTimeScriptableObject> StoryTime();
};
