#pragma once
#include <functional>

#include "engine/core/Behaviour.h"

/// The back key (Escape, Android's back): closes what is on top, the parental gate first, then the
/// active window.
namespace backkey {
/// True when something was closed.
bool CloseTopWindow();
}  // namespace backkey

/// Closes the top window on the back key; with nothing open it runs `otherwise` (when set).
class BackKeyHandler : public engine::Behaviour {
public:
    std::function<void()> otherwise;
    void Update() override;
};
