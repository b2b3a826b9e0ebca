#pragma once
#include <string>
#include <vector>

#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Text;

/// A choice among a few named options, shown by its caption. A press moves to the next option
/// (after the last, the first again), which suits the short lists of the tools that use it.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    /// Raised with the new index when the choice changes by a press or SetValue.
    UIEvent<int> onValueChanged{"Dropdown.onValueChanged"};

    const std::vector<std::string>& options() const { return options_; }
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& options);

    int value() const { return value_; }
    /// Chooses an option (clamped to the list) and raises onValueChanged when it changed.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);

    void SetCaptionText(Text* caption);

    void OnPointerClick(PointerEventData& eventData) override;

private:
    void RefreshShownValue();

    std::vector<std::string> options_;
    int value_ = 0;
    Text* caption_ = nullptr;
};

}  // namespace engine
