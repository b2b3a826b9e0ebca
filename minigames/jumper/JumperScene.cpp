/*
 * Builds the jumper scene from its layout data. BuildJumperScene loads the layout, lays the common
 * foundation, creates the game manager and fills it with catalogues, scenery, sky and sounds, then
 * links the view and the HUD to it. The readers turn names into enum values and report and skip
 * entries they cannot use, so one bad entry does not cost the rest. Without a layout, just the
 * start component is created.
 */
#include "minigames/jumper/JumperScene.h"

#include <optional>

#include "creatures/Tutorial.h"
#include "engine/core/GameObject.h"
#include "foundation/scene/SceneFoundation.h"
#include "foundation/scene/SceneLayout.h"
#include "minigames/frame/MinigameManager.h"
#include "minigames/jumper/JumperGameManager.h"
#include "minigames/jumper/JumperUI.h"
#include "minigames/jumper/JumperView.h"
#include "platform/Log.h"

// Completes the stage only for a player who is at or before the end of the first story; a later
// saved stage is left as it is.
void RaiseTutorialToFirstMinigame() {
    // The house's tutorial manager went with the house: the stage is raised through the saved value.
    if (tutorialstage::Current() <= ITutorial::FIRST_STORY_COMPLETED)
        tutorialstage::Complete(ITutorial::PLAY_FIRST_MINIGAME);
}

namespace {

using namespace JumperV3;

// The position in the list becomes the enum value, so each list has to follow the order of its
// enum: "OnOff" stands at index 2 and gives the value 2. Names must match exactly, and an unknown
// one gives no value.
template <class E>
std::optional<E> EnumByName(const std::string& name, std::initializer_list<const char*> names) {
    int i = 0;
    for (const char* candidate : names) {
        if (name == candidate) return static_cast<E>(i);
        ++i;
    }
    return std::nullopt;
}

std::optional<PlatformType> PlatformTypeNamed(const std::string& name) {
    return EnumByName<PlatformType>(name, {"Normal", "Collapsing", "OnOff", "CollapsingFast", "Finish"});
}
std::optional<PlatformItemType> ItemTypeNamed(const std::string& name) {
    return EnumByName<PlatformItemType>(name, {"Currency", "Booster", "AdForBooster", "BoosterToken"});
}
// These spellings are the keys looked up in the scene data, so changing one here alone makes its
// entries unknown.
std::optional<BackgroundObjectType> SceneryNamed(const std::string& name) {
    return EnumByName<BackgroundObjectType>(name, {"Stalk", "Trunk", "BackgroundStalk1", "BackgroundStalk2",
                                                   "BackgroundHill", "ForeGrondHill1", "ForeGrondHill2", "Ending",
                                                   "EndingLine"});
}

// The levels and the chance that platform and item entries have in common. hasEnd is kept apart
// from `end`, because an end of 0 is also what an entry without one gets.
struct Window {
    int start = 1, end = 0;
    bool hasEnd = false;
    float chance = 0;
};

// One value that cannot be read discards the whole window, and the caller then skips the entry.
// Fractions of the level numbers are cut off by the cast.
std::optional<Window> ReadWindow(const SceneLayout& layout, const nlohmann::json& entry) {
    auto start = layout.Number(entry, "startingSpawnLevel", 1);
    auto end = layout.Number(entry, "endingSpawnLevel", 0);
    auto hasEnd = layout.Flag(entry, "hasEnd", false);
    auto chance = layout.Number(entry, "spawnChance", 0);
    if (!start || !end || !hasEnd || !chance) return std::nullopt;
    return Window{static_cast<int>(*start), static_cast<int>(*end), *hasEnd, *chance};
}

void ReadCatalogues(const SceneLayout& layout, const nlohmann::json& section, GameManager& game) {
    // The keys are tested first, because operator[] on a const json object must not be used with a
    // missing key.
    const nlohmann::json* platforms = section.contains("platforms") ? &section["platforms"] : nullptr;
    const nlohmann::json* items = section.contains("platformItems") ? &section["platformItems"] : nullptr;
    // Both lists are needed. If one is missing or not an array, the function returns before it
    // adds anything, and hasCatalogues is not set.
    if (!platforms || !items || !platforms->is_array() || !items->is_array()) {
        layout.Error("jumper", "needs the lists \"platforms\" and \"platformItems\"; the default catalogues are used");
        return;
    }
    for (const auto& entry : *platforms) {
        auto type = PlatformTypeNamed(entry.value("type", ""));
        auto window = ReadWindow(layout, entry);
        if (!type || !window) {
            layout.Error("jumper.platforms", "an entry without a known \"type\" is skipped");
            continue;
        }
        game.platforms.push_back({*type, window->start, window->end, window->hasEnd, window->chance});
    }
    for (const auto& entry : *items) {
        auto type = ItemTypeNamed(entry.value("type", ""));
        auto window = ReadWindow(layout, entry);
        if (!type || !window) {
            layout.Error("jumper.platformItems", "an entry without a known \"type\" is skipped");
            continue;
        }
        game.platformItems.push_back({*type, window->start, window->end, window->hasEnd, window->chance});
    }
    // Set once both lists were present, even if some of their entries were skipped.
    game.hasCatalogues = true;
}

void ReadScenery(const SceneLayout& layout, const nlohmann::json& section, GameManager& game) {
    if (const nlohmann::json* kinds = layout.Section(section, "scenery", false)) {
        for (const auto& [name, entry] : kinds->items()) {
            auto type = SceneryNamed(name);
            auto step = layout.Vector2(entry, "step", {1, 1});
            auto offset = layout.Vector2(entry, "offset", {0, 0});
            auto margin = layout.Vector2(entry, "margin", {0, 0});
            auto ignoreEnd = layout.Flag(entry, "ignoreLevelEnd", false);
            auto justEnd = layout.Flag(entry, "justLevelEnd", false);
            // Unlike the sprite ranges below, these values have no second fallback: one that
            // cannot be read drops the kind together with its sprites.
            if (!type || !step || !offset || !margin || !ignoreEnd || !justEnd || step->x <= 0 || step->y <= 0) {
                layout.Error("jumper.scenery." + name, "is not a known kind with a positive \"step\"; skipped");
                continue;
            }
            // Added before the sprites are looked at, so a kind without a sprite list still gets
            // its layout entry.
            game.backgroundLayout.push_back({*type, {static_cast<int>(step->x), static_cast<int>(step->y)}, *offset,
                                             *ignoreEnd, *justEnd, *margin});
            if (entry.contains("sprites") && entry["sprites"].is_array()) {
                // Each picture becomes a prefab of its own, and all pictures of one entry share
                // its kind and spawn range.
                for (const auto& sprite : entry["sprites"]) {
                    BackgroundPrefab prefab;
                    prefab.sprite = sprite.is_string() ? sprite.get<std::string>() : "";
                    prefab.type = *type;
                    prefab.spawnRangeMin = static_cast<int>(layout.Number(entry, "spawnRangeMin", -1000000).value_or(-1000000));
                    // Tells an absent maximum from a maximum of 0, since both are read as 0 on the
                    // next line.
                    prefab.hasMax = entry.contains("spawnRangeMax");
                    prefab.spawnRangeMax = static_cast<int>(layout.Number(entry, "spawnRangeMax", 0).value_or(0));
                    // A sprite that was not a string has become an empty name and is left out
                    // here.
                    if (!prefab.sprite.empty()) game.backgroundPrefabs.push_back(prefab);
                }
            }
        }
    }
    if (section.contains("skyGradients") && section["skyGradients"].is_array()) {
        for (const auto& stops : section["skyGradients"]) {
            std::vector<engine::GradientColorKey> keys;
            if (stops.is_array()) {
                for (const auto& stop : stops) {
                    auto colour = layout.Colour(stop, "colour", engine::Color::white());
                    auto at = layout.Number(stop, "time", 0);
                    // A stop counts only if both its colour and its time could be read.
                    if (colour && at) keys.push_back({*colour, *at});
                }
            }
            // A gradient without a usable stop is left out and the later ones move up: if the
            // second of three fails, the third gets index 1.
            if (keys.empty()) continue;
            // The alpha keys are the same for each gradient, so the data sets only the colours.
            game.skyGradients.emplace_back(keys, std::vector<engine::GradientAlphaKey>{{1, 0}, {1, 1}});
        }
    }
    game.changeSkyGradient = static_cast<int>(layout.Number(section, "changeSkyGradient", 30).value_or(30));
}

}  // namespace

// Expects the layout under the name "JumperV3" and logs an error if it cannot be loaded.
void BuildJumperScene() {
    auto layout = SceneLayout::Load("JumperV3");
    if (!layout) {
        platform::Log::Error("Jumper: no scene layout; the scene is built without its playfield");
        engine::GameObject::Create("JumperV3")->AddComponent<JumperStart>();
        return;
    }
    BuildSceneFoundation(*layout);
    // Stands in for a missing "jumper" section, so the readers below need no null checks. It has
    // to live as long as the reference `jumper`, which may be bound to it.
    const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json* section = layout->Section(layout->root(), "jumper");
    const nlohmann::json& jumper = section ? *section : empty;

    engine::GameObject* object = engine::GameObject::Create("GameManager");
    auto* game = object->AddComponent<GameManager>();
    game->finalReward = layout->Text(jumper, "finalReward", "star").value_or("star");
    // With the empty section this reports the missing lists and leaves the default catalogues in
    // use.
    ReadCatalogues(*layout, jumper, *game);
    ReadScenery(*layout, jumper, *game);
    // The sounds are optional, and one that cannot be read gets no entry in the map.
    if (const nlohmann::json* sounds = layout->Section(jumper, "sounds", false))
        for (const auto& [name, entry] : sounds->items())
            if (auto sound = layout->Sound(*sounds, name)) game->sounds[name] = *sound;

    // The view keeps its own default animalKey when there is no minigame manager or nobody came
    // along; otherwise the first of the travellers is taken.
    auto* view = engine::GameObject::Create("Playfield")->AddComponent<JumperView>();
    // The creature that came along climbs.
    if (MinigameManager* frame = MinigameManager::Instance.get(); frame && !frame->travellingFluffins.empty())
        view->animalKey = frame->travellingFluffins.front();
    // The manager gets the view after its animalKey has been settled.
    game->view = view;
    game->ui = BuildJumperHud();
}
