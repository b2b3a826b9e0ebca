#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

/// Authored text read by resource path (JSON documents, the embedded configuration...).
struct TextAsset {
    std::string path;
    std::string text;
};

/// A template object (prefab): a factory that builds a fresh tree under `parent`.
struct Template {
    std::string name;
    std::function<GameObject*(Transform* parent)> build;
    /// An inactive template gives inactive copies.
    bool active = true;
};

/// A background resource load; `asset` is set when done (empty when the path has no resource).
struct ResourceRequest {
    bool isDone() const { return done; }
    bool done = false;
    std::shared_ptr<void> asset;
    template <class T> std::shared_ptr<T> Get() const { return std::static_pointer_cast<T>(asset); }
};

/// Assets by resource path ("Unlockable Items/Lamp", "Story Flows/Intro"...). In-memory registrations
/// come first; text assets fall back to files under the content folder (path, then path + ".json",
/// then path + ".txt").
class Resources {
public:
    template <class T> static void Register(const std::string& path, std::shared_ptr<T> asset) {
        RegisterErased(path, std::type_index(typeid(T)), std::move(asset));
    }
    /// The asset, or nullptr when there is none of that type at that path.
    template <class T> static std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadErased(path, std::type_index(typeid(T))));
    }
    /// Loads in the background: done on the main thread one frame later at the earliest, then
    /// `onLoaded` (if given) is called with the asset (nullptr when absent).
    template <class T>
    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path,
                                                      std::function<void(std::shared_ptr<T>)> onLoaded = {}) {
        return LoadAsyncErased(path, std::type_index(typeid(T)), [onLoaded](std::shared_ptr<void> asset) {
            if (onLoaded) onLoaded(std::static_pointer_cast<T>(asset));
        });
    }
    static void Unregister(const std::string& path);
    /// Drops every registration (between tests).
    static void Clear();

    /// Folder that holds the authored content files.
    static void SetContentRoot(const std::string& folder);
    static const std::string& contentRoot();

private:
    static void RegisterErased(const std::string& path, std::type_index type, std::shared_ptr<void> asset);
    static std::shared_ptr<void> LoadErased(const std::string& path, std::type_index type);
    static std::shared_ptr<ResourceRequest> LoadAsyncErased(const std::string& path, std::type_index type,
                                                            std::function<void(std::shared_ptr<void>)> done);
};

/// Builds a copy of a template: the whole tree exists before any of its behaviours wakes, and
/// their Awake/OnEnable have run when this returns. The copy is named "<template>(Clone)".
GameObject* Instantiate(const Template& original, Transform* parent = nullptr,
                        std::optional<Vec3> position = std::nullopt, std::optional<Quat> rotation = std::nullopt);
/// The template at `path` instantiated, or nullptr (with an error logged) when there is none.
GameObject* Instantiate(const std::string& templatePath, Transform* parent = nullptr);

}  // namespace engine
