#pragma once
#include <functional>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/tween/Ease.h"
#include "foundation/currency/ICurrencyFlight.h"
#include "foundation/sound/SoundItem.h"
#include "screens/windows/IHouseHUD.h"
#include "screens/windows/PetsCollectionUI.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

/// The house's heads-up display: the button columns at the screen's edges (eggs, minigames,
/// settings, shop, and back-to-start while the settings window is open) and the star bar. It
/// keeps to the screen's safe area and shrinks to fit a narrow (portrait) window, measures the
/// free heights beside its columns for the off-screen hint markers, hides under a story and
/// leads back to the start screen (its button and the back key).
class HouseUI : public engine::Behaviour, public IHouseHUD, public IPetsCollectionHouse, public ICurrencyFlight {
public:
    static inline engine::Ref<HouseUI> Instance;
    static constexpr const char* START_SCENE = "_StartScene";
    /// Canvas width the HUD needs at full size; a narrower window scales it down.
    static constexpr float kMinWidth = 1800;

    engine::Ref<engine::GameObject> eggsButton, minigamesButton, settingsButton, backToStartButton, shopButton;
    /// The star bar's object.
    engine::Ref<engine::GameObject> starBar;
    /// The safe-area rectangle everything of the HUD stands in.
    engine::Ref<engine::RectTransform> safeAreaRect;
    SoundItem uiClickSound;
    /// The picture that flies from the star bar into the house, and the burst where it lands.
    engine::Template flyingImagePrefab, currencySlotFilledParticle;
    /// Free world heights (low, high) beside the right and left button columns.
    std::pair<float, float> yRight{0, 0}, yLeft{0, 0};
    bool shown = true;

    void EnableUI(bool enable);
    void OnOpenSettingsMenu(bool open) override;
    void TweenButton(engine::GameObject* button, engine::Vec2 size, float time, std::function<void()> onActivated,
                     std::function<void()> onDeactivated, engine::Ease ease);
    std::pair<float, float> GetPadding(bool isRight) const { return isRight ? yRight : yLeft; }
    void UpdatePadding();
    engine::RectTransform* GetCurrencyPos() const;
    void VisualItemMove(std::shared_ptr<engine::Sprite> sprite, engine::Vec3 from, engine::Vec3 to, engine::Vec3 starScale,
                        std::function<void()> onComplete, std::function<void()> onCompleteBeforeSpin,
                        bool spin) override;
    engine::Vec3 CurrencyScreenPosition() const override;
    void StartScene();
    void PlayUIClickSound();
    /// The back key: closes the gate or the open window, else leads to the start screen.
    void OnBackKey();
    /// The minigames button: the selection window when the minigame frame offers one.
    void OpenMinigames();

    engine::Transform* AnimalInHouse(const std::string& animalKey) override;
    void ScrollCameraTo(engine::Transform* target, float seconds) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Fit();
    engine::Routine PaddingAfter(float seconds);
    engine::Routine CurrencyFlight(engine::Ref<engine::GameObject> image, engine::Vec3 to, engine::Vec3 starScale,
                                   std::function<void()> onComplete, std::function<void()> onCompleteBeforeSpin,
                                   bool spin);
    void LandingBurst(engine::Vec3 at);
    engine::Vec2 fittedFor_{-1, -1};
    engine::Rect fittedSafe_{};
};
