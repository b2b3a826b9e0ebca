#include "house/hints/PressableHint.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/touch/TouchControls.h"
#include "story/StoryTimeManager.h"

bool PressableHint::HiddenForStory() {
    const bool hintsOn = !canShowHints || canShowHints();
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    return !hintsOn && stories && stories->isStoryTimePlaying();
}

void PressableHint::Init(Interaction interaction, float hintTimeout) {
    onInteraction = std::move(interaction);
    timeout = hintTimeout;
    currentPosition = transform()->position();
    if (HiddenForStory())
        Hide();
    else
        Show();
}

void PressableHint::Hide() {
    isShown_ = false;
    isTemporarilyHidden_ = true;
}

void PressableHint::Show() {
    if (HiddenForStory()) {
        Hide();
        return;
    }
    isShown_ = true;
    isTemporarilyHidden_ = false;
}

void PressableHint::OnHintPress() {
    if (TouchControls* touches = TouchControls::Instance.get(); touches && touches->IsDragging()) return;
    Hide();
    if (!onInteraction) return;
    engine::Ref<PressableHint> self(this);
    onInteraction([self](bool success) {
        PressableHint* hint = self.get();
        if (!hint) return;
        if (success)
            hint->DestroyThisHint();
        else
            hint->Show();
    });
}

void PressableHint::DestroyThisHint() {
    if (removeHint)
        removeHint(this);
    else
        engine::Destroy(gameObject());
}
