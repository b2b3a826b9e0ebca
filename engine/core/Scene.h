#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };
enum class ThreadPriority { Low, BelowNormal, Normal, High };

/// A loaded scene: the root objects built for it.
class Scene {
public:
    const std::string& name() const { return name_; }
    /// Index in the scene list; -1 for the set of objects kept across scenes.
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    /// Root objects in creation order (objects waiting for the destroy sweep included).
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class Engine;
    friend class SceneManager;
    std::string name_;
    int buildIndex_ = -1;
    bool loaded_ = false;
    int id_ = 0;
};

/// Progress of an asynchronous scene or resource load.
class AsyncOperation {
public:
    /// 0..1; a scene load whose activation is held stops at 0.9.
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool allowSceneActivation = true;
    ThreadPriority priority = ThreadPriority::Normal;
    /// Raised once, on the main thread, when the operation is done.
    Event<AsyncOperation&> completed;

private:
    friend class SceneManager;
    friend class Engine;
    float progress_ = 0;
    bool done_ = false;
    int framesLoaded_ = 0;
};

/// Builds a scene's objects (called with the new scene active).
using SceneBuilder = std::function<void()>;

/// The program's scene list: names in build order, each with its builder.
class SceneList {
public:
    static void Register(const std::string& name, SceneBuilder builder);
    static void Clear();
    /// Index of a scene name, or -1.
    static int IndexOf(const std::string& name);
    static int Count();
    static const std::string& NameAt(int index);
    static const SceneBuilder& BuilderAt(int index);
};

/// Loading and the load events.
class SceneManager {
public:
    /// Starts an asynchronous load; nullptr (with an error logged) for a name not in the scene list,
    /// in which case nothing changes.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static Scene* GetActiveScene();
    static int sceneCountInBuildSettings() { return SceneList::Count(); }
    /// Frames a load takes to reach 0.9 (default 1).
    static void SetLoadFrames(int frames);
    static int loadFrames();

    static Event<Scene*, LoadSceneMode> sceneLoaded;
    static Event<Scene*> sceneUnloaded;
    static Event<Scene*, Scene*> activeSceneChanged;
};

}  // namespace engine
