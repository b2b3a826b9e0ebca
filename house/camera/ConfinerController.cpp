/*
 * Turns room bounds into a four-point polygon, measures a polygon's box again, and fits a shadow
 * sprite to one side of such a box. The two static helpers hold no state, so other components can
 * use them with a polygon of their own.
 */
#include "house/camera/ConfinerController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/Log.h"

using namespace engine;

static const bool registered = ComponentTypes::Register<ConfinerController>("ConfinerController");

namespace {
constexpr float SHADOW_Z = -9;
}

void ConfinerController::RebuildConfiner(const Bounds& newRoomBounds) {
    PolygonCollider2D* polygon = confiner.get();
    if (!polygon) {
        platform::Log::Error("ConfinerController on \"" + gameObject()->name() + "\": no confiner polygon");
        return;
    }
    Vec3 lo = newRoomBounds.min(), hi = newRoomBounds.max();
    polygon->SetPoints({{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}});
}

Bounds ConfinerController::PolygonBounds(const PolygonCollider2D* polygon) {
    if (!polygon || polygon->points().empty()) return {};
    // Starting from the first point, not from zero, keeps the origin out of the box of a polygon
    // that lies away from it.
    Vec2 lo = polygon->points().front(), hi = lo;
    for (Vec2 p : polygon->points()) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Bounds({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0}, {hi.x - lo.x, hi.y - lo.y, 0});
}

void ConfinerController::PlaceShadowAtEdge(SpriteRenderer* shadow, const Bounds& confinerBounds, bool rightEdge) {
    if (!shadow) return;
    Transform* t = shadow->transform();
    float x = rightEdge ? confinerBounds.max().x : confinerBounds.min().x;
    Vec3 scale = t->localScale();
    // The drawn height already includes the present scale, so the new one is a ratio: scale 2,
    // drawn 20 high, box 10 high gives 2 * 10 / 20 = 1. Repeated calls with the same box therefore
    // don't make it grow.
    float rendered = shadow->bounds().size().y;
    // A shadow with nothing drawn has no height to stretch; it keeps its scale.
    if (rendered > 0 && std::isfinite(rendered)) scale = {1, scale.y * confinerBounds.size().y / rendered, 1};
    t->SetLocalScale(scale);
    t->SetPosition({x, confinerBounds.center.y, SHADOW_Z});
}
