/*
 * Shows the pause button from a story's start event to its finish event and swaps it for the pause
 * window on a click. Update checks the playing flag as well, which catches endings that send no
 * event.
 */
#include "story/StoryTimeUI.h"

#include "engine/core/GameObject.h"
#include "story/StoryTimeManager.h"
#include "story/StoryTimePopUp.h"

void StoryTimeUI::Start() {
    startedToken_ = StoryTimeManager::OnStoryTimeStarted.Add(this, [this](std::string) { EnablePauseButton(true); });
    finishedToken_ = StoryTimeManager::OnStoryTimeFinished.Add(this, [this](std::string) { EnablePauseButton(false); });
}

void StoryTimeUI::OnDestroy() {
    StoryTimeManager::OnStoryTimeStarted.Remove(startedToken_);
    StoryTimeManager::OnStoryTimeFinished.Remove(finishedToken_);
}

void StoryTimeUI::Update() {
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    if (stories && stories->isStoryTimePlaying()) return;
    if (pauseButton && pauseButton->activeSelf()) EnablePauseButton(false);
    // A closing window still counts as moving for some frames; closingForEnd makes sure Close is
    // called once and not again on each of them.
    if (storyTimePopUp && (storyTimePopUp->isOpen() || storyTimePopUp->isMoving()) && !storyTimePopUp->closingForEnd) {
        storyTimePopUp->closingForEnd = true;
        storyTimePopUp->Close();
    }
}

void StoryTimeUI::OnPauseButtonClick() {
    if (storyTimePopUp) storyTimePopUp->Open();
    EnablePauseButton(false);
}

void StoryTimeUI::EnablePauseButton(bool enable) {
    if (pauseButton) pauseButton->SetActive(enable);
}
