/*
 * Takes the room's extent from a 2D collider on its own object, which is looked up until one is
 * found and then reused for later queries.
 */
#include "house/RoomData.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"

engine::Collider2D* RoomData::HouseBounds() {
    if (!houseBounds_) houseBounds_ = GetComponent<engine::Collider2D>();
    return houseBounds_.get();
}

engine::Bounds RoomData::GetBounds() {
    engine::Collider2D* bounds = HouseBounds();
    return bounds ? bounds->bounds() : engine::Bounds{};
}

bool RoomData::ContainsX(float x) {
    if (!HouseBounds()) return false;
    const engine::Bounds bounds = GetBounds();
    return x > bounds.min().x && x < bounds.max().x;
}
