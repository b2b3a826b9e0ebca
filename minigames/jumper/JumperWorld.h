#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "minigames/jumper/BackgroundGeneration.h"
#include "minigames/jumper/JumperBoosters.h"
#include "minigames/jumper/LevelGenerator.h"
#include "minigames/jumper/PlayerController.h"

namespace JumperV3 {

/// Where a pick-up flies on the HUD.
enum class HudTarget { JetPackButton, MagnetButton, BoosterRing };

/// The playfield's short bursts: a puff under a landing, leaf bits of a breaking leaf, the sparkle
/// of a collected coin or booster, the confetti of the finish.
enum class JumperParticle { JumpOn, LeafBreak, CollectCurrency, CollectBooster, Finish };

/// What the playfield asks of the scene around it: the level's end, payments, the booster stock,
/// the HUD's fly-ins and sounds. The scene's controller answers it; tests give their own.
class IJumperHost {
public:
    virtual ~IJumperHost() = default;
    /// The finish landing (true) or the debug win.
    virtual void EndGame(bool win) = 0;
    /// Pays the currency at once and records it for the house.
    virtual void AddReceivedAward(const std::string& currency, int amount) = 0;
    virtual int GetBoosterAmount(Booster booster) = 0;
    virtual void ChangeBoosterAmount(Booster booster, int amount) = 0;
    /// A booster token reached the ring (a quarter each).
    virtual void AddBoosterProgress(float value) = 0;
    /// A picture flies from the playfield to the HUD; `onArrive` counts it there.
    virtual void FlyToHud(HudTarget target, const std::string& sprite, engine::Vec3 from,
                          std::function<void()> onArrive) = 0;
    virtual void PlaySound(const std::string& /*name*/) {}
    virtual void PlayParticle(JumperParticle /*particle*/, engine::Vec3 /*at*/) {}
    /// A booster offered for an advertisement (the ad item's pick-up).
    virtual void OpenWatchAd() {}
    /// An advertisement covers the game (taps are dropped).
    virtual bool IsAdShowing() const { return false; }
};

/// The jumper's playfield: the level's grid and its generator, the creature, the boosters, the
/// scenery and the camera that follows the creature. Headless: the scene's controller ticks it
/// every frame and its view draws what it holds.
class JumperWorld {
public:
    explicit JumperWorld(IJumperHost& host);
    JumperWorld(const JumperWorld&) = delete;
    JumperWorld& operator=(const JumperWorld&) = delete;

    IJumperHost& host;
    /// The run accepts input and advances timers.
    bool isGameRunning = false;
    bool isMagnetActive = false;
    bool gameWon = false;
    engine::Event<bool> OnUseMagnet;
    engine::Event<bool> OnPause;
    /// Completed levels at the start of the run.
    int loadedLevel = 0;
    /// The finish row.
    int currentLevelHeight = 10;
    /// Currency of the finish row's reward (3 of it).
    std::string finalReward = "star";
    std::map<std::string, int> receivedCurrency;
    /// Seconds the run has been ticked.
    float runTime = 0;

    LevelGenerator levelGenerator;
    PlayerController player;
    Jetpack jetPack;
    RewardsMagnet magnet;
    BackgroundGeneration backgroundGeneration;

    /// The camera: its centre and half extents (world units); it follows the creature.
    engine::Vec2 cameraPos{0, 3};
    float cameraHalfHeight = 9;
    float cameraHalfWidth = 16;
    /// The camera follows the creature (cleared by StopCameraFollow).
    bool cameraFollows = true;
    /// Where the camera's centre sits above the creature.
    static constexpr float CAMERA_LEAD = 3;

    /// Starts a level after `completedLevels` wins, with the level's seed.
    void Init(int completedLevels, std::uint64_t seed);
    /// One frame.
    void Tick(float deltaTime);
    engine::Vec2 MinBounds() const { return {cameraPos.x - cameraHalfWidth, cameraPos.y - cameraHalfHeight}; }
    engine::Vec2 MaxBounds() const { return {cameraPos.x + cameraHalfWidth, cameraPos.y + cameraHalfHeight}; }
    void PauseGame(bool pause);
    void UseMagnet(bool use);
    void OnUseJetPack() { host.PlaySound("reactionUseBoost"); }
    void AddCollectedCurrency(const std::string& currency, int amount) { receivedCurrency[currency] += amount; }
    int GetCollectedCurrency(const std::string& currency) const;
    /// The catalogue the scene's data gives when it has none of its own.
    void UseDefaultCatalogues();

private:
    void FollowCamera(float deltaTime, bool snap);
};

}  // namespace JumperV3
