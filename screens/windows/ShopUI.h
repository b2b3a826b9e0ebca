#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "foundation/sound/SoundItem.h"
#include "foundation/window/UserInterfaceBase.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
class Timer;

/// The shop window, whose content is the free reward: a countdown on the timer "FreeReward"
/// (5 minutes the very first time, 30 after every claim, running while the app is closed), then a
/// pulsing star button that pays the stars and starts the next countdown.
class ShopUI : public UserInterfaceBase {
public:
    static inline engine::Ref<ShopUI> Instance;
    static constexpr const char* freeRewardTimerKey = "FreeReward";
    static constexpr int timerFirstTime = 300;
    static constexpr int timerTime = 1800;

    int freeRewardAmount = 25;
    engine::Ref<engine::RectTransform> content;
    /// The HUD's star bar, drawn over the window while it is open.
    engine::Ref<engine::RectTransform> currencySlider;
    SoundItem uiClickSound;
    engine::Ref<engine::GameObject> freeRewardStar, freeRewardButton;
    engine::Ref<engine::Text> freeRewardTimerText;

    std::shared_ptr<Timer> freeRewardTimer;
    bool rewardEnabled = false;
    std::int64_t remainingTime = 0;
    engine::TweenHandle freeRewardDescr;

    void Open() override;
    void Close() override;
    void OnClickFreeReward();
    void SkipFreeRewardTimer();
    void PlayUIClickSound();
    /// "<mspace=0.6em>" then [hh:]mm:ss.
    static std::string CountdownText(std::int64_t seconds);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetUp();
    void ResetTimer(bool firstTime);
    void EnableFreeReward(bool enable);
    void UpdateFreeRewardTimerText();
    bool setUp_ = false;
};

/// The shop window under `canvas`, hidden until opened; `starBar` is drawn over it while open.
ShopUI* BuildShopWindow(engine::Transform* canvas, engine::RectTransform* starBar);
