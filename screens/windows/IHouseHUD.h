#pragma once

/// What the windows ask of the house's HUD: the settings window shows the HUD's back-to-start
/// button while it is open. The house answers through engine::Service<IHouseHUD> while it lives;
/// the start screen has none.
class IHouseHUD {
public:
    virtual ~IHouseHUD() = default;
    virtual void OnOpenSettingsMenu(bool open) = 0;
};
