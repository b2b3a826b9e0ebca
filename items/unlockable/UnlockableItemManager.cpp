/*
 * Keeps the set of spawned objects in step with the stories already played. Awake claims the
 * single instance and runs Initialize, at once or as soon as the story manager has loaded;
 * Initialize places what past stories call for and subscribes to later finishes. From then on
 * OnStoryTimeFinished spawns and despawns by comparing the finished key with both story names of
 * each record. spawnedObjects is the shared state: it prevents doubles and is how a despawn finds
 * its object.
 */
#include "items/unlockable/UnlockableItemManager.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "items/unlockable/UnlockableItemManagerData.h"
#include "platform/Log.h"
#include "items/unlockable/UnlockableItemReference.h"
#include "story/StoryTimeManager.h"
#include "story/StoryTimeRunner.h"

namespace {

constexpr const char* kStartStory = "START";

bool IsFinished(const StoryTimeManager* stories, const std::string& key) {
    if (!stories || key.empty()) return false;
    const auto& finished = stories->FinishedStoryTimes;
    return std::find(finished.begin(), finished.end(), key) != finished.end();
}

}  // namespace

// A catalogue set on this object goes first; the live one is looked up on each call, so it may
// appear or change later.
UnlockableItemManagerData* UnlockableItemManager::Manager() const {
    return catalogue ? catalogue.get() : UnlockableItemManagerData::Instance();
}

void UnlockableItemManager::Awake() {
    // A second manager removes its whole object and subscribes to nothing, so the first one stays
    // in charge.
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    // The finished stories decide what is placed, so without a story manager the set-up waits for
    // its load event.
    if (StoryTimeManager::Instance)
        Initialize();
    else
        StoryTimeManager::OnStoryTimeManagerLoad.Add(this, &UnlockableItemManager::OnStoryManagerLoad);
}

void UnlockableItemManager::OnStoryManagerLoad() {
    // Unsubscribed first, so a later load of the story manager does not place everything a second
    // time.
    StoryTimeManager::OnStoryTimeManagerLoad.Remove(this, &UnlockableItemManager::OnStoryManagerLoad);
    Initialize();
}

void UnlockableItemManager::OnDestroy() {
    // A duplicate destroyed by Awake also gets here; it must not clear the instance that belongs
    // to the live manager.
    if (Instance.get() != this) return;
    Instance.reset();
    StoryTimeManager::OnStoryTimeManagerLoad.Remove(this, &UnlockableItemManager::OnStoryManagerLoad);
    StoryTimeManager::OnStoryTimeFinished.Remove(this, &UnlockableItemManager::OnStoryTimeFinished);
}

void UnlockableItemManager::Initialize() {
    // Guards the subscription alone: a repeated call goes through the catalogue again but does not
    // make each finished story count twice.
    if (!initialised_) {
        StoryTimeManager::OnStoryTimeFinished.Add(this, &UnlockableItemManager::OnStoryTimeFinished);
        initialised_ = true;
    }
    const StoryTimeManager* stories = StoryTimeManager::Instance.get();
    if (UnlockableItemManagerData* data = Manager()) {
        const auto entries = data->itemDict();
        for (const auto& entry : entries) {
            const UnlockableItemScriptableObject& item = entry.Value;
            bool visible = item.activeAfterStorytime.name == kStartStory;
            if (stories) {
                // The taking-away story wins whatever the order of the list, because finding it
                // ends the search. With activeAfter A and inactiveAfter B, both [A, B] and [B, A]
                // leave the object out, and [A] alone shows it. A "START" record begins as visible
                // and can only be taken away here.
                for (const std::string& story : stories->FinishedStoryTimes) {
                    if (story == item.activeAfterStorytime.name) visible = true;
                    if (!item.inactiveAfterStorytime.name.empty() && story == item.inactiveAfterStorytime.name) {
                        visible = false;
                        break;
                    }
                }
            }
            if (visible) SpawnItem(entry.Key, item, false);
        }
    }
    // Raised even when there is no catalogue, so listeners are not left waiting for a house
    // without such objects.
    OnUnlockableItemManagerLoaded.Invoke();
}

void UnlockableItemManager::OnStoryTimeFinished(std::string storyKey) {
    UnlockableItemManagerData* data = Manager();
    if (!data) return;
    const StoryTimeManager* stories = StoryTimeManager::Instance.get();
    // Copied: spawning runs the objects' own code, which may change the catalogue.
    const auto entries = data->itemDict();
    for (const auto& entry : entries) {
        const UnlockableItemScriptableObject& item = entry.Value;
        const std::string& gone = item.inactiveAfterStorytime.name;
        // An object whose taking-away story is already played never comes back, whatever the order.
        if (item.activeAfterStorytime.name == storyKey && gone != storyKey && !IsFinished(stories, gone))
            SpawnItem(entry.Key, item, false);
        // An empty name means the object is never taken away, so it must not match an empty story
        // key.
        if (!gone.empty() && gone == storyKey) DespawnItem(entry.Key);
    }
}

engine::GameObject* UnlockableItemManager::SpawnItem(const std::string& name, const UnlockableItemScriptableObject& item,
                                                     bool spawnedDuringStoryTime) {
    // The name is the identity: asking twice returns the same object, also when the second request
    // comes from a story, and in that case the object stays with this manager.
    if (auto found = spawnedObjects.find(name); found != spawnedObjects.end()) {
        if (found->second) return found->second.get();
        spawnedObjects.erase(found);  // destroyed from outside: make it again
    }
    auto templ = item.UnlockableItemTemplate();
    if (!templ) {
        platform::Log::Error("Unlockable item " + name + ": there is no template \"Unlockable Items/" +
                             item.templateName + "\"; it is not placed");
        return nullptr;
    }
    engine::GameObject* object =
        engine::Instantiate(*templ, ParentFor(item.root), item.pos, engine::Quat::Euler(item.rot));
    if (!object) return nullptr;
    // The record holds a world position and rotation, so both are written with the world setters
    // once the object has its parent.
    object->transform()->SetPosition(item.pos);
    object->transform()->SetRotation(engine::Quat::Euler(item.rot));
    if (spawnedDuringStoryTime) {
        StoryTimeManager* stories = StoryTimeManager::Instance.get();
        if (StoryTimeRunner* runner = stories ? stories->Runner() : nullptr)
            runner->AddSpawnedObjectToCreateObjectsList(object);
        else
            platform::Log::Warning("Unlockable item " + name + " was brought in for a story, but no story runs to take it");
        // Left out of spawnedObjects, so neither DespawnItem can find it and a kept object may
        // later be made under the same name.
        return object;
    }
    spawnedObjects[name] = object;
    return object;
}

void UnlockableItemManager::DespawnItem(const std::string& name) {
    // An empty name is treated as not found; the overload taking an object relies on this to log a
    // miss.
    auto found = name.empty() ? spawnedObjects.end() : spawnedObjects.find(name);
    if (found == spawnedObjects.end()) {
        platform::Log::Info("Item " + name + " doesn't exist in list can't despawn!");
        return;
    }
    engine::GameObject* object = found->second.get();
    // The entry goes before the object does, so the map no longer offers it while it is being
    // destroyed.
    spawnedObjects.erase(found);
    if (object) engine::Destroy(object);
    platform::Log::Info("Item " + name + " despawned!");
}

void UnlockableItemManager::DespawnItem(engine::GameObject* object) {
    for (const auto& [name, kept] : spawnedObjects) {
        if (kept.get() == object) {
            // Copied because the name refers to the key inside the map, which the erase destroys
            // while DespawnItem still needs it for its log line.
            const std::string key = name;
            DespawnItem(key);
            return;
        }
    }
    DespawnItem(std::string());
}

// Splits the path at its first slash: "A/B/C" looks for a root object "A" and then for "B/C" below
// it, while a plain "A" is the root object itself. An empty path or a missing scene gives the
// default parent without a warning.
engine::Transform* UnlockableItemManager::ParentFor(const std::string& root) const {
    engine::Transform* fallback = objectParent.get();
    if (root.empty()) return fallback;
    const auto slash = root.find('/');
    const std::string top = root.substr(0, slash);
    engine::Scene* scene = engine::Engine::Current().activeScene();
    if (!scene) return fallback;
    for (engine::GameObject* object : scene->GetRootGameObjects()) {
        if (object->name() != top || object->IsMarkedForDestroy()) continue;
        if (slash == std::string::npos) return object->transform();
        if (engine::Transform* child = object->transform()->Find(root.substr(slash + 1))) return child;
        // The first live root of that name settles it; a second one with the same name is not
        // searched.
        break;
    }
    platform::Log::Warning("Unlockable item parent \"" + root + "\" is not in the scene; the default parent is used");
    return fallback;
}
