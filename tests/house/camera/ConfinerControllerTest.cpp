/*
 * Checks how the active area's rectangle is written to a polygon collider, answers point and area
 * queries, and drives the shadows and masks at its left and right edges. The fixture builds one
 * controller with four renderers and feeds it item positions through a fake span held in a static
 * pointer. Which sprites show depends on three things: the current edges, the outermost item
 * positions and whether a story is playing. A last test covers the shadow component that works
 * without the controller, reading the same polygon and listening to the same story events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "house/camera/ActiveAreaConfinerController.h"
#include "house/camera/ConfinerBorderShadow.h"
#include "house/camera/IBoxedItemSpan.h"
#include "story/StoryTimeManager.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

struct FakeItems : IBoxedItemSpan {
    std::vector<float> xs;
    bool GetSidemostItemPositions(float& leftmost, float& rightmost) const override {
        // With no items the outputs stay unwritten, so a caller may use them only after a true
        // result.
        if (xs.empty()) return false;
        leftmost = rightmost = xs.front();
        for (float x : xs) leftmost = std::min(leftmost, x), rightmost = std::max(rightmost, x);
        return true;
    }
};

// Turns two opposite corners into the centre and size that Bounds takes. Box(-10, -2, 30, 8) has
// centre (10, 3) and size 40 by 10; the 3 returns later as the height at which the shadows stand.
Bounds Box(float x0, float y0, float x1, float y1) {
    return Bounds({(x0 + x1) / 2, (y0 + y1) / 2, 0}, {x1 - x0, y1 - y0, 0});
}

// The active area from x -10 to 30, y -2 to 8, with its two shadows (1 x 2 units) and masks.
class ConfinerControllerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        // The controller reads item positions through this static pointer, so it is set before the
        // controller exists and before the first rebuild.
        ActiveAreaConfinerController::boxedItems = &items;
        story = GameObject::Create("Story")->AddComponent<StoryTimeManager>();
        // Live without loading its stories (it waits for the creature registry, which is absent).
        StoryTimeManager::Instance = story;
        GameObject* o = GameObject::Create("Active Area");
        polygon = o->AddComponent<PolygonCollider2D>();
        active = o->AddComponent<ActiveAreaConfinerController>();
        active->confiner = polygon;
        active->leftBorderShadow = Renderer("left shadow");
        active->rightBorderShadow = Renderer("right shadow");
        active->leftInactiveMask = Renderer("left mask");
        active->rightInactiveMask = Renderer("right mask");
        // The collider and all four renderers are assigned by now, as a rebuild writes the polygon
        // and refreshes the sprites.
        active->RebuildConfiner(Box(-10, -2, 30, 8));
        StepFrames(1);
    }
    // The static pointer refers to a member of this fixture and would dangle once the fixture is
    // gone.
    void TearDown() override { ActiveAreaConfinerController::boxedItems = nullptr; }

    SpriteRenderer* Renderer(const std::string& name) {
        auto* r = GameObject::Create(name)->AddComponent<SpriteRenderer>();
        // The 100 by 200 rectangle comes out as 1 by 2 units, so 100 pixels make one unit. The
        // expected shadow scale depends on this height of 2.
        r->SetSprite(Sprite::Create(name, nullptr, Rect{0, 0, 100, 200}));
        return r;
    }
    // Shown state of left shadow, left mask, right shadow, right mask.
    std::vector<bool> Shown() const {
        return {active->leftBorderShadow->enabled(), active->leftInactiveMask->enabled(),
                active->rightBorderShadow->enabled(), active->rightInactiveMask->enabled()};
    }

    FakeItems items;
    StoryTimeManager* story = nullptr;
    PolygonCollider2D* polygon = nullptr;
    ActiveAreaConfinerController* active = nullptr;
};

TEST_F(ConfinerControllerTest, RebuildWritesTheRectangleCornersInOrder) {
    // The corners run from bottom left up, across and down again: bottom left, top left, top
    // right, bottom right.
    EXPECT_EQ(polygon->points(), (std::vector<Vec2>{{-10, -2}, {-10, 8}, {30, 8}, {30, -2}}));
}

TEST_F(ConfinerControllerTest, PointAndAreaTests) {
    EXPECT_FALSE(active->CheckPointWithinConfiner({-10, 0}));  // on an edge
    EXPECT_FALSE(active->CheckPointWithinConfiner({30, 0}));
    EXPECT_TRUE(active->CheckPointWithinConfiner({-9.99f, 100}));  // y is not tested
    // The buffer moves both edges inward, to -9.5 and 29.5 here, and the moved edges are still
    // outside. That is why -9.5 fails and -9.4 passes.
    EXPECT_FALSE(active->CheckPointWithinBufferedConfiner({-9.5f, 0}, 0.5f));
    EXPECT_TRUE(active->CheckPointWithinBufferedConfiner({-9.4f, 0}, 0.5f));
    EXPECT_FALSE(active->CheckPointWithinBufferedConfiner({29.5f, 0}, 0.5f));

    // The answer is the share of the box's width that lies inside. From 25 to 35 the box is 10
    // wide and 5 of that is left of the edge at 30, giving 0.5.
    EXPECT_FLOAT_EQ(active->CheckAreaWithinConfiner(Box(25, 0, 35, 1)), 0.5f);
    EXPECT_FLOAT_EQ(active->CheckAreaWithinConfiner(Box(0, 0, 4, 1)), 1);
    EXPECT_FLOAT_EQ(active->CheckAreaWithinConfiner(Box(31, 0, 40, 1)), 0);
    // An area without width answers 0 instead of dividing by zero.
    float flat = active->CheckAreaWithinConfiner(Box(5, 0, 5, 1));
    EXPECT_EQ(flat, 0);
}

TEST_F(ConfinerControllerTest, ShadowsAndMasksFollowTheBoxedItems) {
    items.xs = {};
    active->CheckDisableBorderSprites();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));

    items.xs = {-11, 5};  // one unit left of the left edge
    active->CheckDisableBorderSprites();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, false}));

    active->RebuildConfiner(Box(-12, -2, 30, 8));  // takes it in
    // No call to CheckDisableBorderSprites stands in between: a rebuild judges the items against
    // the new edges by itself. The item at -11 is now inside the edge at -12.
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));

    // A single item is both leftmost and rightmost. At 31 it lies past the right edge only, so the
    // left pair stays hidden.
    items.xs = {31};
    active->RebuildConfiner(Box(-12, -2, 30, 8));
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, true}));
}

TEST_F(ConfinerControllerTest, StoryTimeHidesEverythingUntilAStoryIsCompleted) {
    items.xs = {-11, 31};
    active->CheckDisableBorderSprites();
    StoryTimeManager::OnStoryTimeStarted.Invoke("story");
    // Raising the event does not set this flag in the test, so it is set separately. The event
    // hides the sprites at once, and the rebuild below must not bring them back while the flag is
    // on, even with items past both edges.
    story->SetIsStoryTimePlaying(true);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
    active->RebuildConfiner(Box(-10, -2, 30, 8));
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));

    story->SetIsStoryTimePlaying(false);
    // The items change before the finish event, so the result shows that they are read afresh: the
    // left item is gone and just the right pair returns, instead of what was shown before the
    // story.
    items.xs = {31};
    StoryTimeManager::OnStoryTimeFinished.Invoke("story");
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, true}));
}

TEST_F(ConfinerControllerTest, ShadowsStandAtTheEdgesAsTallAsTheConfiner) {
    StepFrames(1);
    Transform* left = active->leftBorderShadow->transform();
    Transform* right = active->rightBorderShadow->transform();
    // The height of 3 is the middle of the confiner's range from -2 to 8.
    EXPECT_EQ(left->position(), (Vec3{-10, 3, -9}));
    EXPECT_EQ(right->position(), (Vec3{30, 3, -9}));
    EXPECT_NEAR(left->localScale().y, 5, 1e-4f);  // a 2-unit sprite over a 10-unit confiner
    EXPECT_NEAR(active->leftBorderShadow->bounds().size().y, 10, 1e-4f);
    // A second frame catches a scale worked out from the already stretched sprite: 10 / 10 would
    // give 1, where 10 / 2 must keep giving 5.
    StepFrames(1);  // stays put
    EXPECT_NEAR(left->localScale().y, 5, 1e-4f);

    // A shadow with nothing to draw keeps its scale rather than stretching by infinity.
    active->rightBorderShadow->SetSprite(nullptr);
    StepFrames(1);
    EXPECT_TRUE(std::isfinite(right->localScale().y));
}

TEST_F(ConfinerControllerTest, StandAloneShadowFollowsItsEdgeAndStoryTimes) {
    auto* sprite = Renderer("shadow");
    GameObject* o = sprite->gameObject();
    auto* shadow = o->AddComponent<ConfinerBorderShadow>();
    shadow->isRightSide = true;
    // This shadow takes its edge straight from the polygon, and isRightSide picks x 30 over x -10.
    shadow->confiner = polygon;
    StepFrames(1);
    EXPECT_EQ(o->transform()->position(), (Vec3{30, 3, -9}));
    StoryTimeManager::OnStoryTimeStarted.Invoke("story");
    EXPECT_FALSE(sprite->enabled());
    StoryTimeManager::OnStoryTimeFinished.Invoke("story");
    EXPECT_TRUE(sprite->enabled());
    // Destroying at once, not at the end of a frame, means the next event is raised when the
    // shadow is already gone.
    engine->DestroyImmediate(o);
    StoryTimeManager::OnStoryTimeStarted.Invoke("story");  // no handler left behind
}

}  // namespace
