/*
 * Brings the tutorial's pointer to a story marker some time after it is shown, and takes it away
 * again on a press that is not a drag.
 */
#include "house/hints/TutorialStoryTimeHint.h"

#include "foundation/touch/TouchControls.h"
#include "screens/TutorialManager.h"

void TutorialStoryTimeHint::Show() {
    StorytimeHint::Show();
    // A repeated show restarts the wait instead of running two.
    StopAllRoutines();
    StartRoutine(PointLater());
}

engine::Routine TutorialStoryTimeHint::PointLater() {
    co_await engine::WaitSeconds{TutorialManager::storyHintTimeOut};
    if (!IsShown()) co_return;
    if (TutorialManager* tutorial = TutorialManager::Instance.get()) tutorial->ShowStoryHint(transform());
}

void TutorialStoryTimeHint::OnHintPress() {
    if (TouchControls* touches = TouchControls::Instance.get(); touches && touches->IsDragging()) return;
    if (TutorialManager* tutorial = TutorialManager::Instance.get()) tutorial->HideStoryHint();
    StorytimeHint::OnHintPress();
}
