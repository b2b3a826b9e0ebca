/*
 * Answers by x-range whether points and areas lie in the active area, and shades the sides beyond
 * which boxed items wait. The shading is worked out anew when the confiner is rebuilt and when a
 * story finishes; a starting story hides it on both sides. Update only moves the shadows to the
 * current edges and does not decide whether they show.
 */
#include "house/camera/ActiveAreaConfinerController.h"

#include <algorithm>

#include "engine/core/ComponentTypes.h"
#include "engine/render/SpriteRenderer.h"
#include "house/camera/IBoxedItemSpan.h"
#include "story/StoryTimeManager.h"

using namespace engine;

static const bool registered = ComponentTypes::Register<ActiveAreaConfinerController>("ActiveAreaConfinerController");

void ActiveAreaConfinerController::RebuildConfiner(const Bounds& newRoomBounds) {
    // The base class goes first, because the sprite check compares the items with the bounds it
    // rebuilds.
    ConfinerController::RebuildConfiner(newRoomBounds);
    CheckDisableBorderSprites();
}

bool ActiveAreaConfinerController::CheckPointWithinConfiner(Vec2 point) const {
    Bounds b = ConfinerBounds();
    return b.min().x < point.x && point.x < b.max().x;
}

bool ActiveAreaConfinerController::CheckPointWithinBufferedConfiner(Vec2 point, float bufferSize) const {
    Bounds b = ConfinerBounds();
    // The buffer narrows the range at both ends: edges at -10 and 10 with a buffer of 2 accept x
    // between -8 and 8, both excluded.
    return b.min().x + bufferSize < point.x && point.x < b.max().x - bufferSize;
}

float ActiveAreaConfinerController::CheckAreaWithinConfiner(const Bounds& area) const {
    float width = area.size().x;
    // Written as a negation so that a NaN width also gives 0, and the division below never sees a
    // zero.
    if (!(width > 0)) return 0;
    Bounds b = ConfinerBounds();
    float lo = std::max(b.min().x, area.min().x), hi = std::min(b.max().x, area.max().x);
    // For a confiner from -10 to 10 and an area from 8 to 12, lo is 8 and hi is 10, so the share
    // is 2 / 4 = 0.5. An area wholly outside has lo above hi and gives 0.
    return lo > hi ? 0 : (hi - lo) / width;
}

void ActiveAreaConfinerController::SetSide(bool right, bool shown) {
    for (SpriteRenderer* r : {right ? rightInactiveMask.get() : leftInactiveMask.get(),
                              right ? rightBorderShadow.get() : leftBorderShadow.get()})
        if (r) r->SetEnabled(shown);
}

void ActiveAreaConfinerController::CheckDisableBorderSprites() {
    // A rebuild during a story must not bring back the sprites that the story's start has hidden.
    if (StoryTimeManager* story = StoryTimeManager::Instance.get(); story && story->isStoryTimePlaying()) return;
    float leftmost = 0, rightmost = 0;
    // With no item source or no recorded item, both sides are hidden and the two positions are not
    // used.
    bool any = boxedItems && boxedItems->GetSidemostItemPositions(leftmost, rightmost);
    Bounds b = ConfinerBounds();
    SetSide(false, any && leftmost < b.min().x);
    SetSide(true, any && b.max().x < rightmost);
}

void ActiveAreaConfinerController::OnStoryTimeStartedCallback(const std::string&) {
    SetSide(false, false);
    SetSide(true, false);
}

void ActiveAreaConfinerController::OnStoryTimeFinishedCallback(const std::string&) { CheckDisableBorderSprites(); }

void ActiveAreaConfinerController::Start() {
    // The tokens are kept because OnDestroy removes the handlers by them; the lambdas capture this
    // and must not outlive the object.
    startedToken_ =
        StoryTimeManager::OnStoryTimeStarted.Add(this, [this](std::string key) { OnStoryTimeStartedCallback(key); });
    finishedToken_ =
        StoryTimeManager::OnStoryTimeFinished.Add(this, [this](std::string key) { OnStoryTimeFinishedCallback(key); });
}

void ActiveAreaConfinerController::Update() {
    Bounds b = ConfinerBounds();
    PlaceShadowAtEdge(leftBorderShadow.get(), b, false);
    PlaceShadowAtEdge(rightBorderShadow.get(), b, true);
}

void ActiveAreaConfinerController::OnDestroy() {
    StoryTimeManager::OnStoryTimeStarted.Remove(startedToken_);
    StoryTimeManager::OnStoryTimeFinished.Remove(finishedToken_);
}
