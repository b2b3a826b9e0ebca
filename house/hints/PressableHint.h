#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

/// The base of every tappable hint the hint manager keeps (story, item and action hints): the
/// story it stands for, the shown state, and the position and size the off-screen markers use.
class PressableHint : public engine::Behaviour {
public:
    /// An opening's answer: true when the story opened.
    using ResultCallback = std::function<void(bool)>;

    /// What a press does for hints that open no story (item and creature hints): it is handed a
    /// completion, true removes the hint, false shows it again.
    using Interaction = std::function<void(ResultCallback)>;
    Interaction onInteraction;
    /// Seconds given at set-up (story hints get 20); nothing reads it.
    float timeout = 0;
    /// The hint's world position at set-up.
    engine::Vec3 currentPosition;

    bool IsShown() const { return isShown_; }
    bool IsTemporarilyHidden() const { return isTemporarilyHidden_; }
    /// The key of the story a tap on the hint opens; empty for hints that open none.
    const std::string& StoryKey() const { return storyKey_; }

    /// Stores both, remembers the position, then hides while a story plays and hints are held
    /// back, else shows.
    virtual void Init(const std::string& storyKey, float timeoutSeconds);
    virtual void Hide();
    /// Hides instead while hints are held back during a story.
    virtual void Show();
    virtual engine::Vec3 GetPosition() const { return currentPosition; }
    /// Nothing while a finger drags an object; else hides and, for a story's hint, plays the
    /// story's opening (StorytimeHint::PlayOpening): an opened story removes the hint, a refused
    /// one shows it again.
    virtual void OnHintPress();
    /// Leaves the hint manager (which destroys it), or is destroyed when there is none.
    virtual void DestroyThisHint();
    /// Half-width in world units the off-screen markers allow for.
    virtual float GetHintSize() const { return 0.68f; }

protected:
    /// The flags of Show and Hide, without the story rule.
    void SetShownFlags(bool shown) {
        isShown_ = shown;
        isTemporarilyHidden_ = !shown;
    }
    /// Hints are held back: the manager says no and a story plays.
    static bool HeldBack();

    std::string storyKey_;

private:
    bool isShown_ = false;
    bool isTemporarilyHidden_ = false;
};
