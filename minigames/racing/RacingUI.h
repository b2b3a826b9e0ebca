#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine
class UIButtonScaler;

namespace PetsRacing {

class GameManager;

/// The race's screen layer: the progress bar with a handle per runner, the coin counter, the
/// home button and the two arrow buttons (pulsing until one is used); the lose window (the
/// creature in its life vest, retry, home) and the win window (what was earned, home, next).
/// Built by BuildRacingHud on the scene's main canvas.
class PetsRacingUI : public engine::Behaviour {
public:
    static inline engine::Ref<PetsRacingUI> Instance;

    engine::Ref<engine::GameObject> hud;
    engine::Ref<engine::RectTransform> progressBar;
    engine::Ref<engine::RectTransform> playerHandle;
    std::vector<engine::Ref<engine::RectTransform>> rivalHandles;
    engine::Ref<engine::Text> currencyText;
    engine::Ref<engine::GameObject> currencyImage;
    std::vector<engine::Ref<UIButtonScaler>> arrowButtons;
    engine::Ref<engine::GameObject> loseWindow, winWindow, winPopUp;
    engine::Ref<engine::GameObject> loseCreature;
    engine::Ref<engine::Text> collectedBoltsText;

    void Init(GameManager& game);
    /// Follows the course after its frame: bar, counter, pulse, pop-up.
    void Refresh();
    void EnableHUD(bool enable);
    /// Opens the lose window, or closes it when it is already open.
    void OpenLoseWindow();
    void CloseLoseWindow();
    void OpenWinWindow(int earned);
    bool IsLoseWindowOpen() const { return loseOpen_; }
    bool IsWinWindowOpen() const { return winOpen_; }

    void Awake() override;
    void OnDestroy() override;

private:
    GameManager* game_ = nullptr;
    bool loseOpen_ = false;
    bool winOpen_ = false;
    bool pulsing_ = false;
    std::vector<std::string> handleKeys_;
};

/// Builds the HUD on the scene's main canvas.
PetsRacingUI* BuildRacingHud();

}  // namespace PetsRacing
