/*
 * Fills an area with background elements laid on one grid per type, and picks the sky colours for
 * the player's height. GenerateBackgrounds first retires elements outside the area and then fills
 * the free grid points, reusing retired elements before making new ones. pooled_ owns the
 * elements, pools_ lists the inactive ones by type, and occupied_ maps a grid point and type to
 * the active element there, so a change of state has to update the last two together.
 */
#include "minigames/jumper/BackgroundGeneration.h"

#include <algorithm>
#include <cmath>

#include "minigames/jumper/JumperWorld.h"

namespace JumperV3 {

const BackgroundTypeOffsets* BackgroundGeneration::Layout(BackgroundObjectType type) const {
    for (const BackgroundTypeOffsets& entry : backgroundElementPositions)
        if (entry.backgroundType == type) return &entry;
    return nullptr;
}

// Rounds toward zero to a multiple of the step: with a step of 10, 25 gives 20 and -25 gives -20.
// The minimum of 1 keeps fmod from a zero divisor.
GridPos BackgroundGeneration::Snap(float x, float y, GridPos step) const {
    const float sx = static_cast<float>(std::max(1, step.x)), sy = static_cast<float>(std::max(1, step.y));
    return {static_cast<int>(std::trunc(x - std::fmod(x, sx))), static_cast<int>(std::trunc(y - std::fmod(y, sy)))};
}

bool BackgroundGeneration::IsOccupied(GridPos point, BackgroundObjectType type) const {
    return occupied_.count({point, static_cast<int>(type)}) > 0;
}

void BackgroundGeneration::GenerateBackgrounds(int xMin, int xMax, int yMin, int yMax) {
    ReleasePoolObjects(xMin, xMax, yMin, yMax);
    SpawnBackgroundElements(xMin, xMax, yMin, yMax);
}

void BackgroundGeneration::ReleasePoolObjects(int xMin, int xMax, int yMin, int yMax) {
    for (auto& element : pooled_) {
        if (element->State != ObjectState::Active) continue;
        const BackgroundTypeOffsets* layout = Layout(element->type);
        const GridPos step = layout ? layout->pos : GridPos{0, 0};
        const engine::Vec2 offset = layout ? layout->offset : engine::Vec2{0, 0};
        const float x = element->position.x, y = element->position.y;
        // Leaves one step of slack on each side: with a step of 10 and an area from 0 to 100, an
        // element stays between -10 and 110.
        if (x >= xMin - step.x && x <= xMax + step.x && y >= yMin - step.y && y <= yMax + step.y) continue;
        // Takes off the offset added at spawning to recover the grid point the element is
        // registered under, so that the point becomes free again.
        const GridPos point = Snap(x - offset.x, y - offset.y, step);
        occupied_.erase({point, static_cast<int>(element->type)});
        element->State = ObjectState::Inactive;
        pools_[static_cast<int>(element->type)].push_back(element.get());
    }
}

void BackgroundGeneration::SpawnBackgroundElements(int xMin, int xMax, int yMin, int yMax) {
    const int finishRow = world_.currentLevelHeight;
    for (const BackgroundTypeOffsets& entry : backgroundElementPositions) {
        const int sx = entry.pos.x, sy = entry.pos.y;
        // A zero step would never leave the row loop.
        if (sx <= 0 || sy <= 0) continue;
        const GridPos c = Snap(static_cast<float>(xMin), static_cast<float>(yMin) - entry.addToSpawningBounds.y, entry.pos);
        for (int y = c.y; y < yMax + entry.addToSpawningBounds.y; y += sy) {
            const int row = static_cast<int>(std::trunc(static_cast<float>(y) / ROW_HEIGHT));
            bool lay;
            // With the finish at row 50, row 49 takes the ordinary types, row 50 the level-end
            // types and those that ignore the end, and row 51 only the latter. An entry with both
            // flags is never laid.
            if (row < finishRow) lay = !entry.justLevelEnd;
            else if (entry.ignoreLevelEnd) lay = !entry.justLevelEnd;
            else lay = row == finishRow && entry.justLevelEnd;
            if (!lay) continue;
            // Starts one step early because Snap moves a negative bound to the right: -25 snaps to
            // -20, so the row begins at -30.
            for (int x = c.x - sx; x < xMax + entry.addToSpawningBounds.x; x += sx)
                SpawnBackgroundElementType({x, y}, entry.backgroundType);
        }
    }
}

void BackgroundGeneration::SpawnBackgroundElementType(GridPos point, BackgroundObjectType type) {
    const bool covered = std::any_of(backgroundElements.begin(), backgroundElements.end(), [&](const BackgroundPrefab& p) {
        return p.type == type && point.y >= p.spawnRangeMin && (!p.hasMax || point.y <= p.spawnRangeMax);
    });
    if (covered) SpawnBackgroundElement(point, type);
}

void BackgroundGeneration::SpawnBackgroundElement(GridPos point, BackgroundObjectType type) {
    // Lets successive calls cover overlapping areas without laying duplicates.
    if (IsOccupied(point, type)) return;
    auto& pool = pools_[static_cast<int>(type)];
    BackgroundElement* element = nullptr;
    if (pool.empty()) {
        std::vector<const BackgroundPrefab*> variants;
        for (const BackgroundPrefab& p : backgroundElements)
            if (p.type == type) variants.push_back(&p);
        if (variants.empty()) return;
        auto made = std::make_unique<BackgroundElement>();
        made->type = type;
        // Variants take turns through a counter shared by all types; a recycled element keeps the
        // sprite it got here.
        made->sprite = variants[variantCounter_++ % variants.size()]->sprite;
        element = made.get();
        pooled_.push_back(std::move(made));
    } else {
        element = pool.back();
        pool.pop_back();
    }
    element->State = ObjectState::Active;
    const BackgroundTypeOffsets* layout = Layout(type);
    const engine::Vec2 offset = layout ? layout->offset : engine::Vec2{0, 0};
    element->position = {point.x + offset.x, point.y + offset.y, 1};
    occupied_[{point, static_cast<int>(type)}] = element;
}

void BackgroundGeneration::UpdateSky(float playerHeight) {
    // Also guards the division and the clamp below, whose upper bound would be -1 without
    // gradients.
    if (skyGradients.empty() || changeSkyGradient <= 0) return;
    const float c = static_cast<float>(changeSkyGradient);
    const int last = static_cast<int>(skyGradients.size()) - 1;
    // Each gradient spans changeSkyGradient of height: with 100, a height of 250 picks index 2.
    // Negative heights use the first gradient, heights past the end the last.
    const int i = std::clamp(static_cast<int>(std::trunc(playerHeight / c)), 0, last);
    currentGradient = i;
    const float d = playerHeight - c * static_cast<float>(i);
    bottomColor = skyGradients[i].Evaluate((d + (-0.5f * height) / c) / c);
    topColor = skyGradients[i].Evaluate((d + (0.5f * height) / c) / c);
}

}  // namespace JumperV3
