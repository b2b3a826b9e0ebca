#include <gtest/gtest.h>

#include "tests/support/EngineTest.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "screens/PulsateButton.h"
#include "screens/UIButtonScaler.h"
#include "screens/UIScaler.h"

using namespace engine;

namespace {

class UIWidgetsTest : public testsupport::EngineTest {
protected:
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
    EXPECT_FLOAT_EQ(Scale(button), 1.0f);  // snapped to rest first
    StepSeconds(0.2);
    EXPECT_NEAR(Scale(button), 0.8f, 1e-3);
    button->OnPointerUp(pointer);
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
    button->EnableScaling(false);
    StepSeconds(0.3);
    EXPECT_EQ(log_, "in3 out3 ");
    EXPECT_NEAR(Scale(button), 1.0f, 1e-3);
    button->OnPointerDown(pointer);
    button->OnPointerUp(pointer);
    StepSeconds(0.3);
    EXPECT_EQ(log_, "in3 out3 ");
    EXPECT_FLOAT_EQ(Scale(button), 1.0f);

    UIButtonScaler* separate = MakeButton(false);
    separate->separate = true;
    separate->OnPointerDown(pointer);
    StepSeconds(0.3);
    EXPECT_NEAR(separate->transform()->localScale().y, 0.85f, 1e-3);
}

TEST_F(UIWidgetsTest, TheCanvasMatchesTheWidthUpToThreeToTwoAndTheHeightBeyond) {
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    GameObject* canvas = GameObject::Create("canvas");
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    auto* fit = canvas->AddComponent<UIScaler>();
    for (auto [aspect, match] : {std::pair{1.5f, 0.0f}, std::pair{1.51f, 1.0f}, std::pair{1.33f, 0.0f}}) {
        camera->SetAspect(aspect);
        fit->UpdateScaler();
        EXPECT_EQ(scaler->matchWidthOrHeight(), match) << aspect;
    }
}

TEST_F(UIWidgetsTest, APulsatingButtonPopsEveryFewSecondsAndStopsForGoodOnceInactive) {
    GameObject* object = GameObject::Create("pulse");
    object->transform()->SetLocalScale({2, 2, 1});
    object->AddComponent<PulsateButton>();
    StepSeconds(1.1);
    EXPECT_LT(object->transform()->localScale().x, 2.0f);  // squeezing
    StepSeconds(0.15);
    EXPECT_GT(object->transform()->localScale().x, 2.0f);  // popping
    StepSeconds(0.4);
    EXPECT_FLOAT_EQ(object->transform()->localScale().x, 2.0f);
    object->SetActive(false);
    StepSeconds(3);
    object->SetActive(true);
    StepSeconds(6);
    EXPECT_FLOAT_EQ(object->transform()->localScale().x, 2.0f);
}
