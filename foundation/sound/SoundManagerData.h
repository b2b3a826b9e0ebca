#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "foundation/catalogue/KeyedCatalogue.h"

/// The sound catalogue: every sound the game plays by key, each entry a clip of the sound manifest
/// (written in the content file as its resource path, "Sounds/<clip>") with the id that finds the
/// entry again after a rename. Load it after the sound manifest is registered.
class SoundManagerData : public KeyedCatalogue<SoundManagerData, std::shared_ptr<engine::AudioClip>> {
public:
    /// Resource path of the game's sound catalogue (content/catalogues/sounds.json).
    static constexpr const char* DEFAULT_PATH = "catalogues/sounds";

    /// The entries in authored order.
    const std::vector<Entry>& soundDict() const { return entries(); }
    /// The clip of the first entry with this key; nullptr when none has it.
    std::shared_ptr<engine::AudioClip> GetClip(const std::string& name) const { return GetValue(name); }
    /// Whether an entry has this key.
    bool ClipExists(const std::string& name) const { return ValueExists(name); }
    /// The key of the first entry whose id is `guid`; empty for an empty id or no match.
    std::string GetName(const std::string& guid) const;
    /// The id of the first entry with this key; empty for an empty key or no match.
    std::string GetGuid(const std::string& name) const;
    /// The keys in list order, read afresh from the live catalogue every time.
    std::vector<std::string> Keys() const;

protected:
    std::string DuplicateMessage() const override { return "Can't have multiple sound managers!"; }
};
