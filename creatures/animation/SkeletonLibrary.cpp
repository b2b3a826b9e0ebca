/*
 * Loads skeleton data on first request and hands out shared pointers from one process-wide map.
 * Get fills the map from resources, Register overwrites an entry directly, and Clear empties it
 * while pointers already handed out stay valid.
 */
#include "creatures/animation/SkeletonLibrary.h"

#include <map>

#include "engine/core/Resources.h"
#include "engine/core/Service.h"
#include "platform/Log.h"

namespace {

std::map<std::string, std::shared_ptr<const engine::SkeletonData>>& Cache() {
    // Built at first call, so code running during static initialisation can use it.
    static std::map<std::string, std::shared_ptr<const engine::SkeletonData>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<const engine::SkeletonData> SkeletonLibrary::Get(const std::string& resourcePath) {
    auto found = Cache().find(resourcePath);
    if (found != Cache().end()) return found->second;
    std::shared_ptr<const engine::SkeletonData> data;
    if (auto text = engine::Resources::Load<engine::TextAsset>(resourcePath)) {
        auto parsed = engine::SkeletonData::Parse(text->text, resourcePath);
        if (parsed) data = parsed.value();
    } else {
        platform::Log::Error(resourcePath + ": the skeleton file does not exist");
    }
    // A null result is stored as well, so a failed path is not loaded or logged again until Clear
    // or Register.
    Cache()[resourcePath] = data;
    return data;
}

void SkeletonLibrary::Register(const std::string& resourcePath, std::shared_ptr<const engine::SkeletonData> data) {
    Cache()[resourcePath] = std::move(data);
}

void SkeletonLibrary::Clear() { Cache().clear(); }

// Every test reads its skeletons afresh: the test base clears each tracked cache.
static const bool clearTracked = (engine::ServiceRegistry::Track(&SkeletonLibrary::Clear), true);
