#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;
class ToggleGroup;

/// An on/off switch: a click flips it. Its check graphic is shown while it is on (its tint's
/// alpha is 1, else 0). In a toggle group, switching one on switches the others off.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    /// Raised with the new state whenever it changes, by a click or by SetIsOn; never by
    /// SetIsOnWithoutNotify.
    UIEvent<bool> onValueChanged{"Toggle.onValueChanged"};

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    /// The check mark shown while on, or nullptr.
    Graphic* graphic() const { return graphic_.get(); }
    void SetGraphic(Graphic* graphic);
    ToggleGroup* group() const { return group_.get(); }
    /// Joins `group` (nullptr: none), leaving the previous one.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = true;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
