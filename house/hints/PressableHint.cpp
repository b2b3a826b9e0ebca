/*
 * Keeps a hint's shown state and turns a press into an action that answers yes or no. Show gives
 * way to Hide while HeldBack is true. A press hides the hint and hands a completion to
 * onInteraction or, failing that, to the story's opening; true then destroys the hint and false
 * shows it again.
 */
#include "house/hints/PressableHint.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/touch/TouchControls.h"
#include "house/hints/HintManager.h"
#include "house/hints/StorytimeHint.h"
#include "story/StoryTimeManager.h"

bool PressableHint::HeldBack() {
    HintManager* hints = HintManager::Instance.get();
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    // A missing manager of either kind means nothing is held back.
    return hints && !hints->CanShowHints() && stories && stories->isStoryTimePlaying();
}

void PressableHint::Init(const std::string& storyKey, float timeoutSeconds) {
    storyKey_ = storyKey;
    timeout = timeoutSeconds;
    currentPosition = transform()->position();
    if (HeldBack())
        Hide();
    else
        Show();
}

void PressableHint::Hide() { SetShownFlags(false); }

void PressableHint::Show() {
    if (HeldBack()) {
        Hide();
        return;
    }
    SetShownFlags(true);
}

void PressableHint::OnHintPress() {
    if (TouchControls* touches = TouchControls::Instance.get(); touches && touches->IsDragging()) return;
    Hide();
    // The answer may come after the hint is gone, so the completion holds a Ref and checks it
    // instead of using `this`.
    engine::Ref<PressableHint> self(this);
    auto done = [self](bool success) {
        PressableHint* hint = self.get();
        if (!hint) return;
        if (success)
            hint->DestroyThisHint();
        else
            hint->Show();
    };
    if (onInteraction) {
        onInteraction(done);
        return;
    }
    if (storyKey_.empty()) return;
    StorytimeHint::PlayOpening(storyKey_, done);
}

void PressableHint::DestroyThisHint() {
    // RemoveHint also takes the marker and the list entry away; only a hint the manager does not
    // hold is destroyed directly.
    if (HintManager* hints = HintManager::Instance.get(); hints && hints->Holds(this)) {
        hints->RemoveHint(this);
        return;
    }
    engine::Destroy(gameObject());
}
