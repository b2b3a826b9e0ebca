#pragma once
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {
struct Sprite;
struct AnimationClip;
}  // namespace engine

/// A reference to one emoticon by name; the picture and clip are looked up on first use and kept.
class EmoticonItem {
public:
    std::string name;

    EmoticonItem() = default;
    explicit EmoticonItem(std::string name) : name(std::move(name)) {}

    /// The picture from the live emoticon catalogue; a failed lookup is tried again next time.
    std::shared_ptr<engine::Sprite> Sprite();
    std::shared_ptr<engine::AnimationClip> AnimClip();

private:
    std::shared_ptr<engine::Sprite> sprite_;
    std::shared_ptr<engine::AnimationClip> animClip_;
};

/// An emoticon name, or {"name": name}.
void from_json(const nlohmann::json& json, EmoticonItem& item);
