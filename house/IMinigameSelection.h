#pragma once

/// The HUD's minigames button opens the minigame selection window through this, answered by
/// engine::Service<IMinigameSelection> (the minigame frame) while it lives.
class IMinigameSelection {
public:
    virtual ~IMinigameSelection() = default;
    virtual void OpenMinigameSelection() = 0;
};
