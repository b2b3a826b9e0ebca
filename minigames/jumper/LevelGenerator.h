#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "minigames/jumper/JumperGrid.h"
#include "minigames/jumper/JumperItems.h"
#include "minigames/jumper/JumperPlatforms.h"

namespace JumperV3 {

class JumperWorld;

/// A platform kind of the catalogue with its chance (percent) and level window.
struct PlatformPrefab {
    PlatformType type = PlatformType::Normal;
    int startingSpawnLevel = 1;
    int endingSpawnLevel = 0;
    bool hasEnd = false;
    float spawnChance = 0;
};

/// An item kind of the catalogue with its chance (percent) and level window.
struct PlatformItemPrefab {
    PlatformItemType type = PlatformItemType::Currency;
    int startingSpawnLevel = 1;
    int endingSpawnLevel = 0;
    bool hasEnd = false;
    float spawnChance = 0;
};

/// Builds the level lazily around the camera: a staggered grid of tiles (5 units between
/// columns, 3 between rows), each holding a pooled platform or nothing, most platforms carrying
/// a pooled item. What a tile holds is drawn from the level's seed and the tile's position, so a
/// seed always gives the same level, whatever way the view travels. No row holds two empty tiles
/// side by side: every platform has a platform under one of its feet and one above, so every
/// platform can be reached from the bottom row and the finish from every platform.
class LevelGenerator {
public:
    explicit LevelGenerator(JumperWorld& world);
    ~LevelGenerator();

    std::vector<PlatformPrefab> platforms;
    std::vector<PlatformItemPrefab> platformItems;
    std::uint64_t seed = 1;
    bool isGenerating = false;
    /// Seconds between passes: 0.1, or 0.02 while the player falls or flies.
    float generateTime = 0.1f;
    float currentGenerateTime = 0;
    int xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    /// 1-based level number.
    int currentLevel = 1;

    void Init();
    void SetGeneration(bool on) { isGenerating = on; }
    bool IsGenerating() const { return isGenerating; }
    void ChangeGenerateTime(float time) { generateTime = time; }
    /// The timer and, when due, a pass; then every live platform's and item's step.
    void Tick(float deltaTime);
    /// One pass over the camera's bounds `minBounds`..`maxBounds` (world corners).
    void GeneratePlatforms();
    /// One pass over given world corners.
    void GeneratePlatforms(engine::Vec2 minBounds, engine::Vec2 maxBounds);

    GridTile* SpawnPlatform(GridPos position, PlatformType type, bool empty);
    /// The tile as a pass makes it: the seed's draws decide empty, kind and item.
    GridTile* SpawnPlatform(GridPos position, bool empty);
    PlatformItem* SpawnPlatformItem(GridTile* tile);
    PlatformItem* SpawnPlatformItem(GridTile* tile, PlatformItemType type);
    GridTile* GetTile(GridPos position) const;
    bool IsTileFree(GridPos position) const;
    GridTile* AddTile(GridPos position, BasePlatform* platform);
    void EnableTile(GridPos position, bool enable);
    void UpdateReferences(GridTile* tile);
    GridTile* GetPlatformAbove(GridPos position, int levelsUp);
    GridTile* GetPlatformBelow(GridPos position);
    /// The tile there, made as a pass would make it when none exists yet.
    GridTile* GetOrGenerateTile(GridPos position);
    bool IsPlatformAroundCamera(const BasePlatform& platform) const;
    void ReleasePoolPlatforms();
    void ReleasePlatformItem(PlatformItem* item);
    bool IsBoosterProgressWheelAvailable() const;
    /// The seed's draw says empty, and its left neighbour's does not.
    bool IsDrawnEmpty(GridPos position) const;

    /// Every platform object ever made (live ones have `active` pool state), in creation order.
    const std::vector<BasePlatform*>& AllPlatforms() const { return allPlatforms_; }
    const std::vector<PlatformItem*>& AllItems() const { return allItems_; }
    /// An item started flying or shrinking: frames step it until it stops.
    void ItemStartedMoving(PlatformItem* item);
    const std::unordered_map<GridPos, std::unique_ptr<GridTile>, GridPosHash>& Tiles() const { return gridTiles_; }

    /// A platform object of the kind out of its pool (made when the pool is empty).
    BasePlatform* TakePlatform(PlatformType type);

private:
    void ReleasePlatform(BasePlatform* platform);
    PlatformItem* TakeItem(PlatformItemType type);
    bool InWindow(int start, int end, bool hasEnd) const;
    PlatformType ChooseType(GridPos position) const;
    void GenerateRow(int y);

    JumperWorld& world_;
    std::unordered_map<GridPos, std::unique_ptr<GridTile>, GridPosHash> gridTiles_;
    std::vector<std::unique_ptr<BasePlatform>> platformObjects_;
    std::vector<BasePlatform*> allPlatforms_;
    /// The kinds with timers, the only ones a frame steps.
    std::vector<BasePlatform*> steppingPlatforms_;
    std::vector<BasePlatform*> platformPools_[PLATFORM_TYPE_COUNT];
    std::vector<std::unique_ptr<PlatformItem>> itemObjects_;
    std::vector<PlatformItem*> allItems_;
    /// The items flying or shrinking, the only ones a frame steps.
    std::vector<PlatformItem*> movingItems_;
    std::vector<PlatformItem*> platformItemPools_[PLATFORM_ITEM_TYPE_COUNT];
};

}  // namespace JumperV3
