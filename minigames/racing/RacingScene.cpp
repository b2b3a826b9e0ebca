/*
 * Turns the "PetsRacing" scene layout into live objects. BuildRacingScene loads the layout, builds
 * the scene's foundation, fills a GameManager from the "racing" section and then adds the course's
 * view and the HUD. The readers above it share one way of failing: a bad entry is logged through
 * the layout and skipped, so the rest of the content still loads. Order matters in two places:
 * templates are read before the levels that name them, and sounds before the burst list that is
 * checked against them.
 */
#include "minigames/racing/RacingScene.h"

#include <map>

#include "engine/core/GameObject.h"
#include "foundation/scene/SceneFoundation.h"
#include "foundation/scene/SceneLayout.h"
#include "minigames/racing/RacingGameManager.h"
#include "minigames/racing/RacingUI.h"
#include "minigames/racing/RacingView.h"
#include "platform/Log.h"

namespace {

using namespace PetsRacing;

// The list under `key`, or none (logged when it is there but is not a list).
const nlohmann::json* List(const SceneLayout& layout, const nlohmann::json& section, const std::string& key) {
    auto found = section.find(key);
    if (found == section.end()) return nullptr;
    if (!found->is_array()) {
        layout.Error("racing." + key, "must be a list");
        return nullptr;
    }
    // Points into the section that was passed in, so it is valid only while that JSON lives
    // unchanged.
    return &*found;
}

// Collects the platform templates by name, for ReadLevels to look up. One unusable value drops the
// whole entry, so no half-filled prefab gets into the map.
std::map<std::string, PlatformPrefab> ReadTemplates(const SceneLayout& layout, const nlohmann::json& racing) {
    std::map<std::string, PlatformPrefab> templates;
    const nlohmann::json* section = layout.Section(racing, "platformTemplates");
    if (!section || !section->is_object()) return templates;
    for (const auto& [name, entry] : section->items()) {
        PlatformPrefab prefab;
        auto art = layout.Text(entry, "art", "racing/raft_medium");
        auto width = layout.Number(entry, "width", 6);
        auto walkable = layout.Number(entry, "walkableWidth", 5.6f);
        auto height = layout.Number(entry, "height", 1.2f);
        auto offset = layout.Number(entry, "offset", 0);
        // An entry with width 5 that leaves walkableWidth at its fallback of 5.6 is dropped, since
        // 5.6 > 5, so a narrow raft has to give both. Height and offset have no range check.
        if (!art || !width || !walkable || !height || !offset || *width <= 0 || *walkable <= 0 || *walkable > *width) {
            layout.Error("racing.platformTemplates." + name, "needs a positive width no smaller than its walkable width; skipped");
            continue;
        }
        prefab.art = *art;
        prefab.width = *width;
        prefab.walkableWidth = *walkable;
        prefab.height = *height;
        prefab.offset = *offset;
        templates[name] = prefab;
    }
    return templates;
}

// Accepted levels keep the order of the layout, but a skipped one leaves no gap: the levels after
// it move up one index.
std::vector<LevelData> ReadLevels(const SceneLayout& layout, const nlohmann::json& racing, const char* key,
                                  const std::map<std::string, PlatformPrefab>& templates) {
    std::vector<LevelData> levels;
    const nlohmann::json* list = List(layout, racing, key);
    if (!list) return levels;
    for (const nlohmann::json& entry : *list) {
        LevelData level;
        level.name = layout.Text(entry, "name", "").value_or("");
        auto length = layout.Number(entry, "levelLength", 400);
        auto decision = layout.Number(entry, "enemyDecisionTime", 1);
        auto speed = layout.Vector2(entry, "platformSpeed", {2.2f, 1});
        // A levelLength of exactly 20 is refused, 20.5 passes. platformSpeed has no range check.
        if (!length || !decision || !speed || *length <= 20 || *decision <= 0) {
            layout.Error(std::string("racing.") + key, "a level needs a levelLength above 20 and a positive enemyDecisionTime; skipped");
            continue;
        }
        level.levelLength = *length;
        level.enemyDecisionTime = *decision;
        level.platformSpeed = *speed;
        level.backgroundSound = layout.Text(entry, "backgroundSound", "").value_or("");
        if (entry.contains("platforms") && entry["platforms"].is_array()) {
            for (const nlohmann::json& use : entry["platforms"]) {
                const std::string name = use.is_object() ? use.value("template", "") : "";
                auto found = templates.find(name);
                if (found == templates.end()) {
                    layout.Error(std::string("racing.") + key, "a platform names no known template (\"" + name + "\"); skipped");
                    continue;
                }
                // A copy, so the spawn chance belongs to this use alone: two levels can take the
                // same template at 30 and at 100. The number is cut to an int, 49.9 to 49.
                PlatformPrefab prefab = found->second;
                prefab.spawnChance = static_cast<int>(layout.Number(use, "spawnChance", 100).value_or(100));
                level.platformPrefabs.push_back(prefab);
            }
        }
        // Also reached when every platform named an unknown template, so each level that gets
        // through has at least one prefab.
        if (level.platformPrefabs.empty()) {
            layout.Error(std::string("racing.") + key, "a level without platforms is skipped");
            continue;
        }
        level.Validate();
        levels.push_back(std::move(level));
    }
    return levels;
}

std::vector<CurrencyAmountList> ReadRewards(const SceneLayout& layout, const nlohmann::json& racing) {
    std::vector<CurrencyAmountList> places;
    const nlohmann::json* list = List(layout, racing, "placeRewards");
    if (!list) return places;
    for (const nlohmann::json& place : *list) {
        CurrencyAmountList rewards;
        if (place.is_array())
            for (const nlohmann::json& entry : place) {
                auto currency = layout.Text(entry, "currency", "");
                auto amount = layout.Number(entry, "amount", 0);
                // Zero is accepted, a negative amount is not, and a fraction is cut: 2.9 gives 2.
                if (currency && !currency->empty() && amount && *amount >= 0)
                    rewards.push_back({*currency, static_cast<int>(*amount)});
                else
                    layout.Error("racing.placeRewards", "an entry needs a currency and an amount; skipped");
            }
        // Pushed even when the place was no list or lost all its entries. The index is the place,
        // and dropping an empty second place would move the third one's rewards up to it.
        places.push_back(std::move(rewards));
    }
    return places;
}

}  // namespace

void BuildRacingScene() {
    auto layout = SceneLayout::Load("PetsRacing");
    if (!layout) {
        platform::Log::Error("Racing: no scene layout; the scene is built empty");
        return;
    }
    BuildSceneFoundation(*layout);
    // Has to outlive `racing`, which may refer to it. It is also the range without entries for the
    // last loop.
    const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json* section = layout->Section(layout->root(), "racing");
    // With no section the readers run on the empty object and give empty lists, so they need no
    // null checks.
    const nlohmann::json& racing = section ? *section : empty;

    engine::GameObject* object = engine::GameObject::Create("GameManager");
    auto* game = object->AddComponent<GameManager>();
    const auto templates = ReadTemplates(*layout, racing);
    game->startingLevelData = ReadLevels(*layout, racing, "startingLevels", templates);
    game->repeatingLevelData = ReadLevels(*layout, racing, "repeatingLevels", templates);
    game->winCurrencies = ReadRewards(*layout, racing);
    game->earnCurrency = layout->Text(racing, "earnCurrency", "star").value_or("star");
    if (const nlohmann::json* sounds = layout->Section(racing, "sounds", false))
        for (const auto& [name, entry] : sounds->items())
            if (auto sound = layout->Sound(*sounds, name)) game->sounds[name] = *sound;
    game->lanesToggle = layout->Flag(racing, "backgroundLanes", true).value_or(true);
    engine::GameObject::Create("Course")->AddComponent<RacingView>();
    // Null when there is no main canvas; the burst sounds are then left out, as they are stored in
    // the HUD.
    game->ui = BuildRacingHud();
    const nlohmann::json* bursts = game->ui ? List(*layout, racing, "winParticleSounds") : nullptr;
    for (const nlohmann::json& key : bursts ? *bursts : empty) {
        // The key must have reached game->sounds above, so a sound that is listed there but gave
        // no result is refused here too.
        if (key.is_string() && game->sounds.count(key.get<std::string>())) {
            game->ui->startParticleSounds.push_back(key.get<std::string>());
        } else {
            layout->Error("racing.winParticleSounds", "names no sound of racing.sounds; skipped");
        }
    }
}
