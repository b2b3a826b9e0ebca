#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

/// The base of every tappable hint the hint manager keeps (story, item and action hints): the
/// press callback, the shown state, and the position and size the off-screen markers use.
class PressableHint : public engine::Behaviour {
public:
    /// Called with the hint's completion: true removes the hint, false shows it again.
    using ResultCallback = std::function<void(bool)>;
    using Interaction = std::function<void(ResultCallback)>;

    Interaction onInteraction;
    /// Seconds given at set-up (story hints get 20); nothing reads it.
    float timeout = 0;
    /// The hint's world position at set-up.
    engine::Vec3 currentPosition;

    bool IsShown() const { return isShown_; }
    bool IsTemporarilyHidden() const { return isTemporarilyHidden_; }

    /// Stores both, remembers the position, then hides while a story plays and hints are held
    /// back, else shows.
    virtual void Init(Interaction interaction, float timeoutSeconds);
    virtual void Hide();
    /// Hides instead while hints are held back during a story.
    virtual void Show();
    virtual engine::Vec3 GetPosition() const { return currentPosition; }
    /// Nothing while a finger drags an object; else hides and asks the owner, who answers
    /// through the completion.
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

private:
    bool isShown_ = false;
    bool isTemporarilyHidden_ = false;
};
