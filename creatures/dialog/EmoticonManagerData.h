#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "foundation/catalogue/KeyedCatalogue.h"

namespace engine {
struct Sprite;
struct AnimationClip;
}  // namespace engine

/// An emoticon picture as the catalogue holds it.
struct EmoticonPicture {
    std::shared_ptr<engine::Sprite> sprite;
};
/// An emoticon's animation clip as the catalogue holds it (inline clip JSON).
struct EmoticonClip {
    std::shared_ptr<engine::AnimationClip> clip;
};
/// A sprite resource path; a path without a sprite resource names a sprite the device draws by name.
void from_json(const nlohmann::json& json, EmoticonPicture& picture);
/// {"name", "length", "loop", "events"} as an animation clip.
void from_json(const nlohmann::json& json, EmoticonClip& clip);

/// The emoticon catalogue: pictures and clips by emoticon name, and the bubble shapes by index
/// (0 the ordinary bubble, 1 the grow-up bubble).
///
/// File: {"entries": [{"Key", "Value": sprite path}], "animClips": [{"Key", "Value": clip}],
///        "bubbles": [sprite paths]}; at least one bubble shape is required.
class EmoticonManagerData : public KeyedCatalogue<EmoticonManagerData, EmoticonPicture> {
public:
    static constexpr const char* DEFAULT_PATH = "catalogues/emoticons";

    const std::vector<Entry>& emoticonDict() const { return entries(); }
    std::vector<DisplayKVP<EmoticonClip>> animClipDict;
    std::vector<std::shared_ptr<engine::Sprite>> bubbles;

    static bool SpriteExists(const std::string& name);
    /// The picture of the first entry with the name; null when none.
    static std::shared_ptr<engine::Sprite> GetSprite(const std::string& name);
    static bool AnimClipExists(const std::string& name);
    static std::shared_ptr<engine::AnimationClip> GetAnimClip(const std::string& name);
    /// Position of the first picture entry with the key, -1 when absent.
    static int GetIndexOf(const std::string& key);
    /// bubbles[index] when it exists, otherwise the first bubble shape (null when there is none).
    static std::shared_ptr<engine::Sprite> GetBubble(int index);

    void ReadDocument(const nlohmann::json& document) override;
    std::string DuplicateMessage() const override { return "Can't have multiple emoticon managers!"; }
};
