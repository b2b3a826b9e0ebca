/*
 * Loads funnel steps by key and keeps them as shared resources. The first lookup that misses reads
 * the content file and registers its valid steps in file order; later lookups are answered from
 * the resources. Since parents are fetched from the same registry, a step and the parent entries
 * that name it point to one object.
 */
#include "foundation/scene/JumperDropEventSO.h"

#include <nlohmann/json.hpp>

#include "engine/core/Resources.h"
#include "platform/codec/Json.h"
#include "platform/Log.h"

namespace {

// Registered at the content path once the file has been read, so it is read once per run of the
// resources (tests clear them).
struct StepsFileRead {};

// Used for registering and for looking up, so both agree on the path: the key "start" becomes
// "JumperDropEvents/start".
std::string PathOf(const std::string& key) { return std::string(JumperDropEventSO::RESOURCE_FOLDER) + key; }

// Registers every valid step of the file; a bad entry is logged and left out, so that steps
// naming it as a parent are left out too rather than chained wrongly.
void RegisterAuthoredSteps() {
    const std::string source = JumperDropEventSO::CONTENT_PATH;
    auto text = engine::Resources::Load<engine::TextAsset>(source);
    if (!text) {
        platform::Log::Error("JumperDropEventSO: the funnel steps file \"" + source + "\" is missing");
        return;
    }
    auto parsed = platform::Json::Parse(text->text);
    if (!parsed || !parsed.value().is_object() || !parsed.value().contains("events") ||
        !parsed.value()["events"].is_array()) {
        platform::Log::Error("JumperDropEventSO: \"" + source + "\" is not {\"events\": [...]}");
        return;
    }
    for (const auto& entry : parsed.value()["events"]) {
        auto step = std::make_shared<JumperDropEventSO>();
        // A missing key is read as an empty string, which the check below turns into a logged
        // problem.
        step->analyticsKey = platform::Json::ReadOr(entry, "analyticsKey", "");
        step->addsSuffix = platform::Json::ReadOr(entry, "addsSuffix", "");
        std::string problem;
        // `problem` stays empty while the entry is good. For a key listed twice, the first entry
        // stays registered and the later one is dropped.
        if (step->analyticsKey.empty()) problem = "a step without \"analyticsKey\"";
        else if (engine::Resources::Load<JumperDropEventSO>(PathOf(step->analyticsKey)))
            problem = "the step \"" + step->analyticsKey + "\" is listed twice";
        if (problem.empty() && entry.contains("parentEvents")) {
            if (!entry["parentEvents"].is_array()) problem = "\"parentEvents\" of \"" + step->analyticsKey + "\" is not a list";
            else
                for (const auto& parent : entry["parentEvents"]) {
                    // Parents are looked up among the steps registered so far, and a step is
                    // registered only after its parents are resolved. A step naming itself or a
                    // later step is therefore refused, which also rules out cycles.
                    auto found = parent.is_string()
                                     ? engine::Resources::Load<JumperDropEventSO>(PathOf(parent.get<std::string>()))
                                     : nullptr;
                    if (!found) {
                        problem = "a parent of \"" + step->analyticsKey + "\" is not a step listed before it";
                        break;
                    }
                    step->parentEvents.push_back(found);
                }
        }
        if (!problem.empty()) {
            platform::Log::Error("JumperDropEventSO: " + source + ": " + problem + "; left out");
            continue;
        }
        engine::Resources::Register<JumperDropEventSO>(PathOf(step->analyticsKey), step);
    }
}

}  // namespace

std::shared_ptr<const JumperDropEventSO> JumperDropEventSO::Load(const std::string& analyticsKey) {
    const std::string path = PathOf(analyticsKey);
    if (auto step = engine::Resources::Load<JumperDropEventSO>(path)) return step;
    if (!engine::Resources::Load<StepsFileRead>(CONTENT_PATH)) {
        // Set before the file is read, and so also when the file is missing or malformed: later
        // misses then log only the unknown key instead of reading the file again.
        engine::Resources::Register<StepsFileRead>(CONTENT_PATH, std::make_shared<StepsFileRead>());
        RegisterAuthoredSteps();
        if (auto step = engine::Resources::Load<JumperDropEventSO>(path)) return step;
    }
    platform::Log::Error("JumperDropEventSO: no funnel step \"" + analyticsKey + "\"");
    return nullptr;
}
