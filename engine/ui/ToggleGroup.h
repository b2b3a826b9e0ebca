#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {

class Toggle;

/// Keeps at most one of its toggles on (radio buttons).
class ToggleGroup : public Behaviour {
public:
    /// Off: the toggle that is on cannot be switched off by clicking it.
    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }

    /// The enabled toggles of the group that are on, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    /// Switches every toggle off, raising their events unless `sendCallback` is false.
    void SetAllTogglesOff(bool sendCallback = true);

    /// Called by Toggle when it joins, leaves, or is switched on.
    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);

private:
    std::vector<Toggle*> Members() const;

    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
