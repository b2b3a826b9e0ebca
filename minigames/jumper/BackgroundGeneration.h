#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/curve/Gradient.h"
#include "minigames/jumper/JumperGrid.h"

namespace JumperV3 {

class JumperWorld;

enum class BackgroundObjectType {
    Stalk = 0, Trunk = 1, BackgroundStalk1 = 2, BackgroundStalk2 = 3, BackgroundHill = 4,
    ForeGrondHill1 = 5, ForeGrondHill2 = 6, Ending = 7, EndingLine = 8
};
constexpr int BACKGROUND_TYPE_COUNT = 9;

/// How one kind of scenery is laid out: its grid step, the offset added when placing, where it
/// stops, and the margin added to the view's bounds.
struct BackgroundTypeOffsets {
    BackgroundObjectType backgroundType = BackgroundObjectType::Stalk;
    GridPos pos{1, 0};
    engine::Vec2 offset{0, 0};
    bool ignoreLevelEnd = false;
    bool justLevelEnd = false;
    engine::Vec2 addToSpawningBounds{0, 0};
};

/// A picture variant of a kind and the world heights it may stand at.
struct BackgroundPrefab {
    std::string sprite;
    int spawnRangeMin = -1000000;
    int spawnRangeMax = 0;
    bool hasMax = false;
    BackgroundObjectType type = BackgroundObjectType::Stalk;
};

/// A pooled piece of scenery.
struct BackgroundElement {
    ObjectState State = ObjectState::Inactive;
    BackgroundObjectType type = BackgroundObjectType::Stalk;
    std::string sprite;
    engine::Vec3 position;
};

/// The scenery around the camera (stalks, trunks, hills, the finish picture and line), each kind
/// on a grid of its own, pooled and placed lazily like the platforms; and the sky's colours,
/// which change as the player climbs.
class BackgroundGeneration {
public:
    explicit BackgroundGeneration(JumperWorld& world) : world_(world) {}

    std::vector<BackgroundTypeOffsets> backgroundElementPositions;
    std::vector<BackgroundPrefab> backgroundElements;
    std::vector<engine::Gradient> skyGradients;
    /// Rows per gradient.
    int changeSkyGradient = 30;
    int currentGradient = 0;
    /// The view's size in world units.
    float height = 18, width = 32;
    engine::Color bottomColor, topColor;

    void GenerateBackgrounds(int xMin, int xMax, int yMin, int yMax);
    /// The sky's two colours for the player's height in rows.
    void UpdateSky(float playerHeight);
    const std::vector<std::unique_ptr<BackgroundElement>>& pooledObjects() const { return pooled_; }
    /// Elements recorded at a grid point for a kind (0 or 1).
    bool IsOccupied(GridPos point, BackgroundObjectType type) const;

private:
    void ReleasePoolObjects(int xMin, int xMax, int yMin, int yMax);
    void SpawnBackgroundElements(int xMin, int xMax, int yMin, int yMax);
    void SpawnBackgroundElementType(GridPos point, BackgroundObjectType type);
    void SpawnBackgroundElement(GridPos point, BackgroundObjectType type);
    const BackgroundTypeOffsets* Layout(BackgroundObjectType type) const;
    GridPos Snap(float x, float y, GridPos step) const;

    JumperWorld& world_;
    std::vector<std::unique_ptr<BackgroundElement>> pooled_;
    std::vector<BackgroundElement*> pools_[BACKGROUND_TYPE_COUNT];
    struct PointKind {
        GridPos pos;
        int kind;
        bool operator==(const PointKind&) const = default;
    };
    struct PointKindHash {
        std::size_t operator()(const PointKind& p) const { return GridPosHash()(p.pos) * 31 + p.kind; }
    };
    std::unordered_map<PointKind, BackgroundElement*, PointKindHash> occupied_;
    unsigned variantCounter_ = 0;
};

}  // namespace JumperV3
