/*
 * Steps scripted frames over four developer components and judges them by what they leave behind:
 * the animation on a skeleton track, the position of a marker and a creature, the recorded audio
 * starts, and the colours and sliders of a test scene. Each fixture builds its scene first, then a
 * test sets public fields or calls the component, steps time and samples the result. Input
 * provider and screen size are process-wide, so the test that sets them has to put them back.
 */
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

// Samples track 0 after every frame and keeps a list of changeovers, which shows the order of the
// clips and their wrap-around from the last reference to the first.
TEST_F(DeveloperBehaviours, TheAnimationCheckPlaysEachOnceInTurnUntilStopped) {
    engine::GameObject* object = MakeSkeletonObject("creature", "animals/cat");
    auto* script = object->AddComponent<DynamicAnimationsTestScript>();
    script->animationRefs = {{"jump/start", 1}, {"jump/fly", 1}};  // 0.2 s and 0.4 s
    std::vector<std::string> started;
    auto* skeleton = object->GetComponent<engine::SkeletonComponent>();
    ASSERT_TRUE(skeleton);
    // Holds the name from the previous sample, so a clip that stays current over several frames is
    // listed once. An empty track resets it to "", and the next clip then counts as a new start
    // even if its name is the same.
    std::string last;
    auto record = [&] {
        auto entry = skeleton->state()->GetCurrent(0);
        std::string now = entry ? entry->animationName() : "";
        if (now != last && !now.empty()) started.push_back(now);
        last = now;
    };
    // The step is shorter than the shortest clip (0.125 s against 0.2 s), so no clip can start and
    // end between two samples. One round is 0.6 s of animation, which leaves 2.5 s ample room for
    // the four starts checked below.
    for (int i = 0; i < 20; ++i) {  // 2.5 s in steps of 1/8 s
        StepFrames(1, 0.125f);
        record();
    }
    // An ASSERT, because begin() + 4 on the next line would run past the end of a shorter list.
    ASSERT_GE(started.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(started.begin(), started.begin() + 4),
              (std::vector<std::string>{"jump/start", "jump/fly", "jump/start", "jump/fly"}));
    EXPECT_FALSE(skeleton->state()->GetCurrent(0)->loop);

    script->play = false;
    // This first second lets a clip that was already running end, since the longest lasts 0.4 s.
    // The count is taken only after it, and the second wait must add nothing.
    StepFrames(8, 0.125f);
    record();
    const std::size_t stopped = started.size();
    StepFrames(8, 0.125f);
    record();
    EXPECT_EQ(started.size(), stopped);
}

// Aims two presses at opposite sides, so the landing place tells which one the controller obeyed.
TEST_F(DeveloperBehaviours, TheJumpCheckJumpsToThePointerOnAPressAndNotAgainMidJump) {
    // With a half height of 5 the square view spans 10 units over 1000 pixels, or 100 pixels per
    // unit with pixel 500 at x = 0. Pixel 750 is therefore x = (750 - 500) / 100 = 2.5, and pixel
    // 250 is x = -2.5.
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
    // Left and right share the same references, so the clips do not depend on the side the
    // creature jumps to.
    jump->jumpStartLeftRefs = jump->jumpStartRightRefs = {{"jump/start", 1}};
    jump->jumpFlyLeftRefs = jump->jumpFlyRightRefs = {{"jump/fly", 1}};
    jump->jumpEndStrictLeftRefs = jump->jumpEndStrictRightRefs = {{"jump/endStrict", 1}};
    jump->jumpEndLeftRefs = jump->jumpEndRightRefs = {{"jump/endSlide", 1}};
    auto* harness = object->AddComponent<JumpingControllerInputManager>();
    harness->controller = engine::Ref<JumpingController>(jump);
    harness->debugCircle = engine::Ref<engine::Transform>(engine::GameObject::Create("Marker")->transform());
    StepFrames(2);

    // Button up: the marker must follow the pointer while no jump begins.
    script->SetMouse({750, 500}, false);
    StepFrames(1);
    EXPECT_NEAR(harness->debugCircle->position().x, 2.5f, 1e-3);
    EXPECT_FLOAT_EQ(harness->debugCircle->position().z, -1);
    EXPECT_FALSE(jump->isJumping);

    script->SetMouse({750, 500}, true);
    StepFrames(1);
    EXPECT_TRUE(jump->isJumping);
    // The button has to be seen up for a frame, or the next line would be a held button and not a
    // second press. The pointer also moves to x = -2.5, so a jump wrongly redirected there would
    // fail the position check.
    script->SetMouse({250, 500}, false);
    StepFrames(1);
    script->SetMouse({250, 500}, true);  // a press mid-jump changes nothing
    StepSeconds(1.5, 0.125f);
    EXPECT_NEAR(object->transform()->position().x, 2.5f, 0.5f);  // a slide landing may carry on a little
    EXPECT_TRUE(log.Has("groundHit")) << log.Dump();
    // Undoes the two global settings for the tests that run next. The checks above are EXPECTs,
    // which let the body continue, so this is reached even after one of them fails.
    engine::Input::SetProvider(nullptr);
    engine::Screen::Reset();
}

class SoundCheck : public SoundFixture {};

TEST_F(SoundCheck, PlaysTheClipFourTimesHalfASecondApart) {
    auto* check = engine::GameObject::Create("Check")->AddComponent<AudioSourceTest>();
    check->source = engine::Ref<engine::AudioSource>(cameraAudio);
    check->clip = meow;
    check->RunTest();
    // Four starts half a second apart span 1.5 s. Waiting 3 s leaves time for an unwanted fifth
    // start to show up in the count.
    StepFor(3);
    std::vector<double> times;
    for (const auto& event : Record().EventsOf(engine::AudioEventKind::Start, "Meow")) times.push_back(event.time);
    // Stops here on a wrong count, as the loop below reads times[0] to times[3].
    ASSERT_EQ(times.size(), 4u);
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(times[i] - times[i - 1], 0.5, 0.13);
}

}  // namespace

#include "creatures/devtools/TestScript.h"
#include "creatures/dialog/DialogController.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace {

class TestSceneDriver : public CreatureFixture {
protected:
    // Sets every reference before stepping the two frames at the end, so the script's first frames
    // run on a fully wired scene.
    TestSceneDriver() {
        MakeCatalogue({"cat"});
        engine::GameObject* creature = MakeSkeletonObject("creature", "animals/cat");
        engine::GameObject* partner = MakeSkeletonObject("partner", "animals/cat");
        // Off zero on purpose for the dialog test: the partner is expected five units to either
        // side, 1 + 5 = 6 or 1 - 5 = -4, which shows that its place is measured from the creature
        // and not from the origin.
        creature->transform()->SetPosition({1, 0, 0});
        script = engine::GameObject::Create("TestScript")->AddComponent<TestScript>();
        script->dialogController = engine::Ref<DialogController>(creature->AddComponent<DialogController>());
        script->dialogPartner = engine::Ref<DialogController>(partner->AddComponent<DialogController>());
        auto image = [](const char* name) {
            return engine::Ref<engine::Image>(engine::GameObject::Create(name)->AddComponent<engine::Image>());
        };
        script->walkButton = image("walk");
        script->sleepButton = image("sleep");
        script->lookButton = image("look");
        script->dialogButton = image("dialog");
        // The position in this list is the index that SetEmotion takes, so the order in which
        // buttons are added matters.
        for (int i = 0; i < 4; ++i) script->emotionButtons.push_back(image("emotion"));
        auto slider = [] {
            auto* s = engine::GameObject::Create("slider")->AddComponent<engine::Slider>();
            s->SetMinValue(-10);
            s->SetMaxValue(10);
            return engine::Ref<engine::Slider>(s);
        };
        script->currentSpeed = slider();
        script->targetSpeed = slider();
        script->background = engine::Ref<engine::Transform>(engine::GameObject::Create("background")->transform());
        StepFrames(2);
    }
    // Reports the mode buttons in the fixed order look, walk, sleep, dialog. Comparing the whole
    // list also proves that the previous mode's button lost its green.
    std::vector<bool> Greens() const {
        std::vector<bool> greens;
        for (auto* button : {script->lookButton.get(), script->walkButton.get(), script->sleepButton.get(),
                             script->dialogButton.get()})
            greens.push_back(button->color() == engine::Color::green());
        return greens;
    }

    TestScript* script = nullptr;
};

TEST_F(TestSceneDriver, ModesColourTheirButtonAndTheDialogBringsThePartnerBeside) {
    EXPECT_EQ(script->set, TestScript::CurrentActionSet::Looking);
    EXPECT_EQ(Greens(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(script->emotionButtons[0]->color(), engine::Color::green());
    script->SetEmotion(2);
    EXPECT_EQ(script->currentEmotion, Emotion::Negative);
    EXPECT_EQ(script->emotionButtons[0]->color(), engine::Color::white());
    EXPECT_EQ(script->emotionButtons[2]->color(), engine::Color::green());

    // The queued number decides the side the partner appears on: 0 puts it at x = 6, 1 at x = -4.
    // SetLook at the end of a round hides the partner, so the second round shows that SetDialog
    // activates it again.
    for (int draw : {0, 1}) {
        random->PushInt(draw);
        script->SetDialog();
        EXPECT_EQ(Greens(), (std::vector<bool>{false, false, false, true}));
        EXPECT_TRUE(script->dialogPartner->gameObject()->activeSelf());
        EXPECT_TRUE(script->startNewDialog);
        EXPECT_FLOAT_EQ(script->dialogPartner->transform()->position().x, draw == 0 ? 6.0f : -4.0f);
        script->SetLook();
        EXPECT_FALSE(script->dialogPartner->gameObject()->activeSelf());
    }
}

TEST_F(TestSceneDriver, WalkingEasesTheSpeedTowardTheTargetAndScrollsTheBackground) {
    script->SetWalk();
    EXPECT_EQ(Greens(), (std::vector<bool>{false, true, false, false}));
    script->targetSpeed->SetValue(2);
    // The current speed approaches the target over time instead of jumping to it, hence the long
    // wait and the 0.3 tolerance. A positive speed moves the background toward negative x.
    StepSeconds(20);
    EXPECT_NEAR(script->currentSpeed->value(), 2, 0.3f);
    EXPECT_LT(script->background->position().x, -0.5f);
    // No frame is stepped before the check: sleeping sets the speed to zero at once, without
    // easing.
    script->SetSleep();
    EXPECT_FLOAT_EQ(script->currentSpeed->value(), 0);
}

}  // namespace
