/*
 * Checks where layout groups put their children and how a size fitter resizes an element to its
 * content. Containers sit on one unscaled canvas and get plain images or texts as children. A
 * layout pass is then run, either forced for one container or canvas or as part of a stepped
 * frame, and the resulting rectangles are compared with positions worked out by hand. Groups
 * report a preferred size, which is what a fitter on the same object takes over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/ui/UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class LayoutTest : public testsupport::UiTest {
protected:
    /// A container at the canvas's lower left, `size` large, with `count` children of `childSize`.
    std::vector<RectTransform*> Children(Image* container, int count, Vec2 childSize) {
        std::vector<RectTransform*> children;
        // Names start at cell0 on each call, so a second call for the same container repeats them.
        // The children are told apart by the returned pointers, which are in sibling order.
        for (int i = 0; i < count; ++i)
            children.push_back(Element(container, "cell" + std::to_string(i), {0, 0}, childSize)->rectTransform());
        return children;
    }

    /// Lower-left corners of the rectangles relative to the container's lower left.
    static std::vector<Vec2> Corners(const std::vector<RectTransform*>& rects) {
        // These are plain world corners. They equal corners relative to the container only while
        // it sits at (0, 0) on a canvas of scale 1, as in the tests that use this.
        std::vector<Vec2> corners;
        for (RectTransform* r : rects) corners.push_back(r->GetWorldCorners()[0].xy());
        return corners;
    }

    Canvas* canvas = MakeCanvas("Canvas");
};

}  // namespace

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenWithSpacingPaddingAndAlignment) {
    auto* row = Element(canvas, "row", {0, 0}, {500, 100});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(10);
    // Left, right, top, bottom. Top and bottom differ, so swapping them would show in the expected
    // heights: 100 - 7 - 40 = 53 at the top, but 3 at the bottom.
    group->SetPadding({5, 5, 7, 3});
    group->SetChildForceExpandWidth(false);
    group->SetChildForceExpandHeight(false);
    std::vector<RectTransform*> cells = Children(row, 3, {50, 40});
    // One wider cell shows that each position builds on the real widths before it: the third cell
    // starts at 5 + 50 + 10 + 100 + 10 = 175.
    cells[1]->SetSizeDelta({100, 40});

    struct Case {
        TextAnchor alignment;
        std::vector<Vec2> corners;
    };
    // Used width 50 + 100 + 50 + 2 x 10 = 220 of 490; rows keep their own size (not controlled).
    const std::vector<Case> cases = {
        {TextAnchor::UpperLeft, {{5, 53}, {65, 53}, {175, 53}}},
        {TextAnchor::MiddleCenter, {{140, 28}, {200, 28}, {310, 28}}},
        {TextAnchor::LowerRight, {{275, 3}, {335, 3}, {445, 3}}},
    };
    for (const Case& c : cases) {
        // The free space, 490 - 220 = 270 across and 90 - 40 = 50 up, goes before the cells
        // wholly, by half or not at all. Centred, they start at 5 + 135 = 140 and 3 + 25 = 28.
        group->SetChildAlignment(c.alignment);
        LayoutRebuilder::ForceRebuildLayoutImmediate(row->rectTransform());
        EXPECT_EQ(Corners(cells), c.corners) << static_cast<int>(c.alignment);
    }
    // The used 220 plus 10 of padding; the height is the tallest cell's 40 plus 7 and 3. Neither
    // depends on the row's own size.
    EXPECT_EQ(group->preferredWidth(), 230);
    EXPECT_EQ(group->preferredHeight(), 50);

    // Controlling and expanding the widths shares the row out: text asks for its width.
    group->SetChildAlignment(TextAnchor::UpperLeft);
    // From here on the group sets the widths, and the children's own 50 and 100 no longer count.
    group->SetChildControlWidth(true);
    group->SetChildForceExpandWidth(true);
    auto* label = Element<Text>(row, "label", {0, 0}, {10, 40});
    label->SetFontSize(20);
    label->SetText("12345");  // 50 wide
    std::vector<RectTransform*> all = cells;
    all.push_back(label->rectTransform());
    StepFrames(1);  // the UI module lays the canvases out every frame
    // Preferred: images 0, text 50; the 490 - 30 spacing - 50 = 410 left over goes to the four children alike.
    EXPECT_NEAR(all[0]->rect().width, 102.5f, 1e-3f);
    // Its share of 102.5 on top of the preferred 50.
    EXPECT_NEAR(all[3]->rect().width, 152.5f, 1e-3f);
    // Left of the label are the padding and three cells of 102.5, each followed by a gap of 10.
    EXPECT_NEAR(all[3]->GetWorldCorners()[0].x, 5 + 3 * (102.5f + 10), 1e-3f);
}

TEST_F(LayoutTest, GridFillsCellsByConstraintAndCorner) {
    auto* grid = Element(canvas, "grid", {0, 0}, {400, 400});
    auto* layout = grid->gameObject()->AddComponent<GridLayoutGroup>();
    // Every child gets this size, whatever its own was; the cells are made 20 x 20 to show it.
    layout->SetCellSize({100, 50});
    layout->SetSpacing({10, 5});
    std::vector<RectTransform*> cells = Children(grid, 5, {20, 20});

    struct Case {
        GridLayoutGroup::Constraint constraint;
        int count;
        GridLayoutGroup::Corner corner;
        std::vector<Vec2> corners;
    };
    const float top = 400 - 50;  // the first row's lower edge
    const std::vector<Case> cases = {
        {GridLayoutGroup::Constraint::FixedColumnCount, 2, GridLayoutGroup::Corner::UpperLeft,
         {{0, top}, {110, top}, {0, top - 55}, {110, top - 55}, {0, top - 110}}},
        // Two rows give three columns.
        {GridLayoutGroup::Constraint::FixedRowCount, 2, GridLayoutGroup::Corner::UpperLeft,
         {{0, top}, {110, top}, {220, top}, {0, top - 55}, {110, top - 55}}},
        {GridLayoutGroup::Constraint::FixedColumnCount, 2, GridLayoutGroup::Corner::LowerRight,
         {{110, top - 110}, {0, top - 110}, {110, top - 55}, {0, top - 55}, {110, top}}},
        // As many columns as fit 400: three.
        {GridLayoutGroup::Constraint::Flexible, 1, GridLayoutGroup::Corner::UpperLeft,
         {{0, top}, {110, top}, {220, top}, {0, top - 55}, {110, top - 55}}},
    };
    // Steps are 110 across and 55 down. Five cells in two columns take three rows, a block of 210
    // x 160. Starting at the lower right, cell 0 goes to (110, 240), but the block itself stays at
    // the container's upper left.
    for (const Case& c : cases) {
        layout->SetConstraint(c.constraint);
        // Flexible passes 1 here and still gets three columns, so the count does not matter in
        // that mode. Three cells take 320 of the 400, and a fourth would need 430.
        layout->SetConstraintCount(c.count);
        layout->SetStartCorner(c.corner);
        LayoutRebuilder::ForceRebuildLayoutImmediate(grid->rectTransform());
        EXPECT_EQ(Corners(cells), c.corners) << static_cast<int>(c.constraint) << " " << static_cast<int>(c.corner);
        for (RectTransform* cell : cells) EXPECT_EQ(cell->rect().size(), (Vec2{100, 50}));
    }
    // Zero rows or columns could hold no cell, so the setter reports it in the log.
    layout->SetConstraintCount(0);
    EXPECT_TRUE(log.HasContaining("GridLayoutGroup.SetConstraintCount(0)"));
}

TEST_F(LayoutTest, SizeFitterFollowsTheGridUntilBothAreSwitchedOff) {
    // A picker window's list: the content grows with its cells, then is frozen as laid out.
    auto* content = Element(canvas, "content", {0, 0}, {10, 10});
    RectTransform* rect = content->rectTransform();
    // The pivot is the upper left corner, so growth goes right and down while the top stays at
    // 1000.
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition({0, 1000});
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 100});
    grid->SetSpacing({10, 10});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedRowCount);
    grid->SetConstraintCount(1);
    // Takes the grid's preferred size in both directions: one row of four cells is 4 x 100 + 3 x
    // 10 = 430 wide and 100 high.
    auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->SetHorizontalFit(ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    std::vector<RectTransform*> cells = Children(content, 4, {20, 20});
    LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    EXPECT_EQ(rect->rect().size(), (Vec2{430, 100}));
    // The fourth cell starts after three steps of 110, and its lower edge is 100 below the top at
    // 1000.
    EXPECT_EQ(cells[3]->GetWorldCorners()[0].xy(), (Vec2{330, 900}));

    // Both have to be off: the fitter would resize the content for a fifth cell, and the grid
    // would go on placing the cells.
    fitter->SetEnabled(false);
    grid->SetEnabled(false);
    Children(content, 1, {20, 20});
    // The added child must change nothing while both are off, even though frames go on running.
    StepFrames(2);
    EXPECT_EQ(rect->rect().size(), (Vec2{430, 100}));
    EXPECT_EQ(cells[3]->GetWorldCorners()[0].xy(), (Vec2{330, 900}));

    fitter->SetEnabled(true);
    grid->SetEnabled(true);
    // Switching them on is enough for the next frame to lay out again, without a forced rebuild.
    // The fifth cell now counts: 5 x 100 + 4 x 10 = 540.
    StepFrames(1);
    EXPECT_EQ(rect->rect().size(), (Vec2{540, 100}));
}

TEST_F(LayoutTest, SizeFitterGivesWrappedTextItsHeight) {
    auto* label = Element<Text>(canvas, "credits", {0, 0}, {200, 10});
    label->SetFontSize(20);
    label->SetText("Art and animation by the whole studio team");  // 42 characters, 20 per line
    // Only the height is fitted. The width stays at 200, and it has to, since it decides where the
    // lines break.
    label->gameObject()->AddComponent<ContentSizeFitter>()->SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Canvas::ForceUpdateCanvases();
    // "Art and animation by" fills the 20 characters exactly. "the whole studio team" would be 21,
    // so "team" goes to a third line.
    EXPECT_EQ(label->lines().size(), 3u);
    EXPECT_NEAR(label->rectTransform()->rect().height, 3 * 24, 1e-3f);
    EXPECT_EQ(label->rectTransform()->rect().width, 200);
}
