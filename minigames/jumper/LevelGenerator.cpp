/*
 * Builds the climbing grid around the camera and recycles the objects that stand on it. Tick
 * periodically turns the camera's bounds into a window of cells, returns platforms outside it to
 * per-type pools and fills the rows inside it. Draws depend on the seed and the cell's position,
 * so a cell gets the same draws whether the window or a flight asks for it first. Tiles stay in
 * the map when their platform leaves, and keep the PlatformInfo from which EnableTile puts a
 * platform back.
 */
#include "minigames/jumper/LevelGenerator.h"

#include <algorithm>
#include <cmath>

#include "minigames/jumper/JumperWorld.h"
#include "platform/Log.h"

namespace JumperV3 {

LevelGenerator::LevelGenerator(JumperWorld& world) : world_(world) {}
LevelGenerator::~LevelGenerator() = default;

void LevelGenerator::Init() {
    currentLevel = world_.loadedLevel + 1;
    platform::Log::Info("current Level: " + std::to_string(currentLevel));
    isGenerating = true;
}

void LevelGenerator::Tick(float deltaTime) {
    currentGenerateTime += deltaTime;
    if (isGenerating && currentGenerateTime >= generateTime) {
        // Resetting to zero drops any excess time, so a long frame causes one generation rather
        // than several in a row.
        currentGenerateTime = 0;
        GeneratePlatforms();
    }
    // By index: a platform's step can drop the player onto a tile that is made (with a new
    // platform object) on the spot.
    for (std::size_t i = 0; i < steppingPlatforms_.size(); ++i) {
        // Platforms live apart on the heap: ask for the ones a few steps ahead while this one runs.
        if (i + 8 < steppingPlatforms_.size()) __builtin_prefetch(steppingPlatforms_[i + 8]);
        BasePlatform* platform = steppingPlatforms_[i];
        // Pooled platforms stay in this list for good, so the state check is what keeps them from
        // stepping.
        if (platform->poolState == ObjectState::Active) platform->Tick(deltaTime);
    }
    if (movingItems_.empty()) return;
    // In creation order, as a walk over every item takes them.
    std::sort(movingItems_.begin(), movingItems_.end(),
              [](const PlatformItem* a, const PlatformItem* b) { return a->poolIndex < b->poolIndex; });
    // The size is read again on each pass, so an item that starts moving during another item's
    // step is appended and handled in this same loop.
    for (std::size_t i = 0; i < movingItems_.size(); ++i) {
        PlatformItem* item = movingItems_[i];
        if (item->IsMoving() && item->poolState == ObjectState::Active) item->Tick(deltaTime);
    }
    std::erase_if(movingItems_, [](PlatformItem* item) {
        const bool stays = item->IsMoving() && item->poolState == ObjectState::Active;
        // Clearing the flag as the item leaves the list lets ItemStartedMoving list it again
        // later.
        if (!stays) item->listedMoving = false;
        return !stays;
    });
}

void LevelGenerator::ItemStartedMoving(PlatformItem* item) {
    // The flag keeps an item from being listed twice, which would step it twice a frame.
    if (item->listedMoving) return;
    item->listedMoving = true;
    movingItems_.push_back(item);
}

void LevelGenerator::GeneratePlatforms() { GeneratePlatforms(world_.MinBounds(), world_.MaxBounds()); }

void LevelGenerator::GeneratePlatforms(engine::Vec2 minBounds, engine::Vec2 maxBounds) {
    // Truncation rounds toward zero, so a left bound at -2.6 columns snaps to -2 columns before
    // the margin of 10 units pushes it outward. Rows round to the nearest one instead and get a
    // margin of one row.
    xMin = static_cast<int>(std::trunc(minBounds.x / COLUMN_GAP)) * COLUMN_GAP - 10;
    xMax = static_cast<int>(std::trunc(maxBounds.x / COLUMN_GAP)) * COLUMN_GAP + 10;
    yMin = static_cast<int>(std::nearbyint(minBounds.y / ROW_HEIGHT)) * ROW_HEIGHT - ROW_HEIGHT;
    yMax = static_cast<int>(std::nearbyint(maxBounds.y / ROW_HEIGHT)) * ROW_HEIGHT + ROW_HEIGHT;
    world_.backgroundGeneration.GenerateBackgrounds(xMin, xMax, yMin, yMax);
    // Releasing needs the new bounds, and doing it before the rows are filled lets the new tiles
    // reuse the platforms just freed.
    ReleasePoolPlatforms();
    for (int y = std::max(0, yMin); y < yMax; y += ROW_HEIGHT) GenerateRow(y);
}

void LevelGenerator::GenerateRow(int y) {
    for (int x = xMin; x < xMax; x += COLUMN_GAP) {
        const GridPos position{x, y};
        if (y == 0) {
            SpawnPlatform(position, PlatformType::Normal, false);
        } else if (y / ROW_HEIGHT == world_.currentLevelHeight) {
            SpawnPlatform(position, PlatformType::Finish, false);
        } else if (!IsTileFree(position)) {
            // The tile already exists, so the type passed here is ignored: the call only brings
            // back a disabled tile's platform.
            SpawnPlatform(position, PlatformType::Normal, false);
        } else {
            GridTile* tile = SpawnPlatform(position, IsDrawnEmpty(position));
            if (tile) UpdateReferences(tile);
        }
    }
}

// Decides whether a cell between the ground and the finish row stays without a platform. It
// compares the left neighbour's raw draw, not its final result, so the answer needs no recursion
// and does not depend on which tiles exist. With draws 3, 9, 9, 9 from left to right, only the
// first 9 becomes empty.
bool LevelGenerator::IsDrawnEmpty(GridPos position) const {
    if (position.y <= 0 || position.row() >= world_.currentLevelHeight) return false;
    const bool drawn = DrawTile(seed, position).emptyDraw >= 8;
    if (!drawn) return false;
    // Two empty tiles side by side would leave the platform under both without a way up.
    const GridPos leftOf{position.x - COLUMN_GAP, position.y};
    return DrawTile(seed, leftOf).emptyDraw < 8;
}

// Both ends are inclusive, and the end counts only when hasEnd is set, which is why the default
// entries can carry an end of 0.
bool LevelGenerator::InWindow(int start, int end, bool hasEnd) const {
    return currentLevel >= start && (!hasEnd || currentLevel <= end);
}

// Walks the catalogue with a running sum, and each entry owns the draws above the sum up to and
// including the sum plus its chance. With the default catalogue 1 to 10 is Collapsing, 11 to 20
// OnOff and 21 to 28 CollapsingFast. An entry outside its level window yields Normal instead of
// passing the draw on, so the other entries keep their slices at every level.
PlatformType LevelGenerator::ChooseType(GridPos position) const {
    const int r = DrawTile(seed, position).typeDraw;
    float s = 0;
    for (const PlatformPrefab& entry : platforms) {
        if (s < r && r <= s + entry.spawnChance)
            return InWindow(entry.startingSpawnLevel, entry.endingSpawnLevel, entry.hasEnd) ? entry.type
                                                                                           : PlatformType::Normal;
        s += entry.spawnChance;
    }
    return PlatformType::Normal;
}

GridTile* LevelGenerator::SpawnPlatform(GridPos position, bool empty) {
    return SpawnPlatform(position, ChooseType(position), empty);
}

// Returns the tile at the position, making it if needed, and never null. An existing tile that is
// not Free keeps its own type and emptiness whatever the arguments say; at most its platform is
// restored.
GridTile* LevelGenerator::SpawnPlatform(GridPos position, PlatformType type, bool empty) {
    if (GridTile* tile = GetTile(position); tile && tile->state != GridTile::State::Free) {
        if (!tile->enabled && !tile->Platform()) {
            EnableTile(position, true);
            UpdateReferences(tile);
        }
        return tile;
    }
    // Cells above the finish are plain empty tiles with neither a PlatformInfo nor an item.
    if (position.row() > world_.currentLevelHeight) {
        GridTile* tile = AddTile(position, nullptr);
        UpdateReferences(tile);
        return tile;
    }
    auto info = std::make_shared<PlatformInfo>();
    BasePlatform* platform = nullptr;
    if (!empty) {
        info->type = type;
        platform = TakePlatform(type);
        if (auto* onOff = dynamic_cast<OnOffPlatform*>(platform)) onOff->SetInterval(2);
        if (type == PlatformType::Collapsing) info->platformBreakState = 0;
        platform->SetPlatformInfo(info);
    }
    GridTile* tile = AddTile(position, platform);
    // The tile holds the info as well, because it must outlast the platform's stay on this tile.
    tile->platformInfo = info;
    UpdateReferences(tile);
    PlatformItem* item = SpawnPlatformItem(tile);
    // The item's type is saved as a number, with -1 for none, so that EnableTile can recreate the
    // item without drawing again.
    info->savedPlatformItem = item ? static_cast<int>(item->type) : -1;
    return tile;
}

PlatformItem* LevelGenerator::SpawnPlatformItem(GridTile* tile) {
    const int row = tile->row();
    if (row == world_.currentLevelHeight) {
        // The unchecked cast relies on MakePlatformItem building a CurrencyItem for the Currency
        // type.
        auto* item = static_cast<CurrencyItem*>(SpawnPlatformItem(tile, PlatformItemType::Currency));
        item->SetCurrency(CurrencyItem::finishAmount, world_.finalReward);
        item->SetImmune(true);
        return item;
    }
    // The two rows under the finish stay bare: with a finish at row 10, rows 8 and 9 get no item.
    if (tile->gridPos.y <= 5 || row >= world_.currentLevelHeight - 2 || tile->state == GridTile::State::Empty)
        return nullptr;
    const float r = DrawTile(seed, tile->gridPos).itemDraw;
    float s = 0;
    for (const PlatformItemPrefab& entry : platformItems) {
        // Uses the same slices as ChooseType: by default a draw up to 35 is currency, up to 38 a
        // booster, up to 42 a token, and higher draws give nothing. An entry outside its window,
        // or an AdForBooster entry, uses up its slice and leaves the tile without an item.
        if (r > s && r <= s + entry.spawnChance) {
            if (!InWindow(entry.startingSpawnLevel, entry.endingSpawnLevel, entry.hasEnd)) return nullptr;
            if (entry.type == PlatformItemType::AdForBooster) return nullptr;
            return SpawnPlatformItem(tile, entry.type);
        }
        s += entry.spawnChance;
    }
    return nullptr;
}

PlatformItem* LevelGenerator::SpawnPlatformItem(GridTile* tile, PlatformItemType type) {
    PlatformItem* item = TakeItem(type);
    // A pooled item may have served another tile, so its old references go before it is set up for
    // this one.
    item->ClearReferences();
    item->position = tile->GetPlatformPos();
    item->Init(tile);
    return item;
}

GridTile* LevelGenerator::GetTile(GridPos position) const {
    auto found = gridTiles_.find(position);
    return found == gridTiles_.end() ? nullptr : found->second.get();
}

bool LevelGenerator::IsTileFree(GridPos position) const {
    GridTile* tile = GetTile(position);
    return !tile || tile->state == GridTile::State::Free;
}

// The map owns each tile through a unique_ptr, so the raw pointers held by neighbours and
// platforms stay valid when the map rehashes. A tile added without a platform starts as Empty.
GridTile* LevelGenerator::AddTile(GridPos position, BasePlatform* platform) {
    auto tile = std::make_unique<GridTile>(platform ? GridTile::State::Occupied : GridTile::State::Empty, platform);
    tile->enabled = true;
    tile->gridPos = position;
    GridTile* added = tile.get();
    if (auto old = gridTiles_.find(position); old != gridTiles_.end()) {
        // A replaced tile's neighbours must not keep pointing at it.
        for (auto& [pos, other] : gridTiles_) {
            if (other->left == old->second.get()) other->left = nullptr;
            if (other->right == old->second.get()) other->right = nullptr;
        }
    }
    // This assignment destroys a replaced tile, so the links to it have to be cleared beforehand.
    gridTiles_[position] = std::move(tile);
    if (platform) platform->tile = added;
    return added;
}

// Detaches a tile's platform or puts one back, while the tile itself stays in the map. Disabling
// does not return the platform to its pool; the caller does that, as ReleasePoolPlatforms shows.
void LevelGenerator::EnableTile(GridPos position, bool enable) {
    GridTile* tile = GetTile(position);
    if (!tile) return;
    if (tile->enabled && enable) return;
    tile->enabled = enable;
    if (enable) {
        // An Empty tile has no platform to restore, and leaving here also avoids reading a
        // platformInfo that tiles above the finish were not given.
        if (tile->state != GridTile::State::Occupied) return;
        BasePlatform* platform = TakePlatform(tile->platformInfo->type);
        tile->SetPlatform(platform);
        platform->tile = tile;
        platform->SetPlatformInfo(tile->platformInfo);
        if (tile->platformInfo->savedPlatformItem >= 0)
            SpawnPlatformItem(tile, static_cast<PlatformItemType>(tile->platformInfo->savedPlatformItem));
    } else if (BasePlatform* platform = tile->Platform()) {
        platform->tile = nullptr;
        // The info is read back from the platform before the tile lets go of it, since the next
        // enabling builds from the tile's copy.
        tile->platformInfo = platform->GetPlatformInfo();
        tile->SetPlatform(nullptr);
    }
}

// Links a tile both ways: left and right point to its two neighbours in the row above, and the
// tiles below get it as their right or left. Because both directions are set, rows may be made in
// any order. A neighbour that does not exist leaves the link unchanged.
void LevelGenerator::UpdateReferences(GridTile* tile) {
    const GridPos p = tile->gridPos;
    if (GridTile* left = GetTile(NeighbourAbove(p, 0))) tile->left = left;
    if (GridTile* right = GetTile(NeighbourAbove(p, 1))) tile->right = right;
    if (GridTile* belowLeft = GetTile(NeighbourBelow(p, 0))) belowLeft->right = tile;
    if (GridTile* belowRight = GetTile(NeighbourBelow(p, 1))) belowRight->left = tile;
}

// Applies the same choices as GenerateRow to a single cell, so a flight can ask for a tile beyond
// the window and the row generation later finds it in place. The result is never null.
GridTile* LevelGenerator::GetOrGenerateTile(GridPos position) {
    if (GridTile* tile = GetTile(position); tile && tile->state != GridTile::State::Free) {
        if (!tile->enabled) SpawnPlatform(position, PlatformType::Normal, false);
        return tile;
    }
    if (position.y == 0) return SpawnPlatform(position, PlatformType::Normal, false);
    if (position.row() == world_.currentLevelHeight) return SpawnPlatform(position, PlatformType::Finish, false);
    return SpawnPlatform(position, IsDrawnEmpty(position));
}

GridTile* LevelGenerator::GetPlatformAbove(GridPos position, int levelsUp) {
    const GridPos above{position.x, position.y + ROW_HEIGHT * levelsUp};
    GridTile* tile = GetOrGenerateTile(above);
    if (tile->state == GridTile::State::Empty) {
        // A flight never ends in the air: an empty tile there gets a leaf.
        auto info = std::make_shared<PlatformInfo>();
        info->type = above.row() == world_.currentLevelHeight ? PlatformType::Finish : PlatformType::Normal;
        BasePlatform* platform = TakePlatform(info->type);
        platform->SetPlatformInfo(info);
        // Marking the tile Occupied, with its info stored, makes EnableTile restore this leaf
        // after it has been pooled.
        tile->state = GridTile::State::Occupied;
        tile->platformInfo = info;
        tile->enabled = true;
        tile->canBeInteracted = true;
        tile->SetPlatform(platform);
        platform->tile = tile;
    }
    return tile;
}

// Searches straight down the same column in steps of two rows, since the row between is offset and
// holds the diagonal neighbours. From row 5 it tries rows 3 and 1, making missing tiles on the
// way. Returns null when no row down to the ground offers a usable tile, so callers must handle
// that.
GridTile* LevelGenerator::GetPlatformBelow(GridPos position) {
    for (int y = position.y - 2 * ROW_HEIGHT; y >= 0; y -= 2 * ROW_HEIGHT) {
        GridTile* tile = GetOrGenerateTile({position.x, y});
        if (!tile->canBeInteracted || tile->state == GridTile::State::Empty) continue;
        return tile;
    }
    return nullptr;
}

bool LevelGenerator::IsPlatformAroundCamera(const BasePlatform& platform) const {
    // A platform without a tile counts as away from the camera, which lets ReleasePoolPlatforms
    // collect it.
    if (!platform.tile) return false;
    const engine::Vec3 p = platform.tile->GetPlatformPos();
    return p.x >= xMin - 2.5f && p.x <= xMax && p.y >= yMin && p.y <= yMax;
}

void LevelGenerator::ReleasePoolPlatforms() {
    // Nothing is pooled while the creature falls, so platforms outside the window stay active
    // until a later generation.
    if (world_.player.playerState == PlayerState::Falling) return;
    for (std::size_t i = 0; i < allPlatforms_.size(); ++i) {
        BasePlatform* platform = allPlatforms_[i];
        if (platform->poolState != ObjectState::Active || IsPlatformAroundCamera(*platform)) continue;
        // The tile must save its info first, because ReleasePlatform clears the platform's link to
        // it.
        if (platform->tile) EnableTile(platform->tile->gridPos, false);
        ReleasePlatform(platform);
    }
}

// Hands out a pooled platform of the type, or makes one when the pool is empty. platformObjects_
// owns every platform made here, and the pools and lists hold plain pointers to them. A platform
// joins the stepping list only when it is made, so reuse cannot list it twice.
BasePlatform* LevelGenerator::TakePlatform(PlatformType type) {
    auto& pool = platformPools_[static_cast<int>(type)];
    BasePlatform* platform = nullptr;
    if (pool.empty()) {
        platformObjects_.push_back(MakePlatform(type, world_));
        platform = platformObjects_.back().get();
        allPlatforms_.push_back(platform);
        if (platform->hasStep) steppingPlatforms_.push_back(platform);
    } else {
        platform = pool.back();
        pool.pop_back();
    }
    platform->poolState = ObjectState::Active;
    platform->OnTaken();
    return platform;
}

void LevelGenerator::ReleasePlatform(BasePlatform* platform) {
    // A second release would put the platform in the pool twice, and two tiles could then be given
    // the same object.
    if (platform->poolState != ObjectState::Active) return;
    platform->poolState = ObjectState::Inactive;
    platform->active = false;
    platform->tile = nullptr;
    platformPools_[static_cast<int>(platform->type())].push_back(platform);
}

PlatformItem* LevelGenerator::TakeItem(PlatformItemType type) {
    auto& pool = platformItemPools_[static_cast<int>(type)];
    PlatformItem* item = nullptr;
    if (pool.empty()) {
        itemObjects_.push_back(MakePlatformItem(type, world_));
        item = itemObjects_.back().get();
        // The index is fixed when the item is made and survives pooling, which gives Tick a stable
        // order to sort moving items by.
        item->poolIndex = allItems_.size();
        allItems_.push_back(item);
    } else {
        item = pool.back();
        pool.pop_back();
    }
    item->poolState = ObjectState::Active;
    return item;
}

void LevelGenerator::ReleasePlatformItem(PlatformItem* item) {
    // Accepts null and ignores an item that is already pooled. listedMoving is left alone, because
    // the item may still be in movingItems_ until Tick sweeps it out.
    if (!item || item->poolState != ObjectState::Active) return;
    item->poolState = ObjectState::Inactive;
    platformItemPools_[static_cast<int>(item->type)].push_back(item);
}

// With the default catalogue this holds from level 2, where booster tokens begin.
bool LevelGenerator::IsBoosterProgressWheelAvailable() const {
    return std::any_of(platformItems.begin(), platformItems.end(), [this](const PlatformItemPrefab& entry) {
        return entry.type == PlatformItemType::BoosterToken && entry.startingSpawnLevel <= currentLevel;
    });
}

}  // namespace JumperV3
