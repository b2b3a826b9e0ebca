/*
 * Checks how anchors, pivot, offsets and size give a rectangle its place under its parent, and how
 * that place follows when the parent changes. Most tests hang children on a root centred at the
 * world origin and compare world positions and corners with values worked out by hand. Others move
 * or reparent the transform directly and read back the anchored position. The last test goes the
 * opposite way, from screen points into a scaled and rotated rectangle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/EngineTest.h"
#include "tests/engine/ui/UiFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

using namespace engine;

namespace {

/// A 400 x 200 root rectangle centred on the world origin, and helpers to hang children on it.
class RectTransformTest : public testsupport::EngineTest {
protected:
    // `root` already exists here, since member initialisers run before the constructor's body. Its
    // edges are at x -200 and 200 and y -100 and 100, which the expected values below build on.
    RectTransformTest() { root->SetSizeDelta({400, 200}); }

    RectTransform* Child(RectTransform* parent, const std::string& name = "child") {
        return GameObject::Create(name, parent->transform())->AddComponent<RectTransform>();
    }

    RectTransform* root = GameObject::Create("root")->AddComponent<RectTransform>();
};

// Compares x and y only; z is left out, as the expected places are flat.
void ExpectNear(Vec3 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

}  // namespace

TEST_F(RectTransformTest, StretchedChildKeepsItsOffsetsWhenTheParentResizes) {
    RectTransform* child = Child(root);
    child->SetAnchors({0, 0}, {1, 1});
    // With the anchors on the parent's corners, offsets are distances from those corners. The
    // child runs from -200 + 10 = -190 to 200 - 30 = 170 across and from -80 to 60 up, which is
    // 360 x 140.
    child->SetOffsetMin({10, 20});
    child->SetOffsetMax({-30, -40});
    EXPECT_EQ(child->rect().size(), (Vec2{360, 140}));
    ExpectNear(child->GetWorldCorners()[0], {-190, -80}, "bottom-left");
    ExpectNear(child->GetWorldCorners()[2], {170, 60}, "top-right");

    // The root grows about its centre, so its left edge moves to -300 and the child's to -290. Its
    // width takes up the whole 200, and the offsets stay.
    root->SetSizeDelta({600, 200});
    EXPECT_EQ(child->rect().size(), (Vec2{560, 140}));
    ExpectNear(child->GetWorldCorners()[0], {-290, -80}, "bottom-left after resize");
    EXPECT_EQ(child->offsetMin(), (Vec2{10, 20}));
    EXPECT_EQ(child->offsetMax(), (Vec2{-30, -40}));
}

TEST_F(RectTransformTest, PivotedChildIsPlacedFromItsAnchorPoint) {
    // The position is the pivot's place: the anchor point plus `anchored`. The lower left corner
    // lies pivot x size before it. In the second case that is (200, 100) + (-10, -5) = (190, 95),
    // less (100, 50), giving (90, 45).
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Vec2 position, bottomLeft;
    };
    const std::vector<Case> cases = {
        {{0, 0}, {0, 0}, {0, 0}, {10, 5}, {100, 50}, {-190, -95}, {-190, -95}},
        {{1, 1}, {1, 1}, {1, 1}, {-10, -5}, {100, 50}, {190, 95}, {90, 45}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0, 0}, {-50, -25}},
        {{1, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {100, 50}, {200, -100}, {150, -100}},
        // Stretched across the width, 40 narrower than the parent.
        {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-40, 50}, {0, 0}, {-180, -25}},
        {{0, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 0}, {-200, 100}, {-200, -100}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        RectTransform* child = Child(root);
        child->SetAnchors(c.anchorMin, c.anchorMax);
        child->SetPivot(c.pivot);
        // The size is added to the distance between the anchors: with anchors spread over the
        // width, -40 gives 400 - 40 = 360, so the left edge is at -180.
        child->SetSizeDelta(c.sizeDelta);
        child->SetAnchoredPosition(c.anchored);
        ExpectNear(child->transform()->position(), c.position, "position, case " + std::to_string(i));
        ExpectNear(child->GetWorldCorners()[0], c.bottomLeft, "bottom-left, case " + std::to_string(i));
    }
}

TEST_F(RectTransformTest, InsetAndSizeFromEachParentEdge) {
    struct Case {
        RectTransform::Edge edge;
        int corner;  // which world corner to read: 0 bottom-left, 2 top-right
        Vec2 expected;
    };
    const std::vector<Case> cases = {
        {RectTransform::Edge::Left, 0, {-190, -50}},
        {RectTransform::Edge::Right, 2, {190, 50}},
        {RectTransform::Edge::Bottom, 0, {-50, -90}},
        {RectTransform::Edge::Top, 2, {50, 90}},
    };
    for (const Case& c : cases) {
        RectTransform* child = Child(root);
        // Differs from the 50 set next, so it shows that only the edge's own axis changes. The
        // other stays 100 long and centred, hence the -50 and 50 in the expected corners.
        child->SetSizeDelta({100, 100});
        // Inset 10, then 50 long: from the left the child starts at -200 + 10 = -190, and from the
        // right it ends at 200 - 10 = 190.
        child->SetInsetAndSizeFromParentEdge(c.edge, 10, 50);
        ExpectNear(child->GetWorldCorners()[c.corner], c.expected, "edge " + std::to_string(static_cast<int>(c.edge)));
        bool horizontal = c.edge == RectTransform::Edge::Left || c.edge == RectTransform::Edge::Right;
        EXPECT_EQ(horizontal ? child->rect().width : child->rect().height, 50);
    }
}

TEST_F(RectTransformTest, MovingTheTransformDirectlyBecomesTheAnchoredPosition) {
    RectTransform* child = Child(root);
    // The anchor is the middle of the parent's right edge, (200, 0) at first.
    child->SetAnchors({1, 0.5f}, {1, 0.5f});
    child->SetAnchoredPosition({-50, 0});
    // The world place is turned back into an offset from the anchor: 100 - 200 = -100 across and
    // 20 up.
    child->transform()->SetPosition({100, 20, 0});  // as a drag or a position tween does
    EXPECT_EQ(child->anchoredPosition(), (Vec2{-100, 20}));

    // The moved element keeps its distance from its anchor when the parent grows.
    root->SetSizeDelta({600, 200});
    // The right edge is now at 300, and 300 - 100 = 200. Had the direct move not been taken over,
    // the child would return to its old offset of -50.
    ExpectNear(child->transform()->position(), {200, 20}, "after the parent grew");

    // Reparented keeping its world place: the anchored position is taken from the new parent.
    RectTransform* other = Child(root, "other");
    other->SetSizeDelta({200, 200});
    other->SetAnchoredPosition({-150, 0});
    // `true` keeps the world place, so the anchored position has to change with the parent.
    child->transform()->SetParent(other->transform(), true);
    EXPECT_EQ(child->anchoredPosition(), (Vec2{250, 20}));  // (200, 20) from other's right edge at x -50
    other->SetSizeDelta({300, 200});
    // The other parent's right edge went from -50 to 0, and the child moved along with it by 50.
    ExpectNear(child->transform()->position(), {250, 20}, "after the new parent grew");

    // Reparented keeping its local values: the anchored position stays.
    RectTransform* third = Child(root, "third");
    third->SetAnchoredPosition({-100, 0});
    child->transform()->SetParent(third->transform(), false);
    // Places the child against its new parent before its position is read.
    child->ApplyLayout();
    EXPECT_EQ(child->anchoredPosition(), (Vec2{250, 20}));
    // The third parent's centre, half its default width of 100, then the kept offset: the child is
    // at x 200.
    ExpectNear(child->transform()->position(), {-100 + 50 + 250, 20}, "under the third parent");
}

class RectTransformUtilityTest : public testsupport::UiTest {};

TEST_F(RectTransformUtilityTest, ScreenPointsMapThroughCanvasScaleAndRotation) {
    Canvas* canvas = MakeCanvas("Canvas");
    // At 0.5 a canvas unit is half a pixel, so the box from (100, 100) to (300, 200) covers pixels
    // (50, 50) to (150, 100).
    canvas->SetScaleFactor(0.5f);
    Canvas::ForceUpdateCanvases();
    auto* box = Element(canvas, "box", {100, 100}, {200, 100});
    Vec2 local;
    ASSERT_TRUE(
        RectTransformUtility::ScreenPointToLocalPointInRectangle(*box->rectTransform(), {100, 75}, nullptr, local));
    // Pixel (100, 75) is (200, 150) in canvas units. Local points count from the box's pivot at
    // (100, 100), which leaves (100, 50).
    EXPECT_NEAR(local.x, 100, 1e-3f);
    EXPECT_NEAR(local.y, 50, 1e-3f);
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*box->rectTransform(), {100, 75}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*box->rectTransform(), {40, 40}));

    // Turned a quarter round its centre, the wide bar stands upright.
    RectTransform* bar = box->rectTransform();
    // With the pivot in the middle, the anchored position names the bar's centre, and the turn is
    // made about it.
    bar->SetPivot({0.5f, 0.5f});
    bar->SetAnchoredPosition({500, 500});
    bar->transform()->SetLocalEulerAngles({0, 0, 90});
    Vec2 centre{250, 250};  // (500, 500) canvas units at scale 0.5
    // Upright, the bar is 50 pixels wide and 100 high, reaching 25 to the sides and 50 up and
    // down. So 40 above the centre is inside and 40 beside it is outside.
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*bar, centre + Vec2{0, 40}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*bar, centre + Vec2{40, 0}));

    // At zero scale no screen point can be mapped back into the rectangle, so even its own centre
    // counts as outside.
    bar->transform()->SetLocalScale({0, 0, 1});
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*bar, centre));
}
