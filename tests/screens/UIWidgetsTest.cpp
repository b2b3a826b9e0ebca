/*
 * Steps small UI components through time and checks the scale, size, text or visibility they leave
 * behind. A test builds its own objects, triggers the component by a direct call or by letting
 * frames pass, and samples the result at moments chosen on either side of a change. Where settings
 * or text must be in place before a component wakes, the object is created inactive and activated
 * last.
 */
#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/ContainerResize.h"
#include "screens/NotBreakableText.h"
#include "screens/PulsateButton.h"
#include "screens/ScriptedAnimation.h"
#include "screens/UIButtonScaler.h"
#include "screens/UIScaler.h"

using namespace engine;

namespace {

class UIWidgetsTest : public testsupport::EngineTest {
protected:
    // The object stays inactive until the idle flag, the listeners and the index are set, so the
    // button never runs with half its setup. Index 3 comes back through the events, which is why a
    // press is logged as "in3 " and a return as "out3 ".
    UIButtonScaler* MakeButton(bool idle) {
        GameObject* object = GameObject::Create("button");
        object->SetActive(false);
        auto* scaler = object->AddComponent<UIButtonScaler>();
        scaler->idleAnimationEnabled = idle;
        scaler->OnAnimateIn.Add([this](int index) { log_ += "in" + std::to_string(index) + " "; });
        scaler->OnAnimateOut.Add([this](int index) { log_ += "out" + std::to_string(index) + " "; });
        scaler->SetIndex(3);
        object->SetActive(true);
        return scaler;
    }
    static float Scale(UIButtonScaler* scaler) { return scaler->transform()->localScale().x; }

    // Collects the button events in the order they arrive, so one string comparison checks both
    // their order and their number.
    std::string log_;
    PointerEventData pointer;
};

}  // namespace

TEST_F(UIWidgetsTest, APressDuringTheIdlePulseSnapsToRestShrinksAndResumesThePulseOnlyAfterTheRelease) {
    UIButtonScaler* button = MakeButton(true);
    StepSeconds(0.35);
    ASSERT_LT(Scale(button), 0.99f);  // pulsing
    button->OnPointerDown(pointer);
    EXPECT_EQ(log_, "in3 ");
    // No frame is stepped between the press and this check, so the snap has to happen inside
    // OnPointerDown. Without it the shrink would start from whatever scale the pulse had reached.
    EXPECT_FLOAT_EQ(Scale(button), 1.0f);  // snapped to rest first
    StepSeconds(0.2);
    EXPECT_NEAR(Scale(button), 0.8f, 1e-3);
    button->OnPointerUp(pointer);
    // Two steps of 0.1 s bracket the end of the return: after the first the out event must still
    // be missing, after the second it must have been raised exactly once.
    StepSeconds(0.1);
    EXPECT_EQ(log_, "in3 ");
    StepSeconds(0.1);
    EXPECT_EQ(log_, "in3 out3 ");
    StepSeconds(0.35);
    EXPECT_LT(Scale(button), 0.99f);  // pulsing again
}

TEST_F(UIWidgetsTest, DisabledScalingRaisesNothingAndDisablingAnimatesBackWithoutThePulse) {
    UIButtonScaler* button = MakeButton(false);
    button->OnPointerDown(pointer);
    StepSeconds(0.2);
    // The button is still held here. Switching scaling off has to bring it back to full size and
    // raise the out event without any pointer release.
    button->EnableScaling(false);
    StepSeconds(0.3);
    EXPECT_EQ(log_, "in3 out3 ");
    EXPECT_NEAR(Scale(button), 1.0f, 1e-3);
    // With scaling off, a complete press and release must add nothing to the log and leave the
    // scale at exactly 1.
    button->OnPointerDown(pointer);
    button->OnPointerUp(pointer);
    StepSeconds(0.3);
    EXPECT_EQ(log_, "in3 out3 ");
    EXPECT_FLOAT_EQ(Scale(button), 1.0f);

    UIButtonScaler* separate = MakeButton(false);
    separate->separate = true;
    separate->OnPointerDown(pointer);
    StepSeconds(0.3);
    // With separate set, y settles at 0.85, whereas the ordinary press in the test above takes x
    // to 0.8.
    EXPECT_NEAR(separate->transform()->localScale().y, 0.85f, 1e-3);
}

TEST_F(UIWidgetsTest, TheCanvasMatchesTheWidthUpToThreeToTwoAndTheHeightBeyond) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    GameObject* canvas = GameObject::Create("canvas");
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    auto* fit = canvas->AddComponent<UIScaler>();
    // An aspect of exactly 1.5 still matches the width (0) and 1.51 already matches the height
    // (1). Going back to 1.33 shows that the choice is made afresh on each call and does not
    // stick.
    for (auto [aspect, match] : {std::pair{1.5f, 0.0f}, std::pair{1.51f, 1.0f}, std::pair{1.33f, 0.0f}}) {
        camera->SetAspect(aspect);
        fit->UpdateScaler();
        EXPECT_EQ(scaler->matchWidthOrHeight(), match) << aspect;
    }
}

TEST_F(UIWidgetsTest, APulsatingButtonPopsEveryFewSecondsAndStopsForGoodOnceInactive) {
    GameObject* object = GameObject::Create("pulse");
    // Starting from 2 rather than 1 shows that the pop is relative to the object's own scale and
    // returns to it.
    object->transform()->SetLocalScale({2, 2, 1});
    object->AddComponent<PulsateButton>();
    StepSeconds(1.1);
    EXPECT_LT(object->transform()->localScale().x, 2.0f);  // squeezing
    // The samples fall at 1.1 s (below 2), 1.25 s (above 2) and 1.65 s (back at exactly 2), so
    // they cover one full pop.
    StepSeconds(0.15);
    EXPECT_GT(object->transform()->localScale().x, 2.0f);  // popping
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(object->transform()->localScale().x, 2.0f);
    // Deactivating interrupts the component for good: reactivating the object does not bring the
    // pops back, and the scale still reads 2 six seconds later.
    object->SetActive(false);
    StepSeconds(3);
    object->SetActive(true);
    StepSeconds(6);
    EXPECT_FLOAT_EQ(object->transform()->localScale().x, 2.0f);
}

TEST_F(UIWidgetsTest, AListContainerSumsTheShownChildrenAndAnAspectContainerStaysWithinItsLimits) {
    GameObject* box = GameObject::Create("box");
    RectTransform* rect = RectTransform::Ensure(box);
    rect->SetSizeDelta({200, 50});
    auto* list = box->AddComponent<ContainerResize>();
    list->padding = 10;
    for (float height : {30.0f, 40.0f, 50.0f}) {
        RectTransform* child = RectTransform::Ensure(GameObject::Create("child", box->transform()));
        child->SetSizeDelta({100, height});
        list->rtList.push_back(child);
    }
    // The hidden child must add neither its 40 nor any padding. The width stays at 200 because the
    // list only sets the height.
    list->rtList[1]->gameObject()->SetActive(false);
    StepFrames(2);
    EXPECT_FLOAT_EQ(rect->rect().height, 90.0f);  // 30 + 50 + 10
    EXPECT_FLOAT_EQ(rect->rect().width, 200.0f);

    GameObject* frame = GameObject::Create("frame");
    RectTransform* framed = RectTransform::Ensure(frame);
    framed->SetSizeDelta({100, 50});
    RectTransform* left = RectTransform::Ensure(GameObject::Create("left"));
    RectTransform* right = RectTransform::Ensure(GameObject::Create("right"));
    auto* aspect = frame->AddComponent<ContainerResize>();
    aspect->aspectRatio = true;
    // The limits are factors of the frame's starting size: 0.5 * 100 = 50 is the narrowest width
    // and 1.5 * 100 = 150 the widest.
    aspect->aspectLimit = {0.5f, 1.5f};
    aspect->aspectTarget = left;
    aspect->aspectTarget2 = right;
    // The frame follows the summed width of both targets, 400 being cut to 150 and 10 raised to
    // 50. The cases share one frame, so getting 50 right after 150 shows that the limits apply to
    // the starting size, not the current one. The height keeps the 2:1 shape, for example 150 by
    // 75.
    for (auto [widths, expectedWidth] : {std::pair{100.0f, 100.0f}, std::pair{400.0f, 150.0f}, std::pair{10.0f, 50.0f}}) {
        left->SetSizeDelta({widths / 2, 10});
        right->SetSizeDelta({widths / 2, 10});
        StepFrames(2);
        EXPECT_FLOAT_EQ(framed->rect().width, expectedWidth) << widths;
        EXPECT_FLOAT_EQ(framed->rect().height, expectedWidth / 2) << widths;
    }
}

TEST_F(UIWidgetsTest, ATextKeepsItsFirstFrameSpacesTogetherOnly) {
    GameObject* label = GameObject::Create("label");
    label->SetActive(false);
    auto* text = label->AddComponent<Text>();
    text->SetText("Feed the baby");
    label->AddComponent<NotBreakableText>();
    label->SetActive(true);
    StepFrames(1);
    // C2 A0 is the UTF-8 no-break space. The literal is split before "baby" because b and a are
    // hex digits and would otherwise be read as part of the \xA0 escape; the t of "the" is not
    // one, so no split is needed there.
    EXPECT_EQ(text->text(), "Feed\xC2\xA0the\xC2\xA0" "baby");
    // The replacement happens once, so the ordinary space added here must survive the following
    // frames.
    text->SetText(text->text() + " now");
    StepFrames(2);
    EXPECT_EQ(text->text(), "Feed\xC2\xA0the\xC2\xA0" "baby now");
}

TEST_F(UIWidgetsTest, AHintHandPopsToItsLargestThenShrinksIntoTheNextAnimation) {
    GameObject* hand = GameObject::Create("hand");
    auto* animation = hand->AddComponent<ScriptedAnimation>();
    animation->dissapear_speed = 1;
    StepFrames(1);
    animation->SetAnimation(ScriptedAnimation::AnimationType::dissapear, ScriptedAnimation::AnimationType::none);
    StepSeconds(0.2);
    EXPECT_GT(hand->transform()->localScale().x, 1.15f);
    // The flag marks the turning point: growth is over by 0.3 s, and the shrinking that follows
    // ends by handing over to the queued animation, here none.
    StepSeconds(0.1);
    EXPECT_TRUE(animation->dissapear_expanded);
    StepSeconds(0.3);
    EXPECT_EQ(animation->animation_type, ScriptedAnimation::AnimationType::none);
    EXPECT_LE(hand->transform()->localScale().x, 1.0f);
}

TEST_F(UIWidgetsTest, AHintHandSlidesUpThenFromTheMiddleDownAndHidesAtTheBottom) {
    GameObject* guide = GameObject::Create("guide");
    RectTransform::Ensure(guide)->SetSizeDelta({100, 100});
    auto place = [&](const char* name, float y) {
        GameObject* object = GameObject::Create(name, guide->transform());
        RectTransform::Ensure(object)->SetAnchoredPosition({0, y});
        return object;
    };
    GameObject* hand = place("hand", 0);
    GameObject* arrows = place("arrows", 0);
    auto* animation = guide->AddComponent<ScriptedAnimation>();
    animation->hintHand = hand;
    animation->hintArrows = arrows;
    animation->hintTopPos = place("top", 20);
    animation->hintMidPos = place("mid", 10);
    animation->hintBottomPos = place("bottom", -20);
    StepFrames(1);
    animation->SetAnimation(ScriptedAnimation::AnimationType::slide_up, ScriptedAnimation::AnimationType::none);
    // From 0 to 20 at 2 a frame takes exactly ten frames. Arrival is only noticed on the eleventh,
    // which sets beenHere and puts the hand back at the middle.
    StepFrames(10);  // 2 a frame up to the top
    EXPECT_FALSE(animation->beenHere);
    StepFrames(1);
    EXPECT_TRUE(animation->beenHere);
    EXPECT_NEAR(hand->transform()->position().y, 10, 1e-3);  // back at the middle
    // From 10 down to -20 is 30 units, so 15 frames reach the bottom with the hand still visible.
    // The next two frames leave room for the arrival to be noticed and for the hand and arrows to
    // be hidden.
    StepFrames(15);
    EXPECT_TRUE(hand->activeSelf());
    StepFrames(2);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FALSE(arrows->activeSelf());
}
