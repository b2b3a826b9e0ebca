#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/curve/AnimationCurve.h"

namespace PetsRacing {

/// One platform template: its body, its walkable top and the weight it is drawn with.
struct PlatformPrefab {
    std::string art = "racing/raft_medium";
    /// Body size (units); the walkable top is `walkableWidth` wide, its surface `offset` above
    /// the platform's position.
    float width = 6;
    float height = 1.2f;
    float walkableWidth = 5.6f;
    float offset = 0;
    int spawnChance = 100;
};

/// What a player may win on one podium step.
struct CurrencyAmount {
    std::string currency;
    int amount = 0;
};
using CurrencyAmountList = std::vector<CurrencyAmount>;

/// One authored level of the race.
struct LevelData {
    std::string name;
    float levelLength = 400;
    float playerRunSpeed = 0.2f;
    float enemyRunSpeed = 0.2f;
    /// Seconds between two lane decisions of a rival.
    float enemyDecisionTime = 1;
    /// x: base platform speed; y: extra speed range at full difficulty.
    engine::Vec2 platformSpeed{2.2f, 1.0f};
    std::vector<PlatformPrefab> platformPrefabs;
    std::string coinArt = "racing/coin";
    float rewardChance = 20;
    std::string backgroundSound;
    bool automaticDifficulty = true;
    /// Difficulty in percent over the player's x.
    engine::AnimationCurve LevelLengthDifficulty;

    /// With automatic difficulty: 0 at x = 0 leaving with slope 1, 100 at the finish arriving flat.
    void Validate();
};

}  // namespace PetsRacing
