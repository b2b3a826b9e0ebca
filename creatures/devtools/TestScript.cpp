/*
 * Drives one creature's controllers from buttons, sliders and touches. The Set methods switch
 * modes: each colours the buttons, ends the controllers the new mode does not use and stores the
 * mode in `set`. Update then moves the marker to the pointer and runs the branch for `set`, so
 * controllers are fed every frame only in their own mode. Jumping and sleeping is a chain of
 * callbacks (jump, sleep, jump back), while the dialog advances by polling whether the creature is
 * still playing.
 */
#include "creatures/devtools/TestScript.h"

#include <cmath>

#include "creatures/animation/EmotionController.h"
#include "creatures/animation/EyeController.h"
#include "creatures/animation/JumpingController.h"
#include "creatures/animation/LookController.h"
#include "creatures/animation/SleepController.h"
#include "creatures/animation/WalkController.h"
#include "creatures/dialog/Dialog.h"
#include "creatures/dialog/DialogController.h"
#include "engine/camera/Camera.h"
#include "engine/core/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/format/DateTime.h"
#include "engine/input/Input.h"
#include "engine/skeleton/SkeletonComponent.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "foundation/scene/SceneTransitionManager.h"
#include "platform/Log.h"

static const bool registered = engine::ComponentTypes::Register<TestScript>("TestScript");

namespace {

const AttachmentData kPaintbrush{"object", "storytime objects", "paintbrush"};

// Ends a controller without the instant flag and without a callback; an empty reference is
// skipped, so a scene may leave controllers out.
template <class T>
void EndIt(const engine::Ref<T>& controller) {
    if (controller) controller->End(false, nullptr);
}

}  // namespace

// The Init calls come before SetLook, which already calls End on several of the same controllers.
void TestScript::Start() {
    if (dialogPartner) dialogPartner->Init();
    if (walkController) walkController->Init();
    if (sleepController) sleepController->Init();
    if (lookController) lookController->Init();
    if (emotionController) emotionController->Init();
    if (dialogController) dialogController->Init();
    if (jumpingController) jumpingController->Init();
    StartRoutine(PickTargets());
    SetLook();
    SetEmotion(0);
    // Without a dialogController the optional stays empty, and the skin and attachment methods
    // below then do nothing.
    if (dialogController)
        skinController.emplace(dialogController->gameObject()->GetComponent<engine::SkeletonComponent>());
}

engine::Routine TestScript::PickTargets() {
    while (true) {
        currentTarget = {engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                         engine::Random::Range(-1.0f, 1.0f)};
        co_await engine::WaitSeconds{2};
    }
}

// Colours the one matching button green and the others white. A null `button` matches none, so all
// of them turn white.
void TestScript::SetMode(CurrentActionSet mode, engine::Image* button) {
    for (engine::Image* each : {walkButton.get(), sleepButton.get(), lookButton.get(), dialogButton.get()})
        if (each) each->SetColor(each == button ? engine::Color::green() : engine::Color::white());
    set = mode;
}

// The dialog is ended before the partner's object is switched off, so End still runs on an active
// object.
void TestScript::EndPartnerDialog() {
    EndIt(dialogPartner);
    if (dialogPartner && dialogPartner->gameObject()->activeSelf()) dialogPartner->gameObject()->SetActive(false);
}

// The eye, look and emotion controllers are left running because the Looking branch of Update
// feeds them.
void TestScript::SetLook() {
    SetMode(CurrentActionSet::Looking, lookButton.get());
    EndIt(sleepController);
    EndIt(walkController);
    EndIt(dialogController);
    EndPartnerDialog();
    // Zeroing the slider makes the next walk start from a standstill, since Update takes the
    // current speed from it.
    if (currentSpeed) currentSpeed->SetValue(0);
}

// The emotion controller is not ended, because walking goes on updating the emotion.
void TestScript::SetWalk() {
    SetMode(CurrentActionSet::Walking, walkButton.get());
    EndIt(sleepController);
    EndIt(eyeController);
    EndIt(lookController);
    EndIt(dialogController);
    EndPartnerDialog();
}

// Unlike the other modes this one also ends the emotion controller; its branch in Update does not
// feed emotions.
void TestScript::SetSleep() {
    SetMode(CurrentActionSet::JumpingSleeping, sleepButton.get());
    EndIt(eyeController);
    EndIt(lookController);
    EndIt(walkController);
    EndIt(emotionController);
    EndIt(dialogController);
    EndPartnerDialog();
    if (currentSpeed) currentSpeed->SetValue(0);
}

void TestScript::SetDialog() {
    SetMode(CurrentActionSet::Dialog, dialogButton.get());
    EndIt(sleepController);
    EndIt(walkController);
    EndIt(eyeController);
    EndIt(lookController);
    if (currentSpeed) currentSpeed->SetValue(0);
    if (dialogPartner) dialogPartner->gameObject()->SetActive(true);
    // The integer range excludes its upper bound, so this draws 0 or 1 and each side is equally
    // likely.
    talkDir = engine::Random::Range(0, 2) == 0 ? Direction::Right : Direction::Left;
    if (dialogPartner && dialogController) {
        engine::Vec3 at = dialogController->transform()->position();
        // The partner stands 5 units away on the side the creature talks toward: a creature at x =
        // 2 talking right puts it at x = 7. UpdateDialog gives the partner the opposite direction,
        // so the two face each other.
        at.x += talkDir == Direction::Left ? -5.0f : 5.0f;
        dialogPartner->transform()->SetPosition(at);
    }
    startNewDialog = true;
}

// The emotion is set even when no button exists for `index`; the bounds test guards only the
// colouring. The value is cast unchecked, so callers must pass a valid Emotion number.
void TestScript::SetEmotion(int index) {
    for (const auto& button : emotionButtons)
        if (button) button->SetColor(engine::Color::white());
    currentEmotion = static_cast<Emotion>(index);
    if (index >= 0 && index < static_cast<int>(emotionButtons.size()) && emotionButtons[index])
        emotionButtons[index]->SetColor(engine::Color::green());
}

void TestScript::ReloadScene() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    // Swaps between the two test scenes; any other active scene, or none, leads to "TestScene".
    const std::string next = active && active->name() == "TestScene" ? "TestSceneCopy" : "TestScene";
    if (SceneTransitionManager::Instance) SceneTransitionManager::Instance->LoadScene(next);
}

void TestScript::ActivateSkin(const std::string& name) {
    if (skinController) skinController->SwapActiveSkin(name);
}
void TestScript::ActivateAttachment() {
    if (skinController) skinController->ActivateSlotSkin(kPaintbrush);
}
void TestScript::DeactivateAttachment() {
    if (skinController) skinController->DeactivateSlotSkin(kPaintbrush);
}

bool TestScript::Busy() const {
    return (sleepController && sleepController->IsSleeping) || (jumpingController && jumpingController->isJumping);
}

// True in the frame the first touch ends, unless that finger is over a UI element, so pressing a
// mode button does not also trigger a jump or a dialog. The count is tested first because
// GetTouch(0) needs a touch. With no event system, every ended touch counts as off the UI.
bool TestScript::FinishedTouchOffUI() const {
    if (engine::Input::touchCount() == 0 || engine::Input::GetTouch(0).phase != engine::TouchPhase::Ended) return false;
    engine::EventSystem* events = engine::EventSystem::current();
    return !events || !events->IsPointerOverGameObject(engine::Input::GetTouch(0).fingerId);
}

void TestScript::Update() {
    if (engine::Camera* camera = engine::Camera::main(); camera && debugCircle) {
        const engine::Vec2 pointer = engine::Input::primaryPointerPosition();
        engine::Vec3 world = camera->ScreenToWorldPoint({pointer.x, pointer.y, -camera->transform()->position().z});
        world.z = -1;
        debugCircle->SetPosition(world);
    }
    switch (set) {
        case CurrentActionSet::Looking:
            if (emotionController) emotionController->UpdateEmotions(currentEmotion);
            // The gaze follows the marker only while the creature neither sleeps nor jumps; the
            // emotion above is updated regardless.
            if (!Busy() && debugCircle) {
                if (eyeController) eyeController->LookAt(debugCircle->position());
                if (lookController) lookController->RotateAt(debugCircle->position());
            }
            break;
        case CurrentActionSet::Walking: {
            if (emotionController) emotionController->UpdateEmotions(currentEmotion);
            if (Busy() || !currentSpeed || !targetSpeed) break;
            const float current = currentSpeed->value(), target = targetSpeed->value();
            // Scrolls the background against the walk to suggest movement: a speed of 4 shifts it
            // 0.1 units toward -x per frame.
            if (background) background->Translate({-current / 40, 0, 0});
            if (walkController) walkController->UpdateMovementAnimation(target, current);
            // Moves the current speed toward the target in growing steps. With frames of 0.02 s
            // and an acceleration of 0.1 each step is 0.002 larger than the last: 0, 0.002, 0.004.
            // Once within `threshold` the step returns to 0, so the next change starts gently
            // again.
            if (std::abs(current - target) > threshold) {
                currentSpeed->SetValue(current + (target > current ? changeAmount : -changeAmount));
                changeAmount += engine::Time::deltaTime() * acceleration;
            } else {
                changeAmount = 0;
            }
            break;
        }
        case CurrentActionSet::JumpingSleeping: UpdateJumpingSleeping(); break;
        case CurrentActionSet::Dialog: UpdateDialog(); break;
    }
}

// A finished touch wakes a sleeping creature; otherwise it sends the creature to the marker, where
// it sleeps and then jumps back.
void TestScript::UpdateJumpingSleeping() {
    if (!FinishedTouchOffUI() || !jumpingController || !sleepController || !debugCircle) return;
    if (sleepController->IsSleeping) {
        sleepController->End(false, nullptr);
        return;
    }
    const engine::Vec3 from = jumpingController->transform()->position();
    const engine::Vec3 to = debugCircle->position();
    // The callbacks may run after this method has returned, so they hold a Ref and test it before
    // touching the script.
    engine::Ref<TestScript> self(this);
    jumpingController->JumpTo(to, -1, -1, JumpLandingType::Instant, false, [self, from, to](bool success) {
        if (!self || !success || !self->sleepController) return;
        const auto now = static_cast<long long>(engine::DateTime::UtcNow().ToUnixSeconds());
        // The creature sleeps facing the way it jumped; a jump straight up or down counts as left.
        const Direction facing = to.x <= from.x ? Direction::Left : Direction::Right;
        self->sleepController->StartSleepFor({now, now + SLEEP_SECONDS}, facing, [self, from](bool done, float slept) {
            platform::Log::Info("completed " + std::to_string(static_cast<int>(slept * 100)) + "% of sleep, " +
                                (done ? "True" : "False"));
            // `done` is only logged, so the creature returns to its starting point whether or not
            // the sleep ran its full time.
            if (self && self->jumpingController)
                self->jumpingController->JumpTo(from, -1, -1, JumpLandingType::Slide, false, nullptr, nullptr);
        });
    }, nullptr);
}

void TestScript::UpdateDialog() {
    if (Busy() || !dialogController || !dialogPartner) return;
    if (startNewDialog) {
        dialogItemIndex = 0;
        startNewDialog = false;
    }
    // A touch stops a running dialog at once on both sides; when nothing plays, it asks for a
    // restart, which the next update carries out from stage 0.
    if (FinishedTouchOffUI()) {
        if (dialogController->IsPlaying) {
            dialogController->End(true, nullptr);
            dialogPartner->End(true, nullptr);
        } else {
            startNewDialog = true;
        }
        return;
    }
    if (!dialogAsset) return;
    const auto& stages = dialogAsset->Dialog().stages;
    if (dialogController->IsPlaying || dialogItemIndex + 1 >= static_cast<int>(stages.size())) return;
    const DialogStage& stage = stages[dialogItemIndex];
    // Both items[0] and items[1] are read below, so a stage with fewer than two is passed over,
    // one per frame.
    if (stage.items.size() < 2) {
        ++dialogItemIndex;
        return;
    }
    // One random length is shared by both speakers so their parts run equally long; the stage's
    // own duration is not used here.
    const float time = engine::Random::Range(3.0f, 6.0f);
    const Direction other = talkDir == Direction::Left ? Direction::Right : Direction::Left;
    dialogController->ParticipateInDialog(stage.items[0], talkDir, time, nullptr);
    dialogPartner->ParticipateInDialog(stage.items[1], other, time, nullptr);
    ++dialogItemIndex;
}
