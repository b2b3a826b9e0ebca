/*
 * Reads the authored reward spots from JSON and turns elapsed time into pickups at them. Scene,
 * pause and quit callbacks only record times and raise flags; Update acts on them once the house
 * is the active scene and its collectibles have spawned. Each amount it works out goes through
 * AttemptToSpawnRewards, which restarts the shared timer, refreshes the list of usable spots,
 * filters out the occupied ones and draws at random from the rest. Spots travel between these
 * steps by name and are looked up again when a pickup is made.
 */
#include "house/HiddenRewardsManager.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "foundation/save/SavedData.h"
#include "foundation/scene/SceneLayout.h"
#include "house/CollectibleReward.h"
#include "house/HouseController.h"
#include "items/framework/ItemBase.h"
#include "items/registry/ItemManager.h"
#include "platform/Log.h"

namespace {

using Definition = HiddenRewardScriptableObject;

// All three parts are checked before the output is written, so a refused value leaves it as it
// was.
bool ReadVec3(const nlohmann::json& value, engine::Vec3& out) {
    if (!value.is_array() || value.size() != 3) return false;
    for (const auto& part : value)
        if (!part.is_number() || !std::isfinite(part.get<double>())) return false;
    out = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    return true;
}

// A missing key counts as success and keeps the value already in the output, so an entry without
// "slideTime" stays at 3 seconds. False means the key is there but is not a number from 0 to 3600.
bool ReadSeconds(const nlohmann::json& entry, const char* key, float& out) {
    if (!entry.contains(key)) return true;
    const auto& value = entry.at(key);
    if (!value.is_number()) return false;
    const double seconds = value.get<double>();
    if (!std::isfinite(seconds) || seconds < 0 || seconds > 3600) return false;
    out = static_cast<float>(seconds);
    return true;
}

// Half to even, as the catch-up rules count.
int RoundHalfEven(float value) {
    // Zero, negative, infinite and NaN values all give 0. The cap at one million comes before the
    // cast, since converting a float too large for an int is undefined. In the default rounding
    // mode nearbyint takes ties to the even neighbour: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2.
    if (!std::isfinite(value) || value <= 0) return 0;
    return static_cast<int>(std::nearbyint(std::min(value, 1e6f)));
}

}  // namespace

std::vector<HiddenRewardScriptableObject> ReadHiddenRewards(const std::string& source, const std::string& text) {
    // Exceptions are turned off for the parse, so malformed text becomes a discarded value, which
    // the other overload logs and answers with an empty list.
    return ReadHiddenRewards(source, nlohmann::json::parse(text, nullptr, false));
}

std::vector<HiddenRewardScriptableObject> ReadHiddenRewards(const std::string& source, const nlohmann::json& document) {
    std::vector<Definition> out;
    if (document.is_discarded() || !document.is_array()) {
        platform::Log::Error("Hidden rewards in " + source + ": not a list; no hidden rewards");
        return out;
    }
    std::set<std::string> names;
    for (std::size_t i = 0; i < document.size(); ++i) {
        const auto& entry = document[i];
        const std::string where = "Hidden rewards in " + source + ", entry " + std::to_string(i) + ": ";
        if (!entry.is_object()) {
            platform::Log::Error(where + "not an object; skipped");
            continue;
        }
        Definition definition;
        // Returns false only when the key holds something other than a string. A missing key
        // passes and leaves the default, which is why the required texts are also tested for being
        // empty.
        auto text_of = [&](const char* key, std::string& to) {
            if (!entry.contains(key)) return true;
            if (!entry.at(key).is_string()) return false;
            to = entry.at(key).get<std::string>();
            return true;
        };
        std::string currency, animation = "FadeIn", from = "top";
        if (!text_of("name", definition.name) || definition.name.empty()) {
            platform::Log::Error(where + "needs a \"name\"; skipped");
            continue;
        }
        if (!text_of("currency", currency) || currency.empty()) {
            platform::Log::Error(where + "needs a \"currency\"; skipped");
            continue;
        }
        if (!entry.contains("position") || !ReadVec3(entry.at("position"), definition.RewardPos)) {
            platform::Log::Error(where + "needs a \"position\" of three numbers; skipped");
            continue;
        }
        if (!text_of("itemTag", definition.ItemTag) || !text_of("animation", animation) || !text_of("slideFrom", from)) {
            platform::Log::Error(where + "\"itemTag\", \"animation\" and \"slideFrom\" are texts; skipped");
            continue;
        }
        if (animation == "FadeIn")
            definition.SelectedAnimation = Definition::AnimationType::FadeIn;
        else if (animation == "SlideIn")
            definition.SelectedAnimation = Definition::AnimationType::SlideIn;
        else {
            platform::Log::Error(where + "\"animation\" is FadeIn or SlideIn; skipped");
            continue;
        }
        static const std::pair<const char*, Definition::SlideInLocationType> kSides[] = {
            {"top", Definition::SlideInLocationType::top},
            {"bottom", Definition::SlideInLocationType::bottom},
            {"left", Definition::SlideInLocationType::left},
            {"right", Definition::SlideInLocationType::right}};
        // The side is checked for FadeIn entries too, so a misspelt "slideFrom" drops the entry
        // even though a fade never uses it.
        bool sideKnown = false;
        for (const auto& [label, side] : kSides)
            if (from == label) {
                definition.SelectedSlideInLocation = side;
                sideKnown = true;
            }
        if (!sideKnown) {
            platform::Log::Error(where + "\"slideFrom\" is top, bottom, left or right; skipped");
            continue;
        }
        float distance = definition.SlideInDistanceAway;
        if (entry.contains("slideDistance")) {
            const auto& value = entry.at("slideDistance");
            // Negative distances are allowed down to -100 and turn the side around: "top" with -2
            // starts the slide 2 units below the spot.
            if (!value.is_number() || !std::isfinite(value.get<double>()) || std::fabs(value.get<double>()) > 100) {
                platform::Log::Error(where + "\"slideDistance\" is a number of world units; skipped");
                continue;
            }
            distance = value.get<float>();
        }
        definition.SlideInDistanceAway = distance;
        if (!ReadSeconds(entry, "slideTime", definition.SlideInAnimationTime) ||
            !ReadSeconds(entry, "fadeTime", definition.FadeInAnimationTime)) {
            platform::Log::Error(where + "\"slideTime\" and \"fadeTime\" are seconds from 0 to 3600; skipped");
            continue;
        }
        // The name is claimed last, after every other check. An entry skipped for another reason
        // therefore does not block a later good entry of the same name.
        if (!names.insert(definition.name).second) {
            platform::Log::Error(where + "a second spot named \"" + definition.name + "\"; skipped");
            continue;
        }
        // The constraint follows from the tag: an entry without "itemTag", or with an empty one,
        // is usable whatever items are active.
        definition.UseItemTagAsConstraint = !definition.ItemTag.empty();
        definition.RewardItem = CurrencyItem(currency);
        out.push_back(std::move(definition));
    }
    return out;
}

int HiddenRewardsManager::BackInHouseAmount(double totalMinutes) {
    // Half a reward per minute: 3 minutes give 1.5 and so 2 pickups, while exactly 1 minute gives
    // 0.5 and so none.
    return RoundHalfEven(0.5f * static_cast<float>(totalMinutes));
}

int HiddenRewardsManager::PausedOrClosedAmount(double minutes) {
    // Written as a negated comparison so that NaN is turned away together with zero and negative
    // spans, before the square root. The root makes long absences grow slowly: 12 minutes give 2
    // pickups, 300 minutes give 10.
    if (!(minutes > 0)) return 0;
    return RoundHalfEven(std::sqrt(static_cast<float>(minutes) / 3.0f));
}

void HiddenRewardsManager::Awake() {
    if (Instance && Instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::KeepAcrossScenes(gameObject());
    // Raised only here, so the catch-up for the closed app is tried once in this manager's life,
    // at the first update that finds the house ready.
    _spawnClosedGameRewards = true;
    sceneToken_ = engine::SceneManager::activeSceneChanged.Add(this, [this](engine::Scene*, engine::Scene* next) {
        OnActiveSceneChanged(next ? next->name() : std::string());
    });
    collectiblesToken_ = HouseController::OnCollectiblesSpawned.Add(this, [this] { _collectiblesSpawned = true; });
    // Made while the house is already the active scene (the first visit of a run).
    if (engine::Scene* scene = engine::SceneManager::GetActiveScene(); scene && scene->name() == HOUSE_SCENE)
        OnActiveSceneChanged(HOUSE_SCENE);
}

void HiddenRewardsManager::OnDestroy() {
    // A duplicate left Awake before adding its listeners, so it has nothing to remove and must
    // leave the shared instance alone.
    if (Instance.get() != this) return;
    Instance.reset();
    engine::SceneManager::activeSceneChanged.Remove(sceneToken_);
    HouseController::OnCollectiblesSpawned.Remove(collectiblesToken_);
}

void HiddenRewardsManager::OnActiveSceneChanged(const std::string& name) {
    if (name != HOUSE_SCENE) {
        // Only the step out of the house is stamped. Moving on between other scenes keeps the
        // first stamp, so the time away runs from leaving the house.
        if (_activeHouseScreen) {
            _activeHouseScreen = false;
            _hasWentOutOfSceneDateTime = engine::DateTime::Now();
        }
        return;
    }
    _activeHouseScreen = true;
    // The spawn event may have passed before this scene change arrives, so the house's own flag is
    // read; otherwise the value goes back to false and the listener raises it later. Until then
    // Update makes no pickups, because the occupied spots are not yet known.
    _collectiblesSpawned = HouseController::Instance && HouseController::Instance->houseLoaded;
    _spawnOutOfHouseSceneRewards = true;
}

void HiddenRewardsManager::OnApplicationPause(bool paused) {
    if (paused) {
        _gameIsPaused = true;
        _hasPausedGameDateTime = engine::DateTime::Now();
    } else {
        _gameIsPaused = false;
        // Resuming only raises the flag. The batch waits for an update with the house ready, so a
        // resume in another scene is settled on return.
        _spawnPausedGameRewards = true;
    }
}

void HiddenRewardsManager::OnApplicationQuit() {
    // With the closed-app timer off an empty text is stored, which Update takes as no time to
    // catch up on.
    SavedData::SetString(SAVEDATA_KEY, _closedGameTimer ? engine::DateTime::Now().ToString() : std::string());
}

void HiddenRewardsManager::Update() {
    if (_gameIsPaused || !_activeHouseScreen) return;
    if (_inHouseSceneTimer) {
        _timeSinceLastReward += engine::Time::deltaTime();
        // The limit is 5 * 60 = 300 seconds. If the collectibles are late the timer runs on past
        // it, and a single pickup follows once they are there.
        if (_timeSinceLastReward > REWARD_MINUTE_TIMER_MINUTES * 60 && _collectiblesSpawned) AttemptToSpawnRewards(1);
    }
    if (!_collectiblesSpawned) return;
    const engine::DateTime now = engine::DateTime::Now();
    // Taken after the in-house step, which may just have reset the timer. Only whole seconds carry
    // over: 40.7 becomes 40, and with 80 seconds away the total is 2 minutes, which gives 1
    // pickup.
    const engine::TimeSpan carried = engine::TimeSpan::FromSeconds(std::floor(_timeSinceLastReward));
    if (_outOfHouseSceneTimer && _spawnOutOfHouseSceneRewards) {
        _spawnOutOfHouseSceneRewards = false;
        if (_hasWentOutOfSceneDateTime) {
            const engine::TimeSpan total = (now - *_hasWentOutOfSceneDateTime) + carried;
            const int amount = BackInHouseAmount(total.TotalMinutes());
            // A total of up to one minute rounds to 0. For example, 30 seconds away plus 20
            // carried sets the timer to 50, so 250 more seconds lead up to the next in-house
            // reward.
            if (amount >= 1)
                AttemptToSpawnRewards(amount);
            else
                // The time away counts toward the next in-house reward.
                _timeSinceLastReward = static_cast<float>(total.TotalSeconds());
        }
    }
    if (_pausedGameTimer && _spawnPausedGameRewards) {
        _spawnPausedGameRewards = false;
        if (_hasPausedGameDateTime) {
            // The timer is read afresh instead of using the carried value, because the step above
            // may have reset it or added the time away. Otherwise the same seconds could count
            // twice.
            const engine::TimeSpan total = (now - *_hasPausedGameDateTime) +
                                           engine::TimeSpan::FromSeconds(std::floor(_timeSinceLastReward));
            const int amount = PausedOrClosedAmount(total.TotalMinutes());
            if (amount >= 1) AttemptToSpawnRewards(amount);
        }
    }
    if (_closedGameTimer && _spawnClosedGameRewards) {
        // Lowered before the saved text is read, so an unreadable date is logged once and not on
        // every frame.
        _spawnClosedGameRewards = false;
        const std::string text = SavedData::GetString(SAVEDATA_KEY, "");
        if (!text.empty()) {
            std::optional<engine::DateTime> closed = engine::DateTime::TryParse(text);
            if (!closed) {
                // The bytes stay out of the log: the file may hold anything.
                platform::Log::Error(std::string("HiddenRewardsManager: the saved \"") + SAVEDATA_KEY +
                                     "\" does not read as a date (" + std::to_string(text.size()) +
                                     " characters); no catch-up for the time the app was closed");
            } else {
                // The in-house timer is not added here. A clock set back since the app closed
                // makes the span negative, which gives 0.
                const int amount = PausedOrClosedAmount((now - *closed).TotalMinutes());
                if (amount >= 1) AttemptToSpawnRewards(amount);
            }
        }
    }
}

void HiddenRewardsManager::AttemptToSpawnRewards(int amount) {
    // The timer restarts even when no spot turns out to be free, so the next in-house try is a
    // full interval away. The two list updates must run in this order, since the second filters
    // what the first collected.
    _timeSinceLastReward = 0;
    UpdateActiveAreaRewardList();
    UpdateRewardsThatCanStillSpawn();
    SpawnRewards(amount);
}

const HiddenRewardScriptableObject* HiddenRewardsManager::Find(const std::string& name) const {
    for (const Definition& definition : _hiddenRewardsData)
        if (definition.name == name) return &definition;
    return nullptr;
}

void HiddenRewardsManager::UpdateActiveAreaRewardList() {
    ItemManager* items = ItemManager::Instance.get();
    for (const Definition& definition : _hiddenRewardsData) {
        // This pass only adds names. A spot that once qualified stays listed when its item is
        // later inactive, and the check keeps it from being listed twice.
        if (std::find(_activeRewardsData.begin(), _activeRewardsData.end(), definition.name) != _activeRewardsData.end())
            continue;
        if (definition.UseItemTagAsConstraint) {
            // Without an item manager the tagged spots wait for a later call, while untagged ones
            // are still added.
            if (!items) continue;
            auto found = items->activeItemDict.find(definition.ItemTag);
            if (found == items->activeItemDict.end() || !found->second ||
                !found->second->gameObject()->activeInHierarchy())
                continue;
        }
        _activeRewardsData.push_back(definition.name);
    }
}

void HiddenRewardsManager::UpdateRewardsThatCanStillSpawn() {
    // Rebuilt from nothing on each call, because SpawnRewards uses the list up and collected
    // pickups free their spots again.
    _filteredRewardsData.clear();
    HouseController* house = HouseController::Instance.get();
    for (const std::string& name : _activeRewardsData)
        if (!house || !house->CheckIfCollectibleExists(name)) _filteredRewardsData.push_back(name);
}

void HiddenRewardsManager::SpawnRewards(int amount) {
    // Each drawn spot is taken out of the list, so one batch never uses a spot twice, and the loop
    // ends early when the list runs dry: an amount of 10 with 3 free spots makes at most 3
    // pickups.
    for (int i = 0; i < amount && !_filteredRewardsData.empty(); ++i) {
        const int index = engine::Random::Range(0, static_cast<int>(_filteredRewardsData.size()));
        // The name is copied because the erase below shifts the elements, and a reference would
        // then point at another spot.
        const std::string name = _filteredRewardsData[static_cast<std::size_t>(index)];
        _filteredRewardsData.erase(_filteredRewardsData.begin() + index);
        if (const Definition* definition = Find(name)) InstantiateReward(*definition);
    }
}

CollectibleReward* HiddenRewardsManager::InstantiateReward(const HiddenRewardScriptableObject& definition) {
    HouseController* house = HouseController::Instance.get();
    if (!house) return nullptr;
    // The spot's name is handed over as the pickup's id. The filter asks the house about that same
    // name, which is how an occupied spot is recognised in later batches.
    CollectibleReward* pickup = house->SpawnCollectableReward(definition.RewardPos, definition.RewardItem.name, 1, false,
                                                             {0, 0, 0}, false, definition.name, false, false);
    HandleAnimation(pickup, definition);
    return pickup;
}

void HiddenRewardsManager::HandleAnimation(CollectibleReward* pickup, const HiddenRewardScriptableObject& definition) {
    if (!pickup) return;
    using Side = Definition::SlideInLocationType;
    switch (definition.SelectedAnimation) {
        case Definition::AnimationType::FadeIn:
            pickup->StartFadeInAnimation(definition.FadeInAnimationTime);
            break;
        case Definition::AnimationType::SlideIn: {
            // The authored position is where the slide ends, so only the start is moved. With the
            // default distance of 0.9, a spot at y = 1 sliding from the top starts at y = 1.9.
            engine::Vec3 start = definition.RewardPos;
            const float d = definition.SlideInDistanceAway;
            switch (definition.SelectedSlideInLocation) {
                case Side::top: start.y += d; break;
                case Side::bottom: start.y -= d; break;
                case Side::left: start.x -= d; break;
                case Side::right: start.x += d; break;
            }
            pickup->StartSlideInAnimation(start, definition.SlideInAnimationTime);
            break;
        }
    }
}

// Repeats the steps of AttemptToSpawnRewards by hand because the amount wanted is the size of the
// filtered list, known only after the filtering. The count is logged before spawning, which
// empties that list.
void HiddenRewardsManager::SpawnAllAvailableRewards() {
    _timeSinceLastReward = 0;
    UpdateActiveAreaRewardList();
    UpdateRewardsThatCanStillSpawn();
    platform::Log::Info("Available rewards spawned: " + std::to_string(_filteredRewardsData.size()));
    SpawnRewards(static_cast<int>(_filteredRewardsData.size()));
}

void BuildHiddenRewards(const SceneLayout& layout, const nlohmann::json& root) {
    // The manager outlives the house scene, so a later visit keeps the existing one with its timer
    // and spots, and the layout's list is not read again.
    if (HiddenRewardsManager::Instance) return;
    auto* manager = engine::GameObject::Create("HiddenRewardsManager")->AddComponent<HiddenRewardsManager>();
    if (root.contains("hiddenRewards")) manager->_hiddenRewardsData = ReadHiddenRewards(layout.source(), root.at("hiddenRewards"));
}
