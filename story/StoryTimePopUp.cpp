/*
 * Drives the pause window shown over a running story. Each story start hands the window the
 * manager's current flow machine, and opening fetches it if none is held. Game time slows only
 * once the opening tween completes; resume restores it, while skip goes through the runner or
 * straight to the held machine.
 */
#include "story/StoryTimePopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/flowgraph/FlowMachine.h"
#include "engine/tween/TweenManager.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/window/UIManager.h"
#include "platform/Log.h"
#include "story/StoryTimeManager.h"
#include "story/StoryTimeRunner.h"
#include "story/StoryTimeUI.h"

void StoryTimePopUp::Start() {
    UserInterfaceBase::Start();
    startedToken_ = StoryTimeManager::OnStoryTimeStarted.Add(this, [this](std::string key) { SetFlowMachine(key); });
}

void StoryTimePopUp::OnDestroy() {
    StoryTimeManager::OnStoryTimeStarted.Remove(startedToken_);
    UserInterfaceBase::OnDestroy();
}

// The key is ignored: the manager is asked for whatever is playing now, so without a manager the
// reference becomes null.
void StoryTimePopUp::SetFlowMachine(const std::string&) {
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    flowMachine = stories ? stories->activeFlowMachine() : nullptr;
}

void StoryTimePopUp::TweenOpen() {
    closingForEnd = false;
    // A window that was closed when the story started has not heard of it.
    if (!flowMachine) SetFlowMachine("");
    gameObject()->SetActive(true);
    SetIsMoving(true);
    if (UIManager::Instance) UIManager::Instance->SetActiveWindow(this, true);
    // An earlier tween still running on this transform would compete with the new one for the
    // scale.
    StopActiveTween(transform());
    scaleTween = engine::Tweens().Scale(transform(), {1, 1, 0},
                                        {.duration = tweenSpeed,
                                         .ease = engine::Ease::OutExpo,
                                         .onComplete = [this] {
                                             // The flags change before onFinishOpening runs, so
                                             // the callback already sees an open, still window.
                                             // The playing check comes after it, so a story that
                                             // ended during the tween or in the callback doesn't
                                             // leave time at 0.1.
                                             SetIsOpen(true);
                                             SetIsMoving(false);
                                             if (onFinishOpening) onFinishOpening();
                                             // Only a story still playing is slowed down.
                                             StoryTimeManager* stories = StoryTimeManager::Instance.get();
                                             if (stories && stories->isStoryTimePlaying())
                                                 engine::Time::SetTimeScale(kPausedTimeScale);
                                         }});
}

void StoryTimePopUp::ClickResumeButton() {
    engine::Time::SetTimeScale(1);
    if (storyTimeUI) storyTimeUI->EnablePauseButton(true);
    Close();
}

void StoryTimePopUp::ClickSkipButton() {
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    // The runner skips only when the held machine is still the manager's active one. Otherwise the
    // held machine gets the event directly, and with no machine the window just closes.
    if (flowMachine && stories && stories->Runner() && stories->activeFlowMachine() == flowMachine.get())
        stories->Runner()->SkipStoryTime();
    else if (flowMachine)
        flowMachine->TriggerCustomEvent("SkipStoryTime");
    Close();
    platform::Log::Info("SKIP!!");
}

void StoryTimePopUp::ClickSound() { SoundManager::Play(&clickSound); }
