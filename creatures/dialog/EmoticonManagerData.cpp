/*
 * Builds the emoticon catalogue from JSON and answers lookups by emoticon name or bubble index.
 * The static lookups go through the live Instance() and give null, false or -1 when there is none.
 * Names are found by walking the entries in order, so the first entry wins when a key repeats.
 */
#include "creatures/dialog/EmoticonManagerData.h"

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"

namespace {

/// Canvas sizes of the vector art in pixels: a texture-less picture without its rect draws nothing.
constexpr engine::Vec2 kEmoticonSize{100, 100};
constexpr engine::Vec2 kBubbleSize{170, 150};

std::shared_ptr<engine::Sprite> SpriteAt(const std::string& path, engine::Vec2 size) {
    if (auto sprite = engine::Resources::Load<engine::Sprite>(path)) return sprite;
    return engine::Sprite::Create(path, nullptr, {0, 0, size.x, size.y}, {0.5f, 0.5f});
}

}  // namespace

void from_json(const nlohmann::json& json, EmoticonPicture& picture) {
    // A null value makes an entry without a picture: SpriteExists is true for its name, while
    // GetSprite returns null.
    picture.sprite = json.is_null() ? nullptr : SpriteAt(json.get<std::string>(), kEmoticonSize);
}

void from_json(const nlohmann::json& json, EmoticonClip& clip) {
    auto read = engine::AnimationClip::FromJson(json, "emoticon clip");
    // A clip that can't be read is raised as a JSON type error, the same kind the library throws
    // for a value of the wrong type.
    if (!read) throw nlohmann::json::type_error::create(302, "not an animation clip", &json);
    clip.clip = std::make_shared<engine::AnimationClip>(*read);
}

void EmoticonManagerData::ReadDocument(const nlohmann::json& document) {
    KeyedCatalogue::ReadDocument(document);
    // The section is optional; without it animClipDict stays as it was, whereas bubbles is rebuilt
    // on every read.
    if (document.contains("animClips")) animClipDict = ReadEntries<EmoticonClip>(document, "animClips");
    bubbles.clear();
    auto list = document.find("bubbles");
    // Items that aren't strings are skipped and take no index: ["a", 5, "b"] puts b at index 1,
    // not 2.
    if (list != document.end() && list->is_array())
        for (const auto& path : *list)
            if (path.is_string()) bubbles.push_back(SpriteAt(path.get<std::string>(), kBubbleSize));
    if (bubbles.empty()) Report("no bubble shapes (\"bubbles\" needs at least one sprite)");
}

bool EmoticonManagerData::SpriteExists(const std::string& name) { return GetIndexOf(name) >= 0; }

std::shared_ptr<engine::Sprite> EmoticonManagerData::GetSprite(const std::string& name) {
    int index = GetIndexOf(name);
    // An index of 0 or more already proves that Instance() is live, so it isn't checked again.
    return index < 0 ? nullptr : Instance()->emoticonDict()[static_cast<std::size_t>(index)].Value.sprite;
}

// Unlike SpriteExists, this asks for the clip itself, so an entry holding a null clip counts as
// absent.
bool EmoticonManagerData::AnimClipExists(const std::string& name) { return GetAnimClip(name) != nullptr; }

std::shared_ptr<engine::AnimationClip> EmoticonManagerData::GetAnimClip(const std::string& name) {
    if (!Instance()) return nullptr;
    for (const auto& entry : Instance()->animClipDict)
        if (entry.Key == name) return entry.Value.clip;
    return nullptr;
}

int EmoticonManagerData::GetIndexOf(const std::string& key) {
    if (!Instance()) return -1;
    const auto& entries = Instance()->emoticonDict();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].Key == key) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<engine::Sprite> EmoticonManagerData::GetBubble(int index) {
    EmoticonManagerData* data = Instance();
    if (!data || data->bubbles.empty()) return nullptr;
    // With two shapes, indexes 0 and 1 pick their own, while -1 or 2 falls through to shape 0.
    if (index >= 0 && index < static_cast<int>(data->bubbles.size())) return data->bubbles[static_cast<std::size_t>(index)];
    return data->bubbles.front();
}
