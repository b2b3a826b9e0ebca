/*
 * Registers four argument-free methods by name, and each of them forwards to one routine that runs
 * a tween on the chosen pillow. An index without a pillow is ignored, and a new bounce replaces
 * the one still running on the same pillow.
 */
#include "items/bed/PillowBouncer.h"

#include <cmath>

#include "engine/core/MethodRegistry.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace {
const bool kRegistered = engine::MethodRegistry<>::Register<PillowBouncer>("BouncePillow0", &PillowBouncer::BouncePillow0) &&
                         engine::MethodRegistry<>::Register<PillowBouncer>("BouncePillow1", &PillowBouncer::BouncePillow1) &&
                         engine::MethodRegistry<>::Register<PillowBouncer>("BouncePillow2", &PillowBouncer::BouncePillow2) &&
                         engine::MethodRegistry<>::Register<PillowBouncer>("BouncePillow3", &PillowBouncer::BouncePillow3);
}  // namespace

void PillowBouncer::BouncePillow(int index) {
    (void)kRegistered;
    if (index < 0 || index >= static_cast<int>(pillows.size())) return;
    engine::Transform* pillow = pillows[static_cast<std::size_t>(index)].get();
    if (!pillow) return;
    if (restY_.size() < pillows.size()) restY_.resize(pillows.size(), NAN);
    float& rest = restY_[static_cast<std::size_t>(index)];
    // NAN marks a pillow not bounced before. Its height is read this once, because a later read
    // could catch it in mid-hop and every following bounce would start too high.
    if (std::isnan(rest)) rest = pillow->localPosition().y;
    engine::TweenManager& tweens = engine::TweenManager::Current();
    tweens.Cancel(pillow);
    const float baseY = rest;
    engine::TweenDef def;
    def.duration = TIME;
    def.target = pillow;
    // Up and down on one arc, a little stretched in the air and squashed at both ends.
    tweens.Custom(nullptr, [pillow, baseY](float t) {
        engine::Vec3 p = pillow->localPosition();
        // With HOP at 0.35 the pillow is 0.35 above baseY at t = 0.5 and back at baseY at t = 1.
        p.y = baseY + HOP * std::sin(t * 3.14159265f);
        pillow->SetLocalPosition(p);
        const float squash = 1 - 0.12f * std::cos(t * 6.2831853f);
        pillow->SetLocalScale({1 / squash, squash, 1});
    }, def);
}
