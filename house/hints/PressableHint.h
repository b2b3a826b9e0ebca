#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

/// The base of every tappable hint the house keeps (story markers, box hints, action hints): the
/// interaction callback, the shown state and the common press. While a story plays with hints
/// switched off, a hint that is asked to show hides instead.
class PressableHint : public engine::Behaviour {
public:
    /// The press's outcome: true when the interaction went ahead.
    using ResultCallback = std::function<void(bool)>;
    using Interaction = std::function<void(ResultCallback)>;

    /// The hint manager's switch for all hints (true until one installs it).
    static inline std::function<bool()> canShowHints;
    /// The hint manager's removal of a hint with its marker; without one the hint's object goes.
    static inline std::function<void(PressableHint*)> removeHint;

    Interaction onInteraction;
    /// Given at set-up (story markers get 20); read by no behaviour of the hint.
    float timeout = 0;
    /// The hint's world position at set-up.
    engine::Vec3 currentPosition;

    bool IsShown() const { return isShown_; }
    bool IsTemporarilyHidden() const { return isTemporarilyHidden_; }

    virtual void Init(Interaction interaction, float hintTimeout);
    virtual void Hide();
    virtual void Show();
    virtual engine::Vec3 GetPosition() { return currentPosition; }
    /// Nothing while a finger drags an object; otherwise hides, then runs the interaction, which
    /// removes the hint on success and shows it again on failure.
    virtual void OnHintPress();
    virtual void DestroyThisHint();
    /// The margin the off-screen marker test takes off the hint's distance to the view's centre.
    virtual float GetHintSize() { return 0.68f; }

protected:
    /// Hints are off and a story plays: a show becomes a hide.
    static bool HiddenForStory();

private:
    bool isShown_ = false;
    bool isTemporarilyHidden_ = false;
};
