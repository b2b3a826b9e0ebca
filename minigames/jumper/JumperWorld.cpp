/*
 * Steps the jumper's playfield: Init stores the run's state before starting the parts that read
 * it, and Tick advances generator, creature, boosters, camera and sky in that order. The parts
 * hold a reference to the world and share its state through it.
 */
#include "minigames/jumper/JumperWorld.h"

#include <algorithm>
#include <cmath>

namespace JumperV3 {

JumperWorld::JumperWorld(IJumperHost& host)
    : host(host), levelGenerator(*this), player(*this), jetPack(*this), magnet(*this), backgroundGeneration(*this) {
    magnet.Start();
}

void JumperWorld::UseDefaultCatalogues() {
    // Chances fill consecutive slices of the draw: 10, 10 and 8 cover 28 points, and a draw
    // outside them gives a Normal platform.
    levelGenerator.platforms = {
        {PlatformType::Collapsing, 2, 0, false, 10},
        {PlatformType::OnOff, 3, 0, false, 10},
        {PlatformType::CollapsingFast, 4, 0, false, 8},
    };
    levelGenerator.platformItems = {
        {PlatformItemType::Currency, 1, 0, false, 35},
        {PlatformItemType::Booster, 2, 0, false, 3},
        {PlatformItemType::BoosterToken, 2, 0, false, 4},
    };
}

void JumperWorld::Init(int completedLevels, std::uint64_t seed) {
    loadedLevel = completedLevels;
    currentLevelHeight = LevelHeight(completedLevels);
    receivedCurrency.clear();
    gameWon = false;
    isMagnetActive = false;
    isGameRunning = true;
    levelGenerator.seed = seed;
    // The generator's Init reads loadedLevel, so that must already be set.
    levelGenerator.Init();
    player.Start();
    backgroundGeneration.height = 2 * cameraHalfHeight;
    backgroundGeneration.width = 2 * cameraHalfWidth;
    FollowCamera(0, true);
}

void JumperWorld::FollowCamera(float deltaTime, bool snap) {
    if (!cameraFollows) return;
    const engine::Vec2 target{player.position.x, player.position.y + CAMERA_LEAD};
    // Exponential easing closes the same share of the gap per second at different frame rates:
    // about 8% in a frame of 1/60 s. A snap uses 1 and lands on the target at once.
    const float k = snap ? 1.0f : 1.0f - std::exp(-5.0f * deltaTime);
    cameraPos.x += (target.x - cameraPos.x) * k;
    cameraPos.y += (target.y - cameraPos.y) * k;
}

void JumperWorld::Tick(float deltaTime) {
    runTime += deltaTime;
    levelGenerator.Tick(deltaTime);
    player.Tick(deltaTime);
    jetPack.Tick();
    magnet.Tick();
    FollowCamera(deltaTime, false);
    backgroundGeneration.UpdateSky(player.playerHeight);
}

void JumperWorld::PauseGame(bool pause) {
    isGameRunning = !pause;
    OnPause.Invoke(pause);
}

void JumperWorld::UseMagnet(bool use) {
    host.PlaySound("reactionUseBoost");
    isMagnetActive = use;
    OnUseMagnet.Invoke(use);
}

int JumperWorld::GetCollectedCurrency(const std::string& currency) const {
    // A lookup with find adds no zero entry for a currency that was never collected.
    auto found = receivedCurrency.find(currency);
    return found == receivedCurrency.end() ? 0 : found->second;
}

}  // namespace JumperV3
