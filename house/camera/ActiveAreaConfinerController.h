#pragma once
#include <string>

#include "engine/core/Object.h"
#include "house/camera/ConfinerController.h"

class IBoxedItemSpan;

/// The active area's confiner: the reachable part of the house. It also answers whether points
/// and areas lie inside it, and shows the border shadows and inactive-area masks on a side where
/// a boxed item lies beyond the edge (never during a story time).
class ActiveAreaConfinerController : public ConfinerController {
public:
    /// Where the boxed items lie; set by the item manager (nullptr: none recorded).
    static inline IBoxedItemSpan* boxedItems = nullptr;

    engine::Ref<engine::SpriteRenderer> leftBorderShadow;
    engine::Ref<engine::SpriteRenderer> rightBorderShadow;
    engine::Ref<engine::SpriteRenderer> leftInactiveMask;
    engine::Ref<engine::SpriteRenderer> rightInactiveMask;

    void RebuildConfiner(const engine::Bounds& newRoomBounds) override;
    /// Strictly between the polygon's left and right edges (y is not tested).
    bool CheckPointWithinConfiner(engine::Vec2 point) const;
    bool CheckPointWithinBufferedConfiner(engine::Vec2 point, float bufferSize) const;
    /// Share of the area's width inside the polygon's x-range; 0 for an area without width.
    float CheckAreaWithinConfiner(const engine::Bounds& area) const;
    void CheckDisableBorderSprites();

    void OnStoryTimeStartedCallback(const std::string& storyKey);
    void OnStoryTimeFinishedCallback(const std::string& storyKey);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetSide(bool right, bool shown);
    int startedToken_ = 0;
    int finishedToken_ = 0;
};
