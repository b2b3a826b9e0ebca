/*
 * Decides how platforms change speed when they touch and keeps the list of runners on each.
 * HitPlatform settles the contact and StayPlatform eases a lasting overlap; both change only
 * moveSpeed, not positions. The order of the runner list gives each runner its queue place, which
 * Fluffin::UpdateEndPosition reads through AttachedIndex.
 */
#include <algorithm>
#include <cmath>

#include "minigames/racing/RacingWorld.h"

namespace PetsRacing {

// Measures from the box's nearest point; a circle that just touches counts, and a centre inside
// the box gives distance 0.
bool Box::OverlapsCircle(Vec2 c, float r) const {
    const Vec2 n = Nearest(c);
    const float dx = c.x - n.x, dy = c.y - n.y;
    return dx * dx + dy * dy <= r * r;
}

Vec2 Box::Nearest(Vec2 p) const { return {std::clamp(p.x, minX, maxX), std::clamp(p.y, minY, maxY)}; }

Platform::Platform(RacingWorld& world, const PlatformPrefab& prefab, int id) : world(world), prefab(prefab), id(id) {}

void Platform::HitPlatform(Platform* other) {
    if (other && (isStatic || other->isStatic)) {
        moveSpeed = 0;
        other->moveSpeed = 0;
    }
    // A platform that carries a runner over the finish keeps its speed.
    if (!(isFluffinOn && finishedLevel)) SwitchSpeed(other);
}

void Platform::SwitchSpeed(Platform* other) {
    if (!other) return;
    if (switched != other) {
        if (catchingUp) {
            moveSpeed = other->moveSpeed - 1;
            catchingUp = false;
        } else if (other->catchingUp) {
            other->moveSpeed = moveSpeed - 1;
            other->catchingUp = false;
        }
        // Remembering the partner on both sides keeps a repeated contact of the same pair from
        // swapping the speeds back.
        switched = other;
        other->switched = this;
        std::swap(moveSpeed, other->moveSpeed);
        if (position.x > other->position.x && moveSpeed < other->moveSpeed) {
            // The one ahead must not end slower, or they would overlap for good.
            world.Log("super change ?");
            // Example: this one is ahead at 3 and the other behind at 2. The swap gives 2 and 3,
            // this one undoes it, and the half steps leave 3.5 and 1.5.
            std::swap(moveSpeed, other->moveSpeed);
            moveSpeed += 0.5f;
            other->moveSpeed -= 0.5f;
        }
    }
    if (catchingUp) moveSpeed = catchUpSpeed;
    else if (other->catchingUp) other->moveSpeed = catchUpSpeed;
}

void Platform::StayPlatform(Platform* other) {
    if (!other) return;
    // The rear platform loses a little speed on each call, so the pair drifts apart.
    if (position.x < other->position.x) moveSpeed -= 0.008f;
    else other->moveSpeed -= 0.008f;
}

void Platform::OnFluffinAttached(bool attach, Fluffin* fluffin) {
    if (attach) {
        fluffins.push_back(fluffin);
        if (fluffin->isPlayer) world.host.PlaySound("jumpOn");
    } else {
        fluffins.erase(std::remove(fluffins.begin(), fluffins.end(), fluffin), fluffins.end());
        // The places along the platform shift.
        for (Fluffin* other : fluffins) other->SetAtTheEnd(false);
    }
    isFluffinOn = !fluffins.empty();
}

void Platform::DestroyPlatform() { world.DestroyPlatform(this); }

int Platform::AttachedIndex(const Fluffin* fluffin) const {
    auto found = std::find(fluffins.begin(), fluffins.end(), fluffin);
    return found == fluffins.end() ? -1 : static_cast<int>(found - fluffins.begin());
}

}  // namespace PetsRacing
