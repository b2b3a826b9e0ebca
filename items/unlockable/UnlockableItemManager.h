#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class UnlockableItemManagerData;
struct UnlockableItemScriptableObject;

/// Puts the house's story-governed objects in place: at set-up those whose story was played
/// (or "START") and not yet taken away, then adds and removes them as stories finish. Story
/// graphs also bring objects in for the length of one story. One per house scene.
class UnlockableItemManager : public engine::Behaviour {
public:
    static inline engine::Ref<UnlockableItemManager> Instance;
    /// Raised once the first objects are in place.
    static inline engine::Event<> OnUnlockableItemManagerLoaded{true};

    /// The catalogue; the live one when none was set on the scene object.
    std::shared_ptr<UnlockableItemManagerData> catalogue;
    /// Default parent of the objects.
    engine::Ref<engine::Transform> objectParent;
    /// The objects made and kept here, by name (those brought in by a story are not).
    std::map<std::string, engine::Ref<engine::GameObject>> spawnedObjects;

    UnlockableItemManagerData* Manager() const;

    /// The object under `name`: the one already kept, else a new one from the record's template at
    /// its position and rotation under its parent (nullptr, logged, when the template is missing).
    /// With `spawnedDuringStoryTime` it is handed to the story runner, which destroys it when the
    /// story ends, and not kept here.
    engine::GameObject* SpawnItem(const std::string& name, const UnlockableItemScriptableObject& item,
                                  bool spawnedDuringStoryTime);
    /// Destroys the object kept under `name` (logged either way).
    void DespawnItem(const std::string& name);
    /// Destroys a kept object by the name it is kept under.
    void DespawnItem(engine::GameObject* object);

    /// Becomes the instance and gives the story units its spawn and despawn.
    void Awake() override;
    void OnDestroy() override;

private:
    void Initialize();
    void OnStoryManagerLoad();
    void OnStoryTimeFinished(std::string storyKey);
    engine::Transform* ParentFor(const std::string& root) const;
    bool initialised_ = false;
};
