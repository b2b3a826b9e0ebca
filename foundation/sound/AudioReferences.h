#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "foundation/catalogue/KeyedCatalogue.h"

/// The audio reference catalogue: clips that authored events (buttons, animation events) play by
/// key through the AudioController. Entries are clips of the sound manifest ("Sounds/<clip>").
class AudioReferences : public KeyedCatalogue<AudioReferences, std::shared_ptr<engine::AudioClip>> {
public:
    /// Resource path of the game's audio references (content/catalogues/audio_references.json).
    static constexpr const char* DEFAULT_PATH = "catalogues/audio_references";

    /// The entries in authored order.
    const std::vector<Entry>& audioDictionary() const { return entries(); }
    /// The clip of the first entry with this key; nullptr when none has it.
    std::shared_ptr<engine::AudioClip> GetAudioClip(const std::string& key) const { return GetValue(key); }
    /// Whether an entry has this key.
    bool ReferenceExists(const std::string& key) const { return ValueExists(key); }

protected:
    std::string DuplicateMessage() const override {
        return "AudioReferences - Tried to create multiple audio reference managers.";
    }
};
