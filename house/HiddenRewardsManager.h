#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/format/DateTime.h"
#include "foundation/currency/CurrencyItem.h"
#include <nlohmann/json_fwd.hpp>

class CollectibleReward;
class SceneLayout;

/// One authored spot of a hidden reward; its name is the pickup's id, so a spot holds one pickup.
struct HiddenRewardScriptableObject {
    enum class AnimationType { SlideIn = 0, FadeIn = 1 };
    enum class SlideInLocationType { top = 0, bottom = 1, left = 2, right = 3 };

    std::string name;
    bool UseItemTagAsConstraint = false;
    std::string ItemTag;
    engine::Vec3 RewardPos;
    CurrencyItem RewardItem;
    AnimationType SelectedAnimation = AnimationType::FadeIn;
    SlideInLocationType SelectedSlideInLocation = SlideInLocationType::top;
    float SlideInDistanceAway = 0.9f;
    float SlideInAnimationTime = 3;
    float FadeInAnimationTime = 3;
};

/// Reads the house's "hiddenRewards" list: {"name", "currency", "position": [x, y, z], "itemTag"
/// (optional), "animation": "FadeIn" | "SlideIn", "slideFrom": "top" | "bottom" | "left" | "right",
/// "slideDistance", "slideTime", "fadeTime"}. A damaged entry is logged (by its place, never its
/// bytes) and skipped; so is a second entry of one name.
std::vector<HiddenRewardScriptableObject> ReadHiddenRewards(const std::string& source, const std::string& text);
std::vector<HiddenRewardScriptableObject> ReadHiddenRewards(const std::string& source, const nlohmann::json& list);

/// Places hidden currency pickups at the authored spots over time: one for every 5 minutes played
/// in the house, and a catch-up batch when the child comes back to the house, after a pause and
/// after the app was closed. Program-lifetime; a second manager destroys itself.
class HiddenRewardsManager : public engine::Behaviour {
public:
    static constexpr float REWARD_MINUTE_TIMER_MINUTES = 5;
    static constexpr const char* SAVEDATA_KEY = "HiddenRewardsAppCloseTime";
    static constexpr const char* HOUSE_SCENE = "House";
    static inline engine::Ref<HiddenRewardsManager> Instance;

    std::vector<HiddenRewardScriptableObject> _hiddenRewardsData;
    bool _inHouseSceneTimer = true, _outOfHouseSceneTimer = true, _pausedGameTimer = true, _closedGameTimer = true;
    std::vector<std::string> _activeRewardsData;
    std::vector<std::string> _filteredRewardsData;
    float _timeSinceLastReward = 0;
    bool _activeHouseScreen = false;
    bool _collectiblesSpawned = false;
    bool _spawnOutOfHouseSceneRewards = false, _spawnPausedGameRewards = false, _spawnClosedGameRewards = false;
    std::optional<engine::DateTime> _hasWentOutOfSceneDateTime, _hasPausedGameDateTime;
    bool _gameIsPaused = false;

    /// Catch-up amounts (rounded half to even; a negative span gives none).
    static int BackInHouseAmount(double totalMinutes);
    static int PausedOrClosedAmount(double minutes);

    void AttemptToSpawnRewards(int amount);
    void UpdateActiveAreaRewardList();
    void UpdateRewardsThatCanStillSpawn();
    void SpawnRewards(int amount);
    CollectibleReward* InstantiateReward(const HiddenRewardScriptableObject& definition);
    void HandleAnimation(CollectibleReward* pickup, const HiddenRewardScriptableObject& definition);
    void SpawnAllAvailableRewards();
    const std::vector<HiddenRewardScriptableObject>& GetHiddenRewards() const { return _hiddenRewardsData; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    void OnActiveSceneChanged(const std::string& name);
    const HiddenRewardScriptableObject* Find(const std::string& name) const;
    int sceneToken_ = 0, collectiblesToken_ = 0;
};

/// The program's hidden-reward manager, made on the first visit of the house with the spots of
/// the layout's "hiddenRewards" list (none without one).
void BuildHiddenRewards(const SceneLayout& layout, const nlohmann::json& root);
