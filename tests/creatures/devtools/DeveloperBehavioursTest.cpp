#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "creatures/animation/JumpingController.h"
#include "creatures/devtools/DynamicAnimationsTestScript.h"
#include "creatures/devtools/JumpingControllerInputManager.h"
#include "debug/devtools/AudioSourceTest.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputProvider.h"
#include "engine/skeleton/SkeletonComponent.h"
#include "tests/support/CreatureFixture.h"
#include "tests/support/SoundFixture.h"

namespace {

class DeveloperBehaviours : public CreatureFixture {
protected:
    DeveloperBehaviours() { MakeCatalogue({"cat"}); }
};

TEST_F(DeveloperBehaviours, TheAnimationCheckPlaysEachOnceInTurnUntilStopped) {
    engine::GameObject* object = MakeSkeletonObject("creature", "animals/cat");
    auto* script = object->AddComponent<DynamicAnimationsTestScript>();
    script->animationRefs = {{"jump/start", 1}, {"jump/fly", 1}};  // 0.2 s and 0.4 s
    std::vector<std::string> started;
    auto* skeleton = object->GetComponent<engine::SkeletonComponent>();
    ASSERT_TRUE(skeleton);
    std::string last;
    auto record = [&] {
        auto entry = skeleton->state()->GetCurrent(0);
        std::string now = entry ? entry->animationName() : "";
        if (now != last && !now.empty()) started.push_back(now);
        last = now;
    };
    for (int i = 0; i < 20; ++i) {  // 2.5 s in steps of 1/8 s
        StepFrames(1, 0.125f);
        record();
    }
    ASSERT_GE(started.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(started.begin(), started.begin() + 4),
              (std::vector<std::string>{"jump/start", "jump/fly", "jump/start", "jump/fly"}));
    EXPECT_FALSE(skeleton->state()->GetCurrent(0)->loop);

    script->play = false;
    StepFrames(8, 0.125f);
    record();
    const std::size_t stopped = started.size();
    StepFrames(8, 0.125f);
    record();
    EXPECT_EQ(started.size(), stopped);
}

TEST_F(DeveloperBehaviours, TheJumpCheckJumpsToThePointerOnAPressAndNotAgainMidJump) {
    engine::Screen::SetResolution(1000, 1000);
    auto script = std::make_shared<engine::ScriptedInputProvider>();
    engine::Input::SetProvider(script);
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->SetTag("MainCamera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 5;

    engine::GameObject* object = MakeSkeletonObject("creature", "animals/cat");
    auto* jump = object->AddComponent<JumpingController>();
    jump->jumpStartLeftRefs = jump->jumpStartRightRefs = {{"jump/start", 1}};
    jump->jumpFlyLeftRefs = jump->jumpFlyRightRefs = {{"jump/fly", 1}};
    jump->jumpEndStrictLeftRefs = jump->jumpEndStrictRightRefs = {{"jump/endStrict", 1}};
    jump->jumpEndLeftRefs = jump->jumpEndRightRefs = {{"jump/endSlide", 1}};
    auto* harness = object->AddComponent<JumpingControllerInputManager>();
    harness->controller = engine::Ref<JumpingController>(jump);
    harness->debugCircle = engine::Ref<engine::Transform>(engine::GameObject::Create("Marker")->transform());
    StepFrames(2);

    script->SetMouse({750, 500}, false);
    StepFrames(1);
    EXPECT_NEAR(harness->debugCircle->position().x, 2.5f, 1e-3);
    EXPECT_FLOAT_EQ(harness->debugCircle->position().z, -1);
    EXPECT_FALSE(jump->isJumping);

    script->SetMouse({750, 500}, true);
    StepFrames(1);
    EXPECT_TRUE(jump->isJumping);
    script->SetMouse({250, 500}, false);
    StepFrames(1);
    script->SetMouse({250, 500}, true);  // a press mid-jump changes nothing
    StepSeconds(1.5, 0.125f);
    EXPECT_NEAR(object->transform()->position().x, 2.5f, 0.5f);  // a slide landing may carry on a little
    EXPECT_TRUE(log.Has("groundHit")) << log.Dump();
    engine::Input::SetProvider(nullptr);
    engine::Screen::Reset();
}

class SoundCheck : public SoundFixture {};

TEST_F(SoundCheck, PlaysTheClipFourTimesHalfASecondApart) {
    auto* check = engine::GameObject::Create("Check")->AddComponent<AudioSourceTest>();
    check->source = engine::Ref<engine::AudioSource>(cameraAudio);
    check->clip = meow;
    check->RunTest();
    StepFor(3);
    std::vector<double> times;
    for (const auto& event : Record().EventsOf(engine::AudioEventKind::Start, "Meow")) times.push_back(event.time);
    ASSERT_EQ(times.size(), 4u);
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.5, 0.13);
}

}  // namespace
