#include "foundation/sound/SoundItem.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Resources.h"
#include "foundation/sound/SoundManagerData.h"
#include "platform/Log.h"

SoundItem::SoundItem(std::string name, std::shared_ptr<engine::AudioMixerGroup> group, std::string guid)
    : name(std::move(name)), group(std::move(group)), guid(std::move(guid)) {}

std::shared_ptr<engine::AudioClip> SoundItem::GetClip() {
    if (clip) return clip;
    SoundManagerData* catalogue = SoundManagerData::Instance();
    if (!catalogue) return nullptr;
    clip = catalogue->GetClip(name);
    if (!clip && !guid.empty()) {
        // The key may have changed in the catalogue: the id gives the current one, or none at all.
        // An item without an id keeps its key, so its error logs still name it.
        name = catalogue->GetName(guid);
        if (!name.empty()) clip = catalogue->GetClip(name);
    }
    return clip;
}

void from_json(const nlohmann::json& json, SoundItem& item) {
    item = SoundItem(json.at("name").get<std::string>());
    item.guid = json.value("guid", "");
    std::string groupPath = json.value("group", "");
    if (groupPath.empty()) return;
    const auto slash = groupPath.find('/');
    auto mixer = slash == std::string::npos
                     ? nullptr
                     : engine::Resources::Load<engine::AudioMixer>(engine::AudioMixer::RESOURCE_FOLDER +
                                                                   groupPath.substr(0, slash));
    if (mixer) item.group = mixer->FindGroup(groupPath.substr(slash + 1));
    if (!item.group)
        platform::Log::Error("Sound \"" + item.name + "\": the mixer group \"" + groupPath +
                             "\" does not exist; write it as \"<mixer>/<group>\" of the sound manifest");
}
