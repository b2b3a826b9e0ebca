/*
 * Turns a JSON text into checked clips and mixers and publishes them as resources. Register() runs
 * the whole path: Load() fetches the text, Parse() checks the document and hands its entries to
 * ReadClip() and ReadMixer(), and RegisterResources() publishes what was accepted. There are two
 * levels of failure: an unusable document gives nullptr, while a bad entry adds to errors_ and is
 * skipped. Entries are built in locals and appended as the last step, so an early return leaves
 * nothing half-read in the lists.
 */
#include "engine/audio/SoundManifest.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Resources.h"
#include "platform/codec/Json.h"
#include "platform/Log.h"

namespace engine {
namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// "clip 3" for an entry without a usable name, "clip 3 (\"Boing\")" otherwise.
std::string Describe(const char* what, size_t index, const nlohmann::json& entry) {
    std::string label = std::string(what) + " " + std::to_string(index + 1);
    if (entry.is_object())
        if (auto name = entry.find("name"); name != entry.end() && name->is_string())
            label += " (" + Quoted(name->get<std::string>()) + ")";
    return label;
}

// An optional whole number of at least `minimum`; false when present with another shape.
bool ReadCount(const nlohmann::json& entry, const char* key, int minimum, int& out) {
    // A missing key counts as success and leaves `out` untouched, so the caller's default stands.
    auto it = entry.find(key);
    if (it == entry.end()) return true;
    // The type test comes first, so 2.0 is refused although its value is whole. The range is
    // checked as long long, before the narrowing to int: 44100 passes, while 0 with a minimum of
    // 1, or 1000001, is refused.
    if (!it->is_number_integer() || it->get<long long>() < minimum || it->get<long long>() > 1'000'000) return false;
    out = it->get<int>();
    return true;
}

}  // namespace

// Logs the problem and keeps the same text in errors_. It returns void, which lets the readers
// write `return Error(...)` to report and leave in one statement.
void SoundManifest::Error(const std::string& problem) {
    std::string message = "Sound manifest " + Quoted(source_) + ": " + problem;
    platform::Log::Error(message);
    errors_.push_back(std::move(message));
}

std::shared_ptr<SoundManifest> SoundManifest::Load(const std::string& path) {
    auto text = Resources::Load<TextAsset>(path);
    if (!text) {
        // Logged directly, since no manifest exists yet to hold the error.
        platform::Log::Error("Sound manifest " + Quoted(path) +
                             ": there is no such file under the content folder; no sounds were loaded");
        return nullptr;
    }
    return Parse(text->text, path);
}

std::shared_ptr<SoundManifest> SoundManifest::Parse(const std::string& text, const std::string& source) {
    auto manifest = std::make_shared<SoundManifest>();
    manifest->source_ = source;
    auto parsed = platform::Json::Parse(text);
    // When the whole document is refused, the manifest is dropped along with its errors_, so the
    // log is the one place where the reason remains.
    if (!parsed) {
        manifest->Error("the text is not valid JSON (" + parsed.error().message + "); no sounds were loaded");
        return nullptr;
    }
    const nlohmann::json& json = parsed.value();
    // The order of these tests matters: operator[] on a const JSON object requires the key to
    // exist, so contains() has to come before it.
    if (!json.is_object() || !json.contains("clips") || !json["clips"].is_array()) {
        manifest->Error("the document must be an object with a \"clips\" list; no sounds were loaded");
        return nullptr;
    }
    const nlohmann::json& clips = json["clips"];
    // ReadClip() appends at most one clip per entry. The index goes along for the message label,
    // which counts from 1: index 2 is reported as "clip 3".
    for (size_t i = 0; i < clips.size(); ++i) manifest->ReadClip(clips[i], i);
    // Mixers are optional. A value that is not a list is reported, but the clips read above are
    // kept and the manifest is still returned.
    if (auto mixers = json.find("mixers"); mixers != json.end()) {
        if (!mixers->is_array())
            manifest->Error("\"mixers\" must be a list; no mixers were loaded");
        else
            for (size_t i = 0; i < mixers->size(); ++i) manifest->ReadMixer((*mixers)[i], i);
    }
    return manifest;
}

void SoundManifest::ReadClip(const nlohmann::json& entry, size_t index) {
    std::string label = Describe("clip", index, entry);
    if (!entry.is_object()) return Error(label + " must be an object; it was left out");
    auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty())
        return Error(label + " needs a \"name\" text; it was left out");
    AudioClipDef def;
    def.name = name->get<std::string>();
    // Checked against accepted clips, so the first valid entry wins. An earlier entry that was
    // refused does not reserve its name: if the first "Boing" has a bad length, a second, correct
    // "Boing" still loads.
    if (FindClip(def.name)) return Error(label + ": the name is already used by an earlier clip; it was left out");
    auto length = entry.find("length");
    if (length == entry.end() || !length->is_number())
        return Error(label + " needs a \"length\" in seconds; it was left out");
    double seconds = length->get<double>();
    if (!std::isfinite(seconds) || seconds <= 0)
        return Error(label + ": \"length\" must be a number of seconds above 0; it was left out");
    def.length = static_cast<float>(seconds);
    if (auto file = entry.find("file"); file != entry.end()) {
        if (!file->is_string()) return Error(label + ": \"file\" must be a path text; it was left out");
        def.file = file->get<std::string>();
    }
    // `channels` and `frequency` keep the defaults of AudioClipDef when their keys are absent.
    if (!ReadCount(entry, "channels", 1, def.channels))
        return Error(label + ": \"channels\" must be a whole number of 1 or more; it was left out");
    if (!ReadCount(entry, "frequency", 1, def.frequency))
        return Error(label + ": \"frequency\" must be a whole number of Hz above 0; it was left out");
    clips_.push_back(std::make_shared<AudioClip>(std::move(def)));
}

void SoundManifest::ReadMixer(const nlohmann::json& entry, size_t index) {
    std::string label = Describe("mixer", index, entry);
    if (!entry.is_object()) return Error(label + " must be an object; it was left out");
    auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty())
        return Error(label + " needs a \"name\" text; it was left out");
    std::string mixerName = name->get<std::string>();
    for (const auto& m : mixers_)
        if (m->name() == mixerName)
            return Error(label + ": the name is already used by an earlier mixer; it was left out");
    // The mixer stays local until the end of this method. Any bad group or parameter returns early
    // and so drops the whole mixer, not just that one item.
    auto mixer = AudioMixer::Create(mixerName);

    // Groups are read before parameters, whatever their order in the JSON, because each parameter
    // has to name an existing group.
    if (auto groups = entry.find("groups"); groups != entry.end()) {
        if (!groups->is_array()) return Error(label + ": \"groups\" must be a list; it was left out");
        for (size_t g = 0; g < groups->size(); ++g) {
            const nlohmann::json& group = (*groups)[g];
            std::string what = label + ", " + Describe("group", g, group);
            // A group that is not an object gets the end iterator here, and the is_object() test
            // below stops the evaluation before that iterator is read.
            auto groupName = group.is_object() ? group.find("name") : group.end();
            if (!group.is_object() || groupName == group.end() || !groupName->is_string() ||
                groupName->get<std::string>().empty())
                return Error(what + " needs a \"name\" text; the mixer was left out");
            if (group.contains("parent") && !group["parent"].is_string())
                return Error(what + ": \"parent\" must be a group name; the mixer was left out");
            std::string parentName = platform::Json::ReadOr(group, "parent", "Master");
            // Parents are looked up among the groups added so far, so a parent must be listed
            // before its children. With "SFX" first and then "Steps" with parent "SFX", both load;
            // the other way round, "Steps" finds no parent and the mixer is refused.
            auto parent = mixer->FindGroup(parentName);
            if (!parent)
                return Error(what + ": the parent " + Quoted(parentName) +
                             " is not an earlier group of this mixer; the mixer was left out");
            // Tested apart from AddGroup() so that a duplicate name gets its own message.
            if (mixer->FindGroup(groupName->get<std::string>()))
                return Error(what + ": the name is already used in this mixer; the mixer was left out");
            if (!mixer->AddGroup(groupName->get<std::string>(), parent))
                return Error(what + " could not be added; the mixer was left out");
        }
    }
    if (auto parameters = entry.find("parameters"); parameters != entry.end()) {
        if (!parameters->is_array()) return Error(label + ": \"parameters\" must be a list; it was left out");
        for (size_t p = 0; p < parameters->size(); ++p) {
            const nlohmann::json& parameter = (*parameters)[p];
            std::string what = label + ", " + Describe("parameter", p, parameter);
            std::string parameterName = platform::Json::ReadOr(parameter, "name", "");
            std::string groupName = platform::Json::ReadOr(parameter, "group", "");
            if (parameterName.empty() || groupName.empty())
                return Error(what + " needs \"name\" and \"group\" texts; the mixer was left out");
            auto group = mixer->FindGroup(groupName);
            if (!group) return Error(what + ": there is no group " + Quoted(groupName) + "; the mixer was left out");
            float unused = 0;
            // GetFloat() serves as a test of whether the name is already exposed; the value it
            // reads is ignored.
            if (mixer->GetFloat(parameterName, unused))
                return Error(what + ": the name is already exposed; the mixer was left out");
            mixer->ExposeParameter(parameterName, group);
        }
    }
    mixers_.push_back(std::move(mixer));
}

std::shared_ptr<AudioClip> SoundManifest::FindClip(const std::string& name) const {
    for (const auto& clip : clips_)
        if (clip->name() == name) return clip;
    return nullptr;
}

void SoundManifest::RegisterResources() const {
    for (const auto& clip : clips_) Resources::Register<AudioClip>(AudioClip::RESOURCE_FOLDER + clip->name(), clip);
    for (const auto& mixer : mixers_) {
        std::string path = AudioMixer::RESOURCE_FOLDER + mixer->name();
        // When a mixer is already registered at the path, the one in mixers_ is not published, so
        // mixers() and the resource path then give different objects.
        if (!Resources::Load<AudioMixer>(path)) Resources::Register<AudioMixer>(path, mixer);
    }
}

bool SoundManifest::Register(const std::string& path) {
    // The manifest is local, so its errors() list is gone after the return and problems with
    // single entries can be read in the log alone. The result is true even when every entry was
    // left out.
    auto manifest = Load(path);
    if (!manifest) return false;
    manifest->RegisterResources();
    return true;
}

}  // namespace engine
