/*
 * Finds assets by path and type in an in-memory registry, reads text files when no text asset is
 * registered, and builds object trees from templates. Direct and background loads share
 * LoadByType. A background load only queues a request; the lookup itself runs in OnMainThreadWork
 * on a later frame, so it sees what is registered by then.
 */
#include "engine/core/Resources.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GuardedCall.h"
#include "platform/Log.h"

namespace engine {
namespace {

struct Registry {
    // One path can hold several assets, one per type. The stored type is what makes casting the
    // untyped pointer back to T valid.
    std::map<std::string, std::vector<std::pair<std::type_index, std::shared_ptr<void>>>> assets;
    std::string contentRoot;
};

Registry& State() {
    static Registry registry;
    // Checked on every access, so setting an empty root brings back the environment variable's
    // folder, or "content" without one.
    if (registry.contentRoot.empty()) {
        const char* env = std::getenv("FLUFFINS_CONTENT_DIR");
        registry.contentRoot = env && *env ? env : "content";
    }
    return registry;
}

std::shared_ptr<TextAsset> ReadTextFile(const std::string& path) {
    const std::string& root = State().contentRoot;
    for (const char* suffix : {"", ".json", ".txt"}) {
        std::string file = root + "/" + path + suffix;
        // Binary mode keeps the file's bytes as they are, line endings included.
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;
        std::ostringstream text;
        text << in.rdbuf();
        auto asset = std::make_shared<TextAsset>();
        asset->path = path;
        asset->text = text.str();
        return asset;
    }
    return nullptr;
}

// Completes background loads on the main thread, no earlier than the frame after they began.
class ResourceLoader : public EngineModule {
public:
    struct Pending {
        std::shared_ptr<ResourceRequest> request;
        std::string path;
        std::type_index type;
        std::function<void(std::shared_ptr<void>)> done;
        long long frame;
    };
    void OnMainThreadWork() override {
        long long frame = Engine::Current().time().frameCount;
        // Due requests are moved out before any callback runs, because a callback may start
        // another load and grow `pending`, which would invalidate an iterator into it.
        std::vector<Pending> ready;
        for (auto it = pending.begin(); it != pending.end();) {
            // A request made in frame 10 waits through frame 10 and is taken in frame 11 or later.
            if (it->frame < frame) {
                ready.push_back(std::move(*it));
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
        for (Pending& p : ready) {
            p.request->asset = LoadByType(p.path, p.type);
            // Set before the callback, so code that checks the request from there already finds it
            // finished.
            p.request->done = true;
            if (p.done) p.done(p.request->asset);
        }
    }
    static std::shared_ptr<void> LoadByType(const std::string& path, std::type_index type);
    std::vector<Pending> pending;
};

}  // namespace

void Resources::RegisterErased(const std::string& path, std::type_index type, std::shared_ptr<void> asset) {
    auto& entries = State().assets[path];
    for (auto& entry : entries)
        if (entry.first == type) {
            // Registering the same type at the same path again replaces the asset; holders of the
            // old one keep it alive.
            entry.second = std::move(asset);
            return;
        }
    entries.emplace_back(type, std::move(asset));
}

std::shared_ptr<void> ResourceLoader::LoadByType(const std::string& path, std::type_index type) {
    auto it = State().assets.find(path);
    if (it != State().assets.end())
        for (auto& entry : it->second)
            if (entry.first == type) return entry.second;
    // The text read is not registered, so each load reads the file again and gives a separate
    // TextAsset.
    if (type == std::type_index(typeid(TextAsset))) return ReadTextFile(path);
    return nullptr;
}

std::shared_ptr<void> Resources::LoadErased(const std::string& path, std::type_index type) {
    return ResourceLoader::LoadByType(path, type);
}

std::shared_ptr<ResourceRequest> Resources::LoadAsyncErased(const std::string& path, std::type_index type,
                                                            std::function<void(std::shared_ptr<void>)> done) {
    auto request = std::make_shared<ResourceRequest>();
    Engine& engine = Engine::Current();
    engine.Module<ResourceLoader>().pending.push_back(
        ResourceLoader::Pending{request, path, type, std::move(done), engine.time().frameCount});
    return request;
}

// Removes the assets of every type at this path; those already loaded live on with their holders.
void Resources::Unregister(const std::string& path) { State().assets.erase(path); }

// The content root stays as it was.
void Resources::Clear() { State().assets.clear(); }

void Resources::SetContentRoot(const std::string& folder) { State().contentRoot = folder; }

const std::string& Resources::contentRoot() { return State().contentRoot; }

GameObject* Instantiate(const Template& original, Transform* parent, std::optional<Vec3> position,
                        std::optional<Quat> rotation) {
    if (!original.build) {
        platform::Log::Error("Template '" + original.name + "' has no builder; nothing was instantiated.");
        return nullptr;
    }
    Engine& engine = Engine::Current();
    // Name, placement and active state are all set before EndBatch, so behaviours wake on a copy
    // that is fully set up. When the build gives no copy, the setup is skipped but the batch is
    // still closed.
    engine.BeginBatch();
    GameObject* copy = nullptr;
    GuardedCall([&] { return "Instantiating '" + original.name + "' failed"; }, [&] { copy = original.build(parent); });
    if (copy) {
        copy->SetName(original.name + "(Clone)");
        if (position) copy->transform()->SetPosition(*position);
        if (rotation) copy->transform()->SetRotation(*rotation);
        // Only ever switches off: an active template leaves the state its builder chose.
        if (!original.active) copy->SetActive(false);
    }
    engine.EndBatch();
    return copy;
}

GameObject* Instantiate(const std::string& templatePath, Transform* parent) {
    auto original = Resources::Load<Template>(templatePath);
    if (!original) {
        platform::Log::Error("No template at resource path '" + templatePath + "'.");
        return nullptr;
    }
    // No position or rotation is passed, so the copy stays where its builder put it.
    return Instantiate(*original, parent);
}

}  // namespace engine
