#pragma once

/// The house's minigame selection window, as the HUD's minigames button and the window registry
/// ask for it. The minigame frame answers while a house with minigame doors lives.
class IMinigameWindow {
public:
    virtual ~IMinigameWindow() = default;
    /// Opens the window, or closes it when it is open (a second press of the button).
    virtual void OpenMinigameWindow() = 0;
};
