/*
 * Places a sprite each frame at the left or right edge of a polygon's bounding box, with
 * ConfinerController doing the measuring and placing. Story events switch only the renderer, so
 * Update keeps running while the shadow is hidden.
 */
#include "house/camera/ConfinerBorderShadow.h"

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
    // The handlers capture this, so both tokens are kept for OnDestroy to remove them.
    startedToken_ =
        StoryTimeManager::OnStoryTimeStarted.Add(this, [this](std::string key) { OnStoryTimeStartedCallback(key); });
    finishedToken_ =
        StoryTimeManager::OnStoryTimeFinished.Add(this, [this](std::string key) { OnStoryTimeFinishedCallback(key); });
}

void ConfinerBorderShadow::Update() {
    PolygonCollider2D* polygon = confiner.get();
    // An empty polygon measures as a zero box, which would scale the shadow to height 0;
    // PlaceShadowAtEdge leaves a sprite without height as it is, so it would stay flat.
    if (!polygon || polygon->points().empty()) return;
    Bounds bounds = ConfinerController::PolygonBounds(polygon);
    ConfinerController::PlaceShadowAtEdge(spriteRenderer_.get(), bounds, isRightSide);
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
