#pragma once
#include <memory>
#include <string>

namespace engine {

/// Settings of an audio clip; `length` is required, the rest may stay unknown.
struct AudioClipDef {
    /// The clip's name, also its key below the "Sounds/" resource folder.
    std::string name;
    /// Seconds of sound at pitch 1.
    float length = 0;
    /// Channel count; 0 when unknown.
    int channels = 0;
    /// Sample rate in Hz; 0 when unknown.
    int frequency = 0;
    /// Sound file below the content folder, for a device back end; empty when none.
    std::string file;
};

/// A piece of sound. Headless runs know only its length (from the sound manifest); device back
/// ends also read its file. Clips are shared, immutable assets held as std::shared_ptr.
class AudioClip {
public:
    /// Resource folder the sound manifest registers clips under ("Sounds/<name>").
    static constexpr const char* RESOURCE_FOLDER = "Sounds/";

    explicit AudioClip(AudioClipDef def);
    /// A clip from its settings; nullptr (logged) for an empty name or a length that is not a
    /// finite number of 0 or more.
    static std::shared_ptr<AudioClip> Create(AudioClipDef def);
    /// The clip registered as "Sounds/<name>"; nullptr (logged) when there is none.
    static std::shared_ptr<AudioClip> Load(const std::string& name);

    /// The clip's name (its key below "Sounds/").
    const std::string& name() const { return def_.name; }
    /// Seconds of sound at pitch 1.
    float length() const { return def_.length; }
    /// Channel count; 0 when unknown.
    int channels() const { return def_.channels; }
    /// Sample rate in Hz; 0 when unknown.
    int frequency() const { return def_.frequency; }
    /// Sound file below the content folder; empty when none.
    const std::string& file() const { return def_.file; }

private:
    AudioClipDef def_;
};

}  // namespace engine
