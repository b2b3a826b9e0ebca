#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/ui/UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

/// A 300 x 300 vertical list at (100, 100) on the screen, its content 1000 high and pinned to
/// the top of the view, with a button near the content's top.
class ScrollRectTest : public testsupport::UiTest {
protected:
    ScrollRectTest() {
        events = MakeEventSystem();
        Canvas* canvas = MakeCanvas("Canvas");
        auto* view = Element(canvas, "scroll", {100, 100}, {300, 300});
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        content = GameObject::Create("content", view->transform())->AddComponent<RectTransform>();
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        auto* item = Element(content, "item", {0, 800}, {300, 200});
        item->gameObject()->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
        scroll->onValueChanged.AddListener([this](Vec2 p) { positions.push_back(p); });
        StepFrames(1);
        positions.clear();
    }

    /// Drags finger 0 from `from` by `step` each frame for `frames` frames, then lifts it.
    void Drag(Vec2 from, Vec2 step, int frames) {
        events->InjectPointerDown(0, from);
        for (int i = 1; i <= frames; ++i) {
            events->InjectPointerMove(0, from + step * static_cast<float>(i));
            StepFrames(1);
        }
        events->InjectPointerUp(0, from + step * static_cast<float>(frames));
    }

    float y() const { return content->anchoredPosition().y; }

    EventSystem* events;
    ScrollRect* scroll;
    RectTransform* content;
    int clicks = 0;
    std::vector<Vec2> positions;
};

}  // namespace

TEST_F(ScrollRectTest, NormalizedPositionRunsFromBottomToTop) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);  // the top is showing
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(y(), 700);
    EXPECT_NEAR(content->GetWorldCorners()[0].y, 100, 1e-3f);  // the content's bottom at the view's bottom
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(y(), 350);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.5f);
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0);  // nothing to scroll sideways

    StepFrames(2);
    ASSERT_EQ(positions.size(), 1u);  // reported once, in the frame it moved
    EXPECT_FLOAT_EQ(positions[0].y, 0.5f);
}

TEST_F(ScrollRectTest, DragScrollsWithoutClickingAndMomentumCarriesOnUntilStopped) {
    Drag({250, 300}, {0, 20}, 5);
    // The first 20 pixels reach the drag threshold; the content follows the other four moves.
    EXPECT_FLOAT_EQ(y(), 80);
    EXPECT_EQ(clicks, 0);
    float speed = scroll->velocity().y;
    EXPECT_GT(speed, 0);

    StepFrames(1);
    EXPECT_GT(y(), 80);
    EXPECT_LT(scroll->velocity().y, speed);
    StepSeconds(5);
    EXPECT_EQ(scroll->velocity(), Vec2{});
    float rest = y();
    EXPECT_GT(rest, 100);
    EXPECT_LT(rest, 700);

    Drag({250, 300}, {0, 20}, 5);
    scroll->StopMovement();
    float stopped = y();
    StepFrames(3);
    EXPECT_EQ(y(), stopped);

    // A press that does not move still clicks the item.
    scroll->SetVerticalNormalizedPosition(1);
    events->InjectPointerDown(0, {250, 350});
    events->InjectPointerUp(0, {250, 350});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollRectTest, PullingPastTheTopStretchesThenSpringsBack) {
    Drag({250, 300}, {0, -20}, 6);  // the finger pulls the content down, past its top
    float pulled = y();
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -100);  // it follows the finger less and less
    StepSeconds(1);
    EXPECT_NEAR(y(), 0, 0.5f);
    EXPECT_EQ(scroll->velocity(), Vec2{});

    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    Drag({250, 300}, {0, -20}, 6);
    EXPECT_NEAR(y(), 0, 1e-3f);
}

TEST_F(ScrollRectTest, WheelScrollOverAnItemScrollsTheList) {
    scroll->SetScrollSensitivity(50);
    scroll->SetMovementType(ScrollRect::MovementType::Clamped);
    events->InjectScroll({250, 350}, {0, -1});  // wheel down shows what is below
    EXPECT_FLOAT_EQ(y(), 50);
    events->InjectScroll({250, 350}, {0, 3});  // wheel up stops at the top
    EXPECT_FLOAT_EQ(y(), 0);
    events->InjectScroll({50, 50}, {0, -1});  // not over the list
    EXPECT_FLOAT_EQ(y(), 0);
}
