#pragma once
#include <set>

#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Graphic;

/// The tints a widget's target graphic takes in each state.
struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Multiplies every colour above (1..5 in authored data).
    float colorMultiplier = 1;
};

/// Base of the widgets a child can press (button, slider, toggle). Tracks the pointers over it
/// and pressing it, and shows its state by tinting its target graphic: pressed while a pointer
/// that went down on it is over it, highlighted while a pointer is over it, disabled when it or
/// a canvas group above is not interactable. The tint is applied at once (headless: no fade).
class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    /// Interactable itself and allowed by every canvas group above.
    bool IsInteractable() const;

    Transition transition() const { return transition_; }
    void SetTransition(Transition transition) { transition_ = transition; }
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);
    /// The graphic the transition tints (by default the graphic on the widget's own object,
    /// looked up until one is found).
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);

    SelectionState currentSelectionState() const;
    /// Re-applies the tint for the current state (the UI module calls it every frame, so a
    /// canvas group that changes is shown).
    void UpdateTransition();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    /// A pointer that went down on this widget is over it.
    bool IsPressed() const;

private:
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    mutable Ref<Graphic> targetGraphic_;
    bool targetGraphicSet_ = false;
    std::set<int> pointersInside_;
    std::set<int> pointersDown_;
};

}  // namespace engine
