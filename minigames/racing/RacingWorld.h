#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "minigames/racing/RacingLevel.h"

namespace PetsRacing {

using engine::Vec2;
using engine::Vec3;

enum class JumpDirection { UP = 0, DOWN = 1, NONE = 2 };

class RacingWorld;
class Fluffin;

/// An axis-aligned box in world units.
struct Box {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool Overlaps(const Box& o) const { return minX < o.maxX && o.minX < maxX && minY < o.maxY && o.minY < maxY; }
    bool OverlapsCircle(Vec2 c, float r) const;
    Vec2 Nearest(Vec2 p) const;
    float Width() const { return maxX - minX; }
};

/// A floating platform of one lane: it drifts right at its own speed and carries its runners.
class Platform {
public:
    static constexpr float catchUpSpeed = 20;

    Platform(RacingWorld& world, const PlatformPrefab& prefab, int id);

    RacingWorld& world;
    PlatformPrefab prefab;
    int id;
    Vec3 position;
    float moveSpeed = 0;
    bool isMoving = false;
    bool isStatic = false;
    bool dontDestroy = false;
    bool isFluffinOn = false;
    std::vector<Fluffin*> fluffins;
    bool finishedLevel = false;
    int lane = 0;
    bool catchingUp = false;
    Platform* switched = nullptr;
    int sortingOrder = 0;
    /// Removed from the course; kept alive only while something still names it.
    bool destroyed = false;
    /// A coin rides on it (at its middle).
    bool hasCoin = false;
    bool coinTaken = false;
    /// Platforms whose bodies touched this one at the last step.
    std::vector<int> touching;

    void SetSpeed(float speed, bool catchUp) { moveSpeed = speed; catchingUp = catchUp; }
    void SetMoving(bool move) { isMoving = move; }
    void HitPlatform(Platform* other);
    void SwitchSpeed(Platform* other);
    void StayPlatform(Platform* other);
    void OnFluffinAttached(bool attach, Fluffin* fluffin);
    void DestroyPlatform();
    int AttachedIndex(const Fluffin* fluffin) const;
    float GetExtents() const { return prefab.width / 2; }
    float GetWalkableExtents() const { return prefab.walkableWidth / 2; }
    float GetSize() const { return prefab.width; }
    float GetYOffset() const { return prefab.offset; }
    Box Bounds() const {
        const float hw = prefab.width / 2, hh = prefab.height / 2;
        return {position.x - hw, position.y - hh, position.x + hw, position.y + hh};
    }
    /// The walkable top, a little above the surface too, so a cast that grazes the deck finds it.
    Box WalkableBounds() const {
        const float hw = prefab.walkableWidth / 2, top = position.y + prefab.offset;
        return {position.x - hw, top - 0.4f, position.x + hw, top + 0.1f};
    }
    /// One frame of drift; the finish is reached once the walkable end is there.
    void Tick(float dt, float levelLength) {
        if (!isMoving) return;
        position.x += dt * moveSpeed;
        if (!finishedLevel && levelLength <= position.x + prefab.walkableWidth) finishedLevel = true;
    }
};

using PlatformPtr = std::shared_ptr<Platform>;

/// A finish-line crossing on its way to the podium.
struct FinishedFluffin {
    Fluffin* fluffin = nullptr;
    int place = 0;
    bool isRunning = false;
};

/// A runner: stands on a platform as its child, walks to its queue place near the front end,
/// jumps lanes or into the water, and finishes at the line.
class Fluffin {
public:
    Fluffin(RacingWorld& world, bool isPlayer) : world(world), isPlayer(isPlayer) {}
    virtual ~Fluffin() = default;

    RacingWorld& world;
    const bool isPlayer;
    std::string animalKey;
    std::string skin;
    /// The platform it belongs to; kept after it leaves for the water.
    std::weak_ptr<Platform> currentPlatform;
    bool onStartLine = false;
    bool onPodium = false;
    float runSpeed = 0.2f;
    float jumpLength = 0.45f;
    float jumpHeight = 0.8f;
    /// The platform it is a child of (none while on the bridge, in the water or on the podium).
    std::weak_ptr<Platform> parent;
    bool parented = false;
    /// Its position: relative to `parent` while it has one, else in the world.
    Vec3 local;
    /// Where it was at the last step, for a parent that went away under it.
    Vec3 lastWorld;
    float progression = 0;
    bool didFinish = false;
    bool atTheEnd = false;
    bool crossedTheLine = false;
    bool canJump = true;
    bool jumpingToWater = false;
    Vec3 endPosition;
    bool isJumping = false;
    Vec3 jumpPos;
    float jumpCircleCastSize = 0.4f;
    bool gameEnded = false;
    float timer = 0;
    Vec3 start;
    bool lifeVest = false;
    int sortingOrder = 0;
    /// Walk values fed to the walk cycle (target, current).
    Vec2 walk;
    bool animationUpdates = true;
    bool shadowShown = false;
    std::string emotion = "Empty";
    int winAnimation = -1;
    JumpDirection jumpAnimation = JumpDirection::NONE;
    /// Seconds until the loss after a water landing (negative: none pending).
    float loseIn = -1;
    /// Mesh and renderer widths used for the queue places.
    static constexpr float meshWidth = 0.9f, rendererWidth = 0.9f;

    /// A timed world-space jump (bridge, podium), with its end callback.
    struct FreeJump {
        bool active = false;
        bool localSpace = false;
        Vec3 from, to;
        float time = 0, duration = 0.3f;
        std::function<void()> onEnd;
    } freeJump;

    Platform* platform() const;
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 p);
    /// Becomes a child of `platform` (or of nothing), keeping its place in the world.
    void SetParent(Platform* platform);
    void AttachToPlatform(Platform* platform, Vec2 localPos, bool instant, JumpDirection direction);
    void RemoveFromPlatform();
    void TryJump(JumpDirection direction);
    bool LastChance();
    void OnFluffinFail();
    void FinishLevel();
    void UpdateEndPosition();
    void SetAtTheEnd(bool end);
    float GetProgressionNormalized() const;
    bool IsFinished() const { return didFinish; }
    bool IsJumping() const { return isJumping || freeJump.active; }
    /// Jump to `to` at `speed` units a second, calling `onEnd` when it lands.
    void JumpTo(Vec3 to, float speed, bool localSpace, std::function<void()> onEnd);

    /// One fixed step of movement.
    void PhysicsStep(float dt);
    virtual void FrameStep(float dt);
    virtual void OnJumpOnPlatform(Platform* /*oldPlat*/, Platform* /*newPlat*/) {}
    virtual void OnFluffinLose() {}
    virtual void OnFluffinWin(int /*place*/) {}

private:
    void MovementStep(float dt);
    Platform* currentRaw_ = nullptr;
    Platform* parentRaw_ = nullptr;
};

/// The child's runner: swipes and arrow buttons, one lane jump per request.
class PlayerFluffin : public Fluffin {
public:
    explicit PlayerFluffin(RacingWorld& world) : Fluffin(world, true) {}

    float timeToHelp = 5;
    float jumpTimer = 0;
    Vec2 startPosition;
    Vec2 delta;
    JumpDirection buttonRegisteredJump = JumpDirection::NONE;
    JumpDirection swipeRegisteredJump = JumpDirection::NONE;
    /// Jumps the child has asked for (swipes and buttons that got through).
    int jumpsAsked = 0;
    /// Swipe travel (pixels) past which a lift registers a jump.
    static constexpr float swipeThreshold = 60;

    void OnPressButton(JumpDirection direction);
    /// The touch hub's finger 0 this frame: 0 began, 1 moved, 3 ended (engine's touch phases).
    void OnTouch(int phase, Vec2 screenPosition);
    void Restart(Platform* plat);
    void FrameStep(float dt) override;
    void OnFluffinLose() override;
    void OnFluffinWin(int place) override;

private:
    bool touchSeen_ = false;
};

/// A rival: decides lanes by the platforms ahead and is brought back near the player.
class EnemyFluffin : public Fluffin {
public:
    explicit EnemyFluffin(RacingWorld& world) : Fluffin(world, false) {}

    float startingProgression = 0;
    float decidionTime = 1;
    float catchupCheckTime = 5;
    float originalSpeed = 0;
    float catchupSpeed = 20.03f;
    /// Independent routine chains: seconds left on each.
    std::vector<float> decisionRoutines, catchUpRoutines;
    float jumpWaitIn = -1;

    /// One lane decision (the action it took: UP, DOWN or NONE).
    JumpDirection Decide();
    void TeleportToPlayer();
    void SpeedUp();
    void Pause(bool pause);
    void Restart();
    void FrameStep(float dt) override;
    void OnJumpOnPlatform(Platform* oldPlat, Platform* newPlat) override;
    void OnFluffinLose() override;
    void OnFluffinWin(int place) override;
};

/// The start bridge at the left of the first view.
class StartLine {
public:
    explicit StartLine(RacingWorld& world) : world(world) {}
    RacingWorld& world;
    Vec3 position;
    std::vector<Vec3> startingPositions;  // relative to the bridge
    std::vector<Fluffin*> fluffins;
    std::vector<int> fluffinStartingPos;
    int playerIndex = -1;
    bool playerJumped = false;
    bool started = false;
    bool cameraActive = true;

    Vec3 GetPosition(int index) const;
    void SetPlayerFluffin(PlayerFluffin* fluffin, int index);
    void SetEnemyFluffin(EnemyFluffin* fluffin, int index);
    void StartRunning();
    void Tick(float dt);
};

/// A prize shown on the podium before the race.
struct Prize {
    std::string currency;
    Vec3 position;
};

/// The finish object: the line, the finish dock, the podium and its prizes.
class FinishPodium {
public:
    explicit FinishPodium(RacingWorld& world) : world(world) {}
    RacingWorld& world;
    Vec3 position;
    std::vector<CurrencyAmountList> winCurrencies;
    std::vector<Vec3> podiumPlaces;  // relative
    std::vector<Vec3> prizePlaces;   // relative
    Box jumpOnPlatformCollider;      // relative
    Box jumpOnPodiumCollider;        // relative
    Vec3 winnerPodium;               // relative
    std::vector<FinishedFluffin> finishedFluffins;
    PlayerFluffin* player = nullptr;
    int currentPlace = 0;
    bool cameraActive = false;
    bool winPopUpShown = false;
    std::vector<Prize> prizes;
    float nextButtonIn = -1;

    Box World(const Box& b) const;
    void SpawnPrizes(int enemyCount);
    void OnFinish(Fluffin* fluffin);
    void JumpOnFinishPlatform(int place, FinishedFluffin& record);
    void JumpOnFinishPodium(int place, FinishedFluffin& record);
    void ActivateCam(bool active, PlayerFluffin* player);
    void Tick(float dt);
};

/// What the course asks of the scene around it: payments, the save, sounds, windows and the log.
class IRacingHost {
public:
    virtual ~IRacingHost() = default;
    virtual void ChangeCurrency(const std::string& currency, int amount) = 0;
    virtual void SaveLevel(int level) = 0;
    virtual void SetRewardsText(const std::string& /*text*/) {}
    virtual void PlaySound(const std::string& /*name*/) {}
    /// A sound that loops for the rest of the race (the music, the level's ambience).
    virtual void PlayLoop(const std::string& /*name*/) {}
    virtual void OpenLoseWindow() {}
    virtual void CloseLoseWindow() {}
    virtual void OpenWinWindow() {}
    virtual void EnableHUD(bool /*enable*/) {}
    virtual void Log(const std::string& /*line*/) {}
};

/// A creature that may race: its key, type and speed trait (1-5, 0 without one).
struct RacerInfo {
    std::string key;
    bool bird = false;
    int speedTrait = 0;
};

/// The race camera's framing for the width of the screen.
struct CameraOffset {
    /// The camera half width (world units) the framing was made for.
    static constexpr float defaultExtents = 8.887916f;
    /// How far right the tracked point moves: a narrower screen shows the runner further left
    /// with the same view ahead.
    static float GetOffset(float cameraHalfWidth) { return defaultExtents - cameraHalfWidth; }
    /// A screen size as a reduced ratio: 1920 x 1080 gives (16, 9).
    static std::pair<float, int> GetAspectRatio(int x, int y);
};

/// A lane's background strip along the whole course.
struct LaneStrip {
    Vec3 position;
    float length = 0;
};

/// The racing course, headless: the level generator, platforms, coins, runners, the start
/// bridge, the finish and podium, the race flow and the camera. The scene's controller ticks it.
class RacingWorld {
public:
    RacingWorld(IRacingHost& host, std::uint32_t seed);
    RacingWorld(const RacingWorld&) = delete;
    RacingWorld& operator=(const RacingWorld&) = delete;

    IRacingHost& host;
    engine::SeededRandom random;

    // Level data.
    std::vector<LevelData> startingLevelData, repeatingLevelData;
    int currentLevel = 0;
    int completedLevels = -1;
    int debugSelectedLevel = -1;
    int numberOfLanes = 3;
    float distanceBetweenLanes = 2;
    Vec3 generatorPosition{0, -2, 0};
    float spawnInterval = 0.5f;
    float nextSpawnTime = 2;
    int platformBatchSize = 40;
    Vec2 platformGeneratedOn{20, 40};
    float levelLength = 400;
    Vec2 platformSpeed;
    int numberOfPlatformsSpawned = 0;
    bool coinSpawned = false;
    /// The currency coins pay.
    std::string earnCurrency = "star";
    /// Lane background strips are laid when set (the scene's toggle).
    bool backgroundLanesToggle = true;
    std::vector<LaneStrip> spawnedBackgroundLanes;

    // The course.
    std::vector<PlatformPtr> spawnedPlatforms;
    struct SidePlatform {
        Vec3 position;
        float expiresIn = 30;
    };
    std::vector<SidePlatform> spawnedSidePlatforms;
    std::unique_ptr<PlayerFluffin> player;
    std::vector<std::unique_ptr<EnemyFluffin>> enemies;
    StartLine startLine{*this};
    FinishPodium podium{*this};
    /// Start-position and finish layout the scene gives (relative to the bridge and the finish).
    std::vector<Vec3> startPositions{{4.0f, -2, 0}, {4.5f, 0, 0}, {4.0f, 2, 0}};

    // The camera: centre and half extents; it follows the player's runner.
    Vec2 cameraPos{0, 0.5f};
    float cameraHalfWidth = 8.887916f, cameraHalfHeight = 5;
    static constexpr float defaultExtents = CameraOffset::defaultExtents;
    float cameraMinCentreX = 0;
    Vec2 podiumCameraPos;

    // Race flow.
    bool gameStarted = false;
    bool pressedStartTap = false;
    bool gamePaused = false;
    bool readyToLeave = false;
    bool playerLost = false;
    bool playerWon = false;
    bool debugWin = false;
    bool adShowing = false;
    /// The arrow buttons pulse until one is used.
    bool buttonsPulsing = false;
    bool buttonsClicked = false;
    int playerPlace = -1;
    int collectedCoins = 0;
    int enemiesCount = 0;
    int earnCurrencyAmount = 0;
    std::string rewardsText;
    std::vector<RacerInfo> rivalPool;
    float time = 0;

    // Level generator.
    const LevelData& GetCurrentLevelData() const;
    void SetCurrentLevel(int level);
    void UpdateLevelData();
    /// Lays the lane strips again for the current level.
    void SetUpBackground();
    /// The lane count and, for 2 to 6 lanes, the lanes' height and spacing.
    void SetNumberOfLanes(int lanes);
    int GetNumberOfLanes() const { return numberOfLanes; }
    void CreateStart(float offset);
    void SetUpLevel();
    void CreateStartingPlatforms();
    Platform* SpawnPlatformBase(int platformIndex, int laneIndex, float speed, bool spawnCoin, bool front, float posX);
    Platform* SpawnPlatform(int platformIndex, int laneIndex, float speed, bool spawnCoin, bool front) {
        return SpawnPlatformBase(platformIndex, laneIndex, speed, spawnCoin, front, -999.9f);
    }
    Platform* SpawnPlatformAt(int platformIndex, int laneIndex, float speed, float posX, bool spawnCoin) {
        return SpawnPlatformBase(platformIndex, laneIndex, speed, spawnCoin, false, posX);
    }
    bool IsSpaceFree(Vec2 pos, float ext) const;
    void LevelGenerate();
    int CleanupPlatforms(bool removeStatic);
    void RemovePlatformsInLane(int lane);
    void DestroyPlatform(Platform* platform);
    std::vector<Platform*> GetAllPlatformsInView(bool isStatic) const;
    std::vector<Platform*> GetPlatformsInLane(int lane) const;
    void PauseAllPlatforms(bool pause);
    bool CreateSidePlatform(Vec3& where);
    bool IsSidePlatformInView() const;
    float LaneY(int lane) const { return generatorPosition.y + distanceBetweenLanes * lane; }
    /// The lane whose height is nearest `y`.
    int LaneAt(float y) const;
    float Difficulty(float x) const;
    float CameraMinX() const { return cameraPos.x - cameraHalfWidth; }
    float CameraMaxX() const { return cameraPos.x + cameraHalfWidth; }
    float CameraMinY() const { return cameraPos.y - cameraHalfHeight; }

    // Race flow.
    /// Sets the race up for the saved counter (-1: none) with the player's creature and the pool
    /// of creatures that may be rivals.
    void SetUpGame(int level, const RacerInfo& playerRacer);
    void StartGame();
    void OnFluffinReachBridgeEnd(Fluffin* fluffin, bool isPlayer, bool fromStartLine);
    void CreateEnemies();
    bool TryCreateRandomEnemy(std::vector<RacerInfo>& available, int startPosIndex, float startXOffset);
    int GetEnemyCount() const;
    void OnPickUpCoin();
    void OnLoseGame();
    void OnWinGame(int place);
    void PauseGame(bool pause);
    void RespawnPlayer();
    void RespawnEnemies();
    void SpeedUpEnemies();
    void DebugComplete();
    int GetTotalEarnedCurrencyAmount() const { return earnCurrencyAmount + collectedCoins; }
    /// Every runner of the race.
    std::vector<Fluffin*> Runners() const;

    /// One frame: the start, the runners, the platforms, their contacts, spawning and the camera.
    void Tick(float dt);

    // Sweeps against the course (walkable tops or bodies).
    struct Hit {
        Platform* platform;
        Vec2 centroid;
        float distance;
    };
    std::vector<Hit> CircleCast(Vec2 origin, float radius, Vec2 direction, float distance) const;
    std::vector<Hit> Raycast(Vec2 origin, Vec2 direction, float distance) const;

    void Log(const std::string& line) { host.Log(line); }
    /// The course's own handle of a platform (empty for none or a removed one).
    PlatformPtr Find(const Platform* platform) const;
    int nextPlatformId = 1;

private:
    /// A sorted raft's place along its lane.
    struct ContactSpan {
        float x, minX, maxX;
        int lane;
    };
    void DriftPlatforms(float dt);
    /// Retakes every sorted raft's span (drifting it first when `drift`).
    void TakeSpans(float dt, bool drift);
    void PlatformContacts();
    void FollowCamera();
    // Kept between frames: the rafts by lane and x (nearly sorted already, so a pass of
    // insertion sort keeps it), the touching pairs and the runners.
    // Handles, so that a raft removed behind the course's back is never read after it is gone.
    std::vector<PlatformPtr> sorted_;
    /// Each sorted raft's box, taken as it drifted this frame.
    std::vector<ContactSpan> spans_;
    /// Sorted places whose next raft of the lane starts before their end.
    std::vector<std::size_t> contactStarts_;
    bool spansOrdered_ = true;
    /// Touching pairs this step, as places in `sorted_`.
    std::vector<std::pair<std::size_t, std::size_t>> touching_;
    std::vector<std::pair<PlatformPtr, PlatformPtr>> lastTouching_;
    std::vector<Fluffin*> runners_;
    float pendingBridgeRetry_ = -1;
    std::vector<std::pair<Fluffin*, bool>> pendingBridge_;
};

}  // namespace PetsRacing
