/*
 * Keeps the list of scene names with their builders and carries out scene loads. A valid request
 * is queued in `loads_` as a PendingLoad, and the caller shares its AsyncOperation.
 * ProcessSceneLoads moves the front entry on by one step per call; once its frames are counted and
 * activation is allowed, it passes the entry to ActivateScene. That takes down the old scenes for
 * a Single load, runs the builder and completes the operation. LoadFirstScene goes straight to
 * ActivateScene, without the queue.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GuardedCall.h"
#include "platform/Log.h"

namespace engine {
namespace {

struct SceneEntry {
    std::string name;
    SceneBuilder builder;
};

// The list is built on first use, so static initializers in other sources can register scenes
// before this source's own globals are set up.
std::vector<SceneEntry>& Entries() {
    static std::vector<SceneEntry> entries;
    return entries;
}

int loadFrameCount = 1;

}  // namespace

Event<Scene*, LoadSceneMode> SceneManager::sceneLoaded{true};
Event<Scene*> SceneManager::sceneUnloaded{true};
Event<Scene*, Scene*> SceneManager::activeSceneChanged{true};

// Walks every object of the engine, so the cost grows with all objects, not just this scene's. The
// result is a snapshot of raw pointers that does not own the objects.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (auto& o : Engine::Current().objects())
        if (!o->transform()->parent() && o->scene() == this) roots.push_back(o.get());
    return roots;
}

void SceneList::Register(const std::string& name, SceneBuilder builder) {
    for (auto& e : Entries())
        if (e.name == name) {
            // Replacing the builder in place keeps the scene's build index, so indices already
            // handed out still mean the same scene.
            e.builder = std::move(builder);
            return;
        }
    Entries().push_back({name, std::move(builder)});
}

void SceneList::Clear() { Entries().clear(); }

int SceneList::IndexOf(const std::string& name) {
    auto& entries = Entries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name) return static_cast<int>(i);
    return -1;
}

int SceneList::Count() { return static_cast<int>(Entries().size()); }

// `at` throws std::out_of_range for a bad index; a negative one turns into a huge size_t and
// throws too.
const std::string& SceneList::NameAt(int index) { return Entries().at(static_cast<size_t>(index)).name; }

const SceneBuilder& SceneList::BuilderAt(int index) { return Entries().at(static_cast<size_t>(index)).builder; }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    int index = SceneList::IndexOf(name);
    if (index < 0) {
        platform::Log::Error("Scene '" + name +
                             "' couldn't be loaded because it has not been added to the scene list.");
        return nullptr;
    }
    return Engine::Current().BeginSceneLoad(index, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= SceneList::Count()) {
        platform::Log::Error("Scene with build index " + std::to_string(buildIndex) +
                             " couldn't be loaded because it is not in the scene list.");
        return nullptr;
    }
    return Engine::Current().BeginSceneLoad(buildIndex, mode);
}

Scene* SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }

// At least 1, because ProcessSceneLoads divides by this count.
void SceneManager::SetLoadFrames(int frames) { loadFrameCount = std::max(1, frames); }

int SceneManager::loadFrames() { return loadFrameCount; }

// ---- engine side ----

std::shared_ptr<AsyncOperation> Engine::BeginSceneLoad(int buildIndex, LoadSceneMode mode) {
    auto load = std::make_unique<PendingLoad>();
    load->operation = std::make_shared<AsyncOperation>();
    load->buildIndex = buildIndex;
    load->mode = mode;
    // Copied first, since the move into the queue leaves `load` empty.
    auto operation = load->operation;
    loads_.push_back(std::move(load));
    return operation;
}

void Engine::ProcessSceneLoads() {
    if (loads_.empty()) return;
    // Loads run one at a time, in the order asked; a held activation holds the ones behind it.
    PendingLoad& load = *loads_.front();
    AsyncOperation& op = *load.operation;
    int frames = SceneManager::loadFrames();
    // With 3 frames, three calls report 0.3, 0.6 and 0.9, and the fourth can activate. Even with
    // the default of 1, activation comes one call after progress reaches 0.9.
    if (op.framesLoaded_ < frames) {
        op.framesLoaded_++;
        op.progress_ = 0.9f * static_cast<float>(op.framesLoaded_) / static_cast<float>(frames);
        return;
    }
    if (!op.allowSceneActivation) return;
    // Taken off the queue before activation, so a builder or handler that starts another load can
    // change `loads_` while `owned` keeps this one alive.
    auto owned = std::move(loads_.front());
    loads_.erase(loads_.begin());
    ActivateScene(*owned);
}

void Engine::ActivateScene(PendingLoad& load) {
    Scene* old = activeScene_;
    if (load.mode == LoadSceneMode::Single) {
        for (size_t i = 0; i < modules_.size(); ++i) modules_[i].second->OnSceneUnloading();
        std::vector<std::unique_ptr<Scene>> unloaded;
        // The old scenes leave `scenes_` before their objects are destroyed, and `unloaded` keeps
        // them allocated meanwhile.
        unloaded.swap(scenes_);
        for (auto& scene : unloaded) {
            std::vector<GameObject*> roots = scene->GetRootGameObjects();
            for (GameObject* root : roots) DestroyNow(root);
        }
        // Frees the flagged objects in one pass, once the loops over raw root pointers are over.
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& o) { return o->destroyed_; });
        // A second loop, so the roots of all old scenes have been through DestroyNow before the
        // first sceneUnloaded handler runs.
        for (auto& scene : unloaded) {
            scene->loaded_ = false;
            SceneManager::sceneUnloaded.Invoke(scene.get());
        }
        // Scenes stay allocated until the end of the frame, so handlers may still read them.
        for (auto& scene : unloaded) retiredScenes_.push_back(std::move(scene));
    }
    auto scene = std::make_unique<Scene>();
    scene->name_ = SceneList::NameAt(load.buildIndex);
    scene->buildIndex_ = load.buildIndex;
    scene->id_ = nextSceneId_++;
    Scene* raw = scene.get();
    scenes_.push_back(std::move(scene));
    if (load.mode == LoadSceneMode::Single) {
        activeScene_ = raw;
        // Raised before the builder runs, so handlers see the new scene still empty and with
        // isLoaded() false.
        SceneManager::activeSceneChanged.Invoke(old, raw);
    }
    Scene* previousActive = activeScene_;
    activeScene_ = raw;  // objects the builder creates belong to the new scene
    BeginBatch();
    GuardedCall([raw] { return "Building scene '" + raw->name_ + "' failed"; }, [&] {
        const SceneBuilder& builder = SceneList::BuilderAt(load.buildIndex);
        // An empty builder is allowed and leaves the scene without objects.
        if (builder) builder();
    });
    EndBatch();
    // An additive load gives the active scene back only after EndBatch, so work done there still
    // sees the new scene as active.
    activeScene_ = load.mode == LoadSceneMode::Single ? raw : previousActive;
    raw->loaded_ = true;
    // Handlers run before the operation is marked done: isDone() is still false here, and
    // `completed` comes last.
    SceneManager::sceneLoaded.Invoke(raw, load.mode);
    AsyncOperation& op = *load.operation;
    op.progress_ = 1.0f;
    op.done_ = true;
    op.completed.Invoke(op);
}

void Engine::LoadFirstScene(int buildIndex) {
    PendingLoad load;
    // ActivateScene writes to the operation without a null check, so one is needed even though
    // nobody waits for it.
    load.operation = std::make_shared<AsyncOperation>();
    load.buildIndex = buildIndex;
    load.mode = LoadSceneMode::Single;
    ActivateScene(load);
}

}  // namespace engine
