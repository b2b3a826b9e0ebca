#pragma once
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {
class AudioClip;
class AudioMixerGroup;
}  // namespace engine

/// A sound named by its key in the sound catalogue, as authored data everywhere refers to one:
/// the key, the mixer group to route it to (none: the caller's group) and the catalogue entry's id,
/// which finds the entry again after its key was renamed. The clip is found on first use and kept.
class SoundItem {
public:
    /// The sound's key in the sound catalogue.
    std::string name;
    /// Mixer group it plays into; none leaves the choice to the caller.
    std::shared_ptr<engine::AudioMixerGroup> group;
    /// Id of the catalogue entry; empty when unknown.
    std::string guid;
    /// The clip, once found.
    std::shared_ptr<engine::AudioClip> clip;

    SoundItem() = default;
    explicit SoundItem(std::string name, std::shared_ptr<engine::AudioMixerGroup> group = nullptr,
                       std::string guid = {});

    /// The clip: the kept one, else the catalogue's under `name`, else (renaming the item to the
    /// entry's current key, empty when no entry has the id) the one of the entry whose id is
    /// `guid`. Nullptr when none is found or no sound catalogue is loaded; the next call looks again.
    std::shared_ptr<engine::AudioClip> GetClip();
};

/// Reads {"name": key, "group": "<mixer>/<group>" or absent, "guid": id or absent}. A group that the
/// registered mixers lack is logged and left empty.
void from_json(const nlohmann::json& json, SoundItem& item);
