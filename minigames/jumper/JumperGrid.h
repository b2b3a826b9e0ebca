#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace JumperV3 {

class BasePlatform;
class PlatformItem;

enum class PlatformType { Normal = 0, Collapsing = 1, OnOff = 2, CollapsingFast = 3, Finish = 4 };
constexpr int PLATFORM_TYPE_COUNT = 5;
enum class PlatformItemType { Currency = 0, Booster = 1, AdForBooster = 2, BoosterToken = 3 };
constexpr int PLATFORM_ITEM_TYPE_COUNT = 4;
enum class ObjectState { Active = 0, Inactive = 1 };
enum class Booster { JetPack = 0, Magnet = 1 };

/// Row spacing in world units (row 0 at y 0).
constexpr int ROW_HEIGHT = 3;
/// World y to rows.
constexpr float HEIGHT_MULTIPLE_BY = 0.3333f;
/// Column spacing in world units.
constexpr int COLUMN_GAP = 5;

/// The finish row of a level after `completedLevels` wins: 10 at the start, approaching 200,
/// always a multiple of 5.
int LevelHeight(int completedLevels);

/// A grid position: x a multiple of 5, y a multiple of 3.
struct GridPos {
    int x = 0;
    int y = 0;
    int row() const { return y / ROW_HEIGHT; }
    bool operator==(const GridPos&) const = default;
};

struct GridPosHash {
    std::size_t operator()(const GridPos& p) const {
        return std::hash<std::uint64_t>()((static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.x)) << 32) ^
                                          static_cast<std::uint32_t>(p.y));
    }
};

/// Even rows stand half a column to the left.
inline bool IsEvenRow(int row) { return row % 2 == 0; }
/// Where the platform of a grid position is drawn.
inline engine::Vec3 PlatformPos(GridPos p) {
    return IsEvenRow(p.row()) ? engine::Vec3{p.x - 2.5f, static_cast<float>(p.y), 0}
                              : engine::Vec3{static_cast<float>(p.x), static_cast<float>(p.y), 0};
}
/// The neighbour up-left (side 0) or up-right (side 1) of a grid position.
inline GridPos NeighbourAbove(GridPos p, int side) {
    const bool even = IsEvenRow(p.row());
    if (side == 0) return even ? GridPos{p.x - COLUMN_GAP, p.y + ROW_HEIGHT} : GridPos{p.x, p.y + ROW_HEIGHT};
    return even ? GridPos{p.x, p.y + ROW_HEIGHT} : GridPos{p.x + COLUMN_GAP, p.y + ROW_HEIGHT};
}
/// The neighbour down-left (side 0) or down-right (side 1): the tiles whose upper neighbour this is.
inline GridPos NeighbourBelow(GridPos p, int side) {
    const bool even = IsEvenRow(p.row());
    if (side == 0) return even ? GridPos{p.x - COLUMN_GAP, p.y - ROW_HEIGHT} : GridPos{p.x, p.y - ROW_HEIGHT};
    return even ? GridPos{p.x, p.y - ROW_HEIGHT} : GridPos{p.x + COLUMN_GAP, p.y - ROW_HEIGHT};
}
/// The grid position of a world point: (x - fmod(x, 5), y - fmod(y, 3)) truncated.
inline GridPos GetGridPos(float x, float y) {
    return {static_cast<int>(x - std::fmod(x, static_cast<float>(COLUMN_GAP))),
            static_cast<int>(y - std::fmod(y, static_cast<float>(ROW_HEIGHT)))};
}

/// The lasting state of one tile's platform, shared with the platform while one is attached.
struct PlatformInfo {
    PlatformType type = PlatformType::Normal;
    /// Index of the break picture reached.
    int platformBreakState = 0;
    /// -1 for none, else the item type to re-create when the tile is attached again.
    int savedPlatformItem = -1;
};

/// One generated grid position. Tiles are never removed during a run; their platform objects
/// come and go with the view.
class GridTile {
public:
    enum class State { Free = 0, Empty = 1, Occupied = 2 };

    GridTile(State state, BasePlatform* platform) : state(state), platform_(platform) {}

    /// A platform is attached (or the tile is empty and needs none).
    bool enabled = true;
    State state = State::Empty;
    GridTile* left = nullptr;
    GridTile* right = nullptr;
    engine::Event<bool> OnJumpOnPlatform;
    engine::Event<bool> OnJumpOffPlatform;
    engine::Event<BasePlatform*> OnReleasePlatform;
    /// Cleared when a slow collapsing platform collapses under the player.
    bool canBeInteracted = true;
    GridPos gridPos;
    std::shared_ptr<PlatformInfo> platformInfo = std::make_shared<PlatformInfo>();
    PlatformItem* platformItem = nullptr;

    BasePlatform* Platform() const { return platform_; }
    /// Setting nothing while a platform is attached first tells the tile's item.
    void SetPlatform(BasePlatform* platform) {
        if (!platform && platform_) OnReleasePlatform.Invoke(platform_);
        platform_ = platform;
    }
    engine::Vec3 GetPlatformPos() const { return PlatformPos(gridPos); }
    int row() const { return gridPos.row(); }

private:
    BasePlatform* platform_ = nullptr;
};

/// Stateless draws of one tile from the level's seed, so a tile looks the same whatever order
/// the view reaches it in.
struct TileDraws {
    int emptyDraw = 0;    // 0..9
    int typeDraw = 0;     // 0..99
    float itemDraw = 0;   // [0, 100)
    int boosterDraw = 0;  // 0 or 1
};
TileDraws DrawTile(std::uint64_t seed, GridPos p);

}  // namespace JumperV3
