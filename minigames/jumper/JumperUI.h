#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "minigames/jumper/JumperWorld.h"
#include "minigames/jumper/SpinningWheel.h"

namespace engine {
class GameObject;
class Image;
class Text;
class RectTransform;
class Transform;
}  // namespace engine
class UIButtonScaler;

namespace JumperV3 {

class GameManager;

/// The jumper's screen layer: the height bar, the two booster buttons with their stock, the
/// booster ring, the home button, the arrow buttons, the win window and the booster wheel
/// window; and the fly-ins of pick-ups from the playfield to their button or ring. Built by
/// BuildJumperHud on the scene's main canvas.
class JumperUI : public engine::Behaviour {
public:
    static inline engine::Ref<JumperUI> Instance;

    // Pieces, set by the builder.
    engine::Ref<engine::Image> progressFill;
    engine::Ref<engine::RectTransform> progressMarker;
    engine::Ref<engine::GameObject> jetpackButton, magnetButton;
    engine::Ref<engine::Text> jetpackAmountText, magnetAmountText;
    engine::Ref<engine::GameObject> boosterProgressWheel;
    std::vector<engine::Ref<engine::Image>> ringQuarters;
    engine::Ref<engine::RectTransform> safeArea;
    engine::Ref<engine::GameObject> winWindow;
    engine::Ref<engine::Text> collectedBoltsText;
    engine::Ref<engine::GameObject> boosterRewardWindow;
    engine::Ref<engine::Transform> wheelArrow;
    engine::Ref<engine::GameObject> watchAdWindow;
    /// The win window's confetti pieces (they fall while it is open).
    std::vector<engine::Ref<engine::RectTransform>> confetti;
    std::vector<engine::Ref<UIButtonScaler>> arrowButtons;
    SpinningWheel wheel;

    /// The HUD for the level the controller has just set up.
    void Init(GameManager& game);
    void UpdateBoosterButton(Booster booster);
    void SetProgressRange(int minLevel, int maxLevel);
    void SetProgress(float level);
    void SetBoosterProgress(float value);
    void AddBoosterProgress(float value);
    void OnBoosterProgress(float currentProgress);
    void OnPressBooster(int booster);
    void OnClickHome();
    void OnClickNext();
    bool IsBoosterUIOpen() const { return boosterOpen_; }
    /// The watch-ad window is open or closing.
    bool IsWatchAdUIOpen() const { return watchAdOpen_; }
    /// Offers a booster for an advertisement; pauses the game until the window has closed.
    void OpenWatchAd();
    /// Its watch button: an ad watched to its end gives a booster; one cut short or none to show
    /// closes the window without one.
    void OnClickWatchAd();
    /// Its close button: no ad, no booster.
    void CloseWatchAd();
    bool AreItemsMoving() const { return !flights_.empty(); }
    bool IsWinWindowOpen() const { return winOpen_; }
    void OpenWinWindow();
    /// A picture flies from the playfield's point `from` to the target's button or ring; the
    /// arrival calls `onComplete`. Frozen while the game is paused.
    void VisualItemMove(HudTarget target, const std::string& sprite, engine::Vec3 from, std::function<void()> onComplete);
    /// The same from a screen point (the wheel's prize).
    void VisualItemMoveFromScreen(HudTarget target, const std::string& sprite, engine::Vec3 screenFrom,
                                  std::function<void()> onComplete);
    /// Where a target sits on the screen.
    engine::Vec3 TargetScreenPos(HudTarget target) const;
    /// Opens the wheel without tokens (a test entry).
    void StartDebugAnim() { OpenBoosterReward(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Flight {
        engine::Ref<engine::GameObject> picture;
        HudTarget target;
        engine::Vec3 from;
        float elapsed = 0;
        std::function<void()> onComplete;
        bool arrived = false;
    };
    void OpenBoosterReward();
    void CloseBoosterReward();
    void StopArrowPulse();
    void OnBoosterAdFinished(bool completed);
    void TickWinConfetti(float dt);

    GameManager* game_ = nullptr;
    float progress_ = 0;
    int progressMax_ = 1;
    float ringFill_ = 0;
    bool boosterOpen_ = false;
    float boosterCloseIn_ = -1;
    bool winOpen_ = false;
    float nextConfetti_ = 0;
    bool confettiStarted_ = false;
    bool watchAdOpen_ = false;
    float watchAdCloseIn_ = -1;
    bool adRunning_ = false;
    bool watchAdPrize_ = false;
    std::vector<Flight> flights_;
    engine::SeededRandom random_{20261228u};
    engine::Event<>::Token movedToken_ = 0;
};

/// Builds the HUD on the scene's main canvas.
JumperUI* BuildJumperHud();

}  // namespace JumperV3
