#include "house/camera/ConfinerBorderShadow.h"

#include <algorithm>

#include "engine/core/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "house/camera/ConfinerController.h"
#include "story/StoryTimeManager.h"

using namespace engine;

static const bool registered = ComponentTypes::Register<ConfinerBorderShadow>("ConfinerBorderShadow");

void ConfinerBorderShadow::Awake() { spriteRenderer_ = gameObject()->GetComponent<SpriteRenderer>(); }

void ConfinerBorderShadow::Start() {
    startedToken_ = StoryTimeManager::OnStoryTimeStarted.Add(this, [this](std::string key) { OnStoryTimeStartedCallback(key); });
    finishedToken_ = StoryTimeManager::OnStoryTimeFinished.Add(this, [this](std::string key) { OnStoryTimeFinishedCallback(key); });
}

void ConfinerBorderShadow::Update() {
    PolygonCollider2D* polygon = confiner.get();
    if (!polygon || polygon->points().empty()) return;
    Vec2 lo = polygon->points().front(), hi = lo;
    for (Vec2 p : polygon->points()) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Bounds b({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, 0}, {hi.x - lo.x, hi.y - lo.y, 0});
    ConfinerController::PlaceShadowAtEdge(spriteRenderer_.get(), b, isRightSide);
}

void ConfinerBorderShadow::OnStoryTimeStartedCallback(const std::string&) {
    if (SpriteRenderer* r = spriteRenderer_.get()) r->SetEnabled(false);
}

void ConfinerBorderShadow::OnStoryTimeFinishedCallback(const std::string&) {
    if (SpriteRenderer* r = spriteRenderer_.get()) r->SetEnabled(true);
}

void ConfinerBorderShadow::OnDestroy() {
    StoryTimeManager::OnStoryTimeStarted.Remove(startedToken_);
    StoryTimeManager::OnStoryTimeFinished.Remove(finishedToken_);
}
