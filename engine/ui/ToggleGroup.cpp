/*
 * Holds references to the toggles that joined and switches off the others when one is turned on.
 * Toggle calls in when it is enabled, disabled or switched on, and the group answers through
 * Toggle::Set.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::Members() const {
    // Builds a separate list, so a listener that joins or leaves during a loop over it does not
    // disturb that loop.
    std::vector<Toggle*> members;
    for (const Ref<Toggle>& ref : toggles_)
        if (Toggle* toggle = ref.get()) members.push_back(toggle);
    return members;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (Toggle* toggle : Members())
        if (toggle->isOn()) on.push_back(toggle);
    return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool allowed = allowSwitchOff_;
    // Toggle::Set refuses to switch off the last toggle on unless this is true, so it is raised
    // for the loop and put back after.
    allowSwitchOff_ = true;
    for (Toggle* toggle : Members()) toggle->Set(false, sendCallback);
    allowSwitchOff_ = allowed;
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    for (const Ref<Toggle>& ref : toggles_)
        if (ref.get() == toggle) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Also drops references whose toggle is gone.
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& ref) { return !ref || ref.get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    bool allowed = allowSwitchOff_;
    allowSwitchOff_ = true;  // the others go off even if they were the only one on
    for (Toggle* other : Members())
        if (other != toggle) other->Set(false, sendCallback);
    allowSwitchOff_ = allowed;
}

}  // namespace engine
