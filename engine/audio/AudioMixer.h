#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

/// One bus of a mixer. Groups form a tree below "Master"; a sound routed to a group is scaled
/// by the volume of the group and of every group above it. Held as std::shared_ptr; a group
/// keeps its parents alive, so a source's output stays valid even if its mixer is released.
class AudioMixerGroup {
public:
    /// Made by AudioMixer::Create and AudioMixer::AddGroup.
    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent, std::weak_ptr<AudioMixer> mixer,
                    std::string mixerName);

    /// The group's name, unique within its mixer.
    const std::string& name() const { return name_; }
    /// Names from "Master" down to this group, joined by "/" ("Master/SFX").
    std::string path() const;
    /// The group above; nullptr for "Master".
    const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }
    /// The mixer this group belongs to; nullptr once it is released.
    std::shared_ptr<AudioMixer> audioMixer() const { return mixer_.lock(); }
    /// Name of the mixer this group belongs to.
    const std::string& mixerName() const { return mixerName_; }
    /// The group's own volume in dB (−80 to 20; −80 is silence), set through exposed parameters.
    float volume() const { return volume_; }
    /// Linear gain of this group times that of every group above it (0 when any is at −80 dB).
    float gain() const;

private:
    friend class AudioMixer;
    std::string name_;
    std::shared_ptr<AudioMixerGroup> parent_;
    std::weak_ptr<AudioMixer> mixer_;
    std::string mixerName_;
    float volume_ = 0;
};

/// A named mixer: a tree of groups and exposed parameters in decibels, each bound to the volume
/// of one group ("MusicVolume" -> "Music"). The master volume of the listener is applied after
/// the mixers and never shows in their parameters. Mixers are shared assets: the sound manifest
/// registers them under "Mixers/<name>", code and tests may make their own with Create.
class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    /// Resource folder the sound manifest registers mixers under ("Mixers/<name>").
    static constexpr const char* RESOURCE_FOLDER = "Mixers/";
    /// Quietest volume in dB; it stands for off and gives a gain of exactly 0.
    static constexpr float MIN_VOLUME = -80.0f;
    /// Loudest volume in dB.
    static constexpr float MAX_VOLUME = 20.0f;
    /// The linear value that stands for off (−80 dB).
    static constexpr float OFF_LINEAR = 0.0001f;

private:
    struct Key {
        explicit Key() = default;
    };

public:
    /// Use Create, which also makes the "Master" group.
    AudioMixer(Key, std::string name);
    /// A mixer with only its "Master" group.
    static std::shared_ptr<AudioMixer> Create(const std::string& name);
    /// The mixer registered as "Mixers/<name>"; nullptr (logged) when there is none.
    static std::shared_ptr<AudioMixer> Load(const std::string& name);

    /// The mixer's name ("Main", "StoryTime").
    const std::string& name() const { return name_; }
    /// The root group, "Master".
    const std::shared_ptr<AudioMixerGroup>& master() const { return groups_.front(); }
    /// Every group, "Master" first, then in the order they were added.
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    /// Adds a group under `parent` ("Master" when null). Names are unique within a mixer; an empty
    /// or taken name, or a parent of another mixer, is logged and gives nullptr.
    std::shared_ptr<AudioMixerGroup> AddGroup(const std::string& name,
                                              const std::shared_ptr<AudioMixerGroup>& parent = nullptr);
    /// The group with this name, or nullptr.
    std::shared_ptr<AudioMixerGroup> FindGroup(const std::string& name) const;
    /// Groups whose path holds the names of `subPath` ("SFX", "Master/Music") as consecutive
    /// steps, in the order of groups(); so "Master" gives every group and "" gives all too.
    std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(const std::string& subPath) const;

    /// Binds a parameter name to the volume of one of this mixer's groups; false (logged) for an
    /// empty or taken name or a group of another mixer.
    bool ExposeParameter(const std::string& parameter, const std::shared_ptr<AudioMixerGroup>& group);
    /// Names of the exposed parameters, in the order they were exposed.
    std::vector<std::string> exposedParameters() const;
    /// Sets an exposed parameter in dB, clamped to −80..20. False, logged, for an unknown
    /// parameter or a value that is not a number.
    bool SetFloat(const std::string& parameter, float decibels);
    /// Reads an exposed parameter in dB into `decibels`; false (and `decibels` unchanged) when unknown.
    bool GetFloat(const std::string& parameter, float& decibels) const;

    /// 20 · log10(v) dB, with v at or below 0.0001 (and 0) giving −80 (off).
    static float LinearToDecibels(float linear);
    /// 10^(dB / 20); −80 dB and below give 0 (off).
    static float DecibelsToLinear(float decibels);

private:
    struct Parameter {
        std::string name;
        std::shared_ptr<AudioMixerGroup> group;
    };
    const Parameter* FindParameter(const std::string& name) const;

    std::string name_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::vector<Parameter> parameters_;
};

}  // namespace engine
