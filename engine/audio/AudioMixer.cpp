/*
 * Keeps a tree of volume groups and works out the gain that follows from a group's place in it. A
 * mixer owns its groups in a flat list that starts with "Master"; each group holds its parent and
 * refers back to the mixer weakly, which avoids an ownership cycle. Volumes are stored in decibels
 * and changed through exposed parameters: SetFloat finds the bound group, stores the clamped value
 * and tells the current engine's audio module. A group must exist before a parameter can be bound
 * to it.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "platform/Log.h"

namespace engine {
namespace {

// Empty steps are dropped, so "/Music//Combat/" gives Music and Combat, and an empty path gives no
// steps.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

}  // namespace

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent,
                                 std::weak_ptr<AudioMixer> mixer, std::string mixerName)
    : name_(std::move(name)), parent_(std::move(parent)), mixer_(std::move(mixer)), mixerName_(std::move(mixerName)) {}

std::string AudioMixerGroup::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

float AudioMixerGroup::gain() const {
    float gain = 1;
    // Decibels add where linear gains multiply: a group at -20 under a Master at -20 gives 0.1 *
    // 0.1 = 0.01. One silent group on the way up silences everything below it.
    for (const AudioMixerGroup* g = this; g; g = g->parent_.get()) gain *= AudioMixer::DecibelsToLinear(g->volume_);
    return gain;
}

AudioMixer::AudioMixer(Key, std::string name) : name_(std::move(name)) {}

std::shared_ptr<AudioMixer> AudioMixer::Create(const std::string& name) {
    auto mixer = std::make_shared<AudioMixer>(Key{}, name);
    // Master needs a weak pointer to its mixer, which exists only once make_shared has returned,
    // so it is made here and not in the constructor.
    mixer->groups_.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr, mixer, name));
    return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::Load(const std::string& name) {
    std::string path = std::string(RESOURCE_FOLDER) + name;
    auto mixer = Resources::Load<AudioMixer>(path);
    if (!mixer)
        platform::Log::Error("AudioMixer: no mixer is registered at \"" + path +
                             "\"; add it to the sound manifest or register it first");
    return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& name,
                                                      const std::shared_ptr<AudioMixerGroup>& parent) {
    // A slash in a name would read as a step separator when FindMatchingGroups splits the path.
    if (name.empty() || name.find('/') != std::string::npos) {
        platform::Log::Error("AudioMixer \"" + name_ + "\": a group needs a name without \"/\"; no group was added");
        return nullptr;
    }
    // Names are unique across the whole mixer, not just under one parent, so FindGroup has a
    // single answer.
    if (FindGroup(name)) {
        platform::Log::Error("AudioMixer \"" + name_ + "\" already has a group \"" + name +
                             "\"; give the new group another name");
        return nullptr;
    }
    const std::shared_ptr<AudioMixerGroup>& above = parent ? parent : master();
    // The lock gives null once the parent's own mixer is gone, so a group that outlived its mixer
    // is refused too.
    if (above->mixer_.lock().get() != this) {
        platform::Log::Error("AudioMixer \"" + name_ + "\": the parent of group \"" + name +
                             "\" belongs to another mixer; no group was added");
        return nullptr;
    }
    auto group = std::make_shared<AudioMixerGroup>(name, above, weak_from_this(), name_);
    groups_.push_back(group);
    return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(const std::string& name) const {
    for (const auto& group : groups_)
        if (group->name() == name) return group;
    return nullptr;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(const std::string& subPath) const {
    std::vector<std::string> wanted = SplitPath(subPath);
    std::vector<std::shared_ptr<AudioMixerGroup>> found;
    for (const auto& group : groups_) {
        std::vector<std::string> steps = SplitPath(group->path());
        // Looks for the wanted steps as an unbroken run anywhere in the group's path, comparing
        // whole steps. "Music" matches "Master/Music" and also "Master/Music/Combat", but "Mus"
        // matches neither. An empty subPath matches every group.
        bool match = wanted.empty();
        for (size_t start = 0; !match && start + wanted.size() <= steps.size(); ++start) {
            match = true;
            for (size_t i = 0; i < wanted.size() && match; ++i) match = steps[start + i] == wanted[i];
        }
        if (match) found.push_back(group);
    }
    return found;
}

bool AudioMixer::ExposeParameter(const std::string& parameter, const std::shared_ptr<AudioMixerGroup>& group) {
    if (parameter.empty() || FindParameter(parameter)) {
        platform::Log::Error("AudioMixer \"" + name_ + "\": the parameter name \"" + parameter +
                             "\" is empty or taken; nothing was exposed");
        return false;
    }
    if (!group || group->mixer_.lock().get() != this) {
        platform::Log::Error("AudioMixer \"" + name_ + "\": parameter \"" + parameter +
                             "\" must be bound to a group of this mixer; nothing was exposed");
        return false;
    }
    // Several parameters may be bound to one group; they then read and write the same volume.
    parameters_.push_back({parameter, group});
    return true;
}

std::vector<std::string> AudioMixer::exposedParameters() const {
    std::vector<std::string> names;
    for (const Parameter& p : parameters_) names.push_back(p.name);
    return names;
}

const AudioMixer::Parameter* AudioMixer::FindParameter(const std::string& name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

bool AudioMixer::SetFloat(const std::string& parameter, float decibels) {
    const Parameter* p = FindParameter(parameter);
    if (!p) {
        platform::Log::Error("AudioMixer \"" + name_ + "\" has no exposed parameter \"" + parameter +
                             "\"; nothing was changed");
        return false;
    }
    // Must come before the clamp: fmin and fmax ignore a NaN operand, so NaN would come out as
    // MAX_VOLUME.
    if (std::isnan(decibels)) {
        platform::Log::Error("AudioMixer \"" + name_ + "\": \"" + parameter + "\" was given a value that is not a number; nothing was changed");
        return false;
    }
    float value = std::fmax(MIN_VOLUME, std::fmin(MAX_VOLUME, decibels));
    p->group->volume_ = value;
    // The back end records every change, also those made before anything plays.
    if (Engine::HasCurrent()) Engine::Current().Module<AudioModule>().OnMixerParameterChanged(name_, parameter, value);
    return true;
}

bool AudioMixer::GetFloat(const std::string& parameter, float& decibels) const {
    const Parameter* p = FindParameter(parameter);
    // On an unknown name the caller's variable is left untouched.
    if (!p) return false;
    decibels = p->group->volume_;
    return true;
}

float AudioMixer::LinearToDecibels(float linear) {
    // The negated test also sends NaN to MIN_VOLUME and keeps zero and negative values away from
    // log10. A linear 0.5 gives about -6 dB.
    if (!(linear > OFF_LINEAR)) return MIN_VOLUME;
    return std::fmin(MAX_VOLUME, 20.0f * std::log10(linear));
}

float AudioMixer::DecibelsToLinear(float decibels) {
    // At MIN_VOLUME or below the result is exactly 0, real silence instead of a tiny remainder.
    // Above it, -20 dB gives 10^(-20/20) = 0.1.
    if (!(decibels > MIN_VOLUME)) return 0;
    return std::pow(10.0f, std::fmin(decibels, MAX_VOLUME) / 20.0f);
}

}  // namespace engine
