#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class AudioClip;
class AudioMixer;

/// The authored list of the game's sounds: every clip (name, length, optional file, channels
/// and rate) and the mixers (groups below "Master", exposed volume parameters). A JSON document
/// read by resource path:
///   { "clips":  [ { "name": "ButtonClick", "length": 0.18, "file": "sounds/sfx/button_click.ogg" } ],
///     "mixers": [ { "name": "Main", "groups": [ { "name": "SFX", "parent": "Master" } ],
///                   "parameters": [ { "name": "SFXVolume", "group": "SFX" } ] } ] }
/// A bad entry (missing key, wrong type, duplicate name, unknown group) is logged with the file's
/// path and left out; the rest loads. A file that is missing or not such a document gives nothing.
class SoundManifest {
public:
    /// Resource path of the game's own manifest (content/sounds/manifest.json).
    static constexpr const char* DEFAULT_PATH = "sounds/manifest";

    /// Reads and checks the manifest at a resource path; nullptr (logged) when it cannot be used.
    static std::shared_ptr<SoundManifest> Load(const std::string& path);
    /// Checks manifest text; `source` names it in errors.
    static std::shared_ptr<SoundManifest> Parse(const std::string& text, const std::string& source);
    /// Loads the manifest at `path` and registers its clips ("Sounds/<name>") and mixers
    /// ("Mixers/<name>") as resources; false when the file could not be used at all.
    static bool Register(const std::string& path = DEFAULT_PATH);

    /// Registers the clips (replacing any at the same paths) and the mixers (a mixer already
    /// registered at its path is kept, as its groups may be in use).
    void RegisterResources() const;

    /// The resource path or name it was read from.
    const std::string& source() const { return source_; }
    /// The clips in file order.
    const std::vector<std::shared_ptr<AudioClip>>& clips() const { return clips_; }
    /// The mixers in file order.
    const std::vector<std::shared_ptr<AudioMixer>>& mixers() const { return mixers_; }
    /// The clip with this name, or nullptr.
    std::shared_ptr<AudioClip> FindClip(const std::string& name) const;
    /// Every problem found (each was also logged as an error), in file order.
    const std::vector<std::string>& errors() const { return errors_; }

private:
    void Error(const std::string& problem);
    void ReadClip(const nlohmann::json& entry, size_t index);
    void ReadMixer(const nlohmann::json& entry, size_t index);

    std::string source_;
    std::vector<std::shared_ptr<AudioClip>> clips_;
    std::vector<std::shared_ptr<AudioMixer>> mixers_;
    std::vector<std::string> errors_;
};

}  // namespace engine
