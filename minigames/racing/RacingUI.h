#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine
class UIButtonScaler;
class ScriptedAnimation;

namespace PetsRacing {

class GameManager;

/// The race's screen layer: the progress bar with a handle per runner, the coin counter, the
/// home button and the two arrow buttons (pulsing until one is used); the lose window (the
/// creature in its life vest, retry, home) and the win window (what was earned, home, next).
/// The first race shows a hand that swipes up and down beside the player's raft. The win
/// window throws confetti with a pop every 1.5 s while it is up.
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
    engine::Ref<engine::GameObject> hintHand, hintArrow;
    engine::Ref<ScriptedAnimation> hintAnimation;
    /// Keys (in the controller's sounds) of the win window's bursts.
    std::vector<std::string> startParticleSounds;
    engine::Ref<engine::GameObject> confettiLayer;
    static constexpr float kParticleSoundInterval = 1.5f;

    void Init(GameManager& game);
    /// Follows the course after its frame: bar, counter, pulse, pop-up.
    void Refresh();
    void EnableHUD(bool enable);
    /// Opens the lose window, or closes it when it is already open.
    void OpenLoseWindow();
    void CloseLoseWindow();
    void OpenWinWindow(int earned);
    /// Shows the hint hand and its arrows and starts the hand's slide.
    void ShowHint();
    void HideHint();
    bool IsHintShown() const;
    bool IsLoseWindowOpen() const { return loseOpen_; }
    bool IsWinWindowOpen() const { return winOpen_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Confetti {
        engine::Ref<engine::RectTransform> piece;
        engine::Vec2 velocity;
        float spin = 0, angle = 0, life = 0;
    };
    /// The win window's burst: a sound and a handful of confetti from both sides of the panel.
    void ParticleSound();
    std::vector<Confetti> confetti_;
    float particleSoundIn_ = -1;
    engine::SeededRandom random_{1228u};
    GameManager* game_ = nullptr;
    bool loseOpen_ = false;
    bool winOpen_ = false;
    bool pulsing_ = false;
    std::vector<std::string> handleKeys_;
};

/// Builds the HUD on the scene's main canvas.
PetsRacingUI* BuildRacingHud();

}  // namespace PetsRacing
