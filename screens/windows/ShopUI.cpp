/*
 * Runs a window that gives out free stars on a countdown. SetUp, called from both Start and Open
 * but effective once, picks up the stored timer or starts the first one; Update then watches it
 * until EnableFreeReward swaps the countdown for the pulsing button. A claim pays, restarts the
 * timer and swaps back. BuildShopWindow creates the objects under an inactive root and activates
 * it at the end, after which Start hides the window.
 */
#include "screens/windows/ShopUI.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/CurrencySlider.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/timer/Timer.h"
#include "foundation/timer/TimerManager.h"
#include "platform/Log.h"
#include "screens/windows/WindowParts.h"

void ShopUI::Awake() {
    UserInterfaceBase::Awake();
    Instance = this;
}

void ShopUI::OnDestroy() {
    if (Instance.get() == this) Instance.reset();
    // The pulse loops without end, so it has to be stopped by hand before its target goes away.
    freeRewardDescr.Cancel();
    UserInterfaceBase::OnDestroy();
}

void ShopUI::Start() {
    SetUp();
    if (content) content->SetAnchoredPosition({0, 0});
    transform()->SetLocalScale({0, 0, 1});
    gameObject()->SetActive(false);
}

void ShopUI::SetUp() {
    if (setUp_) return;
    setUp_ = true;
    // The countdown needs the program's timers; the first window that needs them makes them
    // (they keep across scenes, and a later copy removes itself).
    if (!TimerManager::Instance) engine::GameObject::Create("TimerManager")->AddComponent<TimerManager>();
    // Read again because the manager may have been created just above.
    TimerManager* timers = TimerManager::Instance.get();
    freeRewardTimer = timers ? timers->GetTimer(freeRewardTimerKey) : nullptr;
    if (freeRewardTimer) {
        // A timer already known under this key goes on as it is: if it is done the reward is ready
        // at once, otherwise the countdown continues.
        EnableFreeReward(freeRewardTimer->IsDone());
        return;
    }
    ResetTimer(true);
    EnableFreeReward(false);
}

void ShopUI::ResetTimer(bool firstTime) {
    TimerManager* timers = TimerManager::Instance.get();
    if (!timers) {
        platform::Log::Error("ShopUI: no timer manager; the free reward has no countdown");
        return;
    }
    bool wasCompleted = false;
    // The first countdown lasts 300 seconds, shown as 05:00; later ones last 1800, shown as 30:00.
    freeRewardTimer = timers->AddTimer(freeRewardTimerKey,
                                       engine::TimeSpan::FromSeconds(firstTime ? timerFirstTime : timerTime),
                                       TimerAddRule::OverrideTime, wasCompleted);
    if (freeRewardTimer) freeRewardTimer->StartTimer();
    UpdateFreeRewardTimerText();
}

// The one place that switches between the two states: button and star shown with the countdown
// hidden, or the reverse. rewardEnabled is set before the star bar refreshes its hint, so the bar
// can read the new state.
void ShopUI::EnableFreeReward(bool enable) {
    if (freeRewardStar) freeRewardStar->SetActive(enable);
    if (freeRewardButton) freeRewardButton->SetActive(enable);
    if (freeRewardTimerText) freeRewardTimerText->gameObject()->SetActive(!enable);
    rewardEnabled = enable;
    if (!enable) UpdateFreeRewardTimerText();
    if (CurrencySlider* bar = CurrencySlider::Instance.get()) bar->UpdateFreeRewardHint();
    freeRewardDescr.Cancel();
    // The button's parent is scaled, not the button. It grows from 1 to 1.1 in one second and
    // back; a cancelled pulse may stop at, say, 1.06, so the scale is put back to 1 in both
    // states.
    engine::Transform* pulse = freeRewardButton && freeRewardButton->transform()->parent()
                                   ? freeRewardButton->transform()->parent()
                                   : nullptr;
    if (enable && pulse) {
        pulse->SetLocalScale({1, 1, 1});
        freeRewardDescr = engine::Tweens().Scale(pulse, {1.1f, 1.1f, 1.1f},
                                                 {.duration = 1, .loops = engine::TweenDef::kInfiniteLoops,
                                                  .pingPong = true});
    } else if (pulse) {
        pulse->SetLocalScale({1, 1, 1});
    }
}

// 3725 seconds give 1 h, 2 min and 5 s, so 01:02:05; 1799 give 29:59 with the hours left out; a
// negative value gives 00:00. The mspace tag gives the characters equal width, so the text does
// not shift as digits change.
std::string ShopUI::CountdownText(std::int64_t seconds) {
    if (seconds < 0) seconds = 0;
    const long long h = seconds / 3600, m = (seconds % 3600) / 60, s = seconds % 60;
    char buffer[48];
    if (h > 0)
        std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", h, m, s);
    else
        std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", m, s);
    return std::string("<mspace=0.6em>") + buffer;
}

void ShopUI::UpdateFreeRewardTimerText() {
    remainingTime = freeRewardTimer ? freeRewardTimer->GetTimeLeft() : 0;
    if (!freeRewardTimer || remainingTime <= 0) {
        // No timer, or one with no time left, counts as ready. The check on the label limits the
        // switch to the moment when the countdown is still showing.
        if (freeRewardTimerText && freeRewardTimerText->gameObject()->activeSelf()) EnableFreeReward(true);
        return;
    }
    if (freeRewardTimerText) freeRewardTimerText->SetText(CountdownText(remainingTime));
}

void ShopUI::Update() {
    if (!rewardEnabled) UpdateFreeRewardTimerText();
}

// Leaves the timer itself alone and just reads it again. A hidden window is passed over, since
// Open does the same refresh.
void ShopUI::SkipFreeRewardTimer() {
    if (gameObject()->activeInHierarchy()) UpdateFreeRewardTimerText();
}

void ShopUI::OnClickFreeReward() {
    // A second tap right after a claim ends here, because ResetTimer has restarted the timer, so
    // one countdown pays once.
    if (freeRewardTimer && !freeRewardTimer->IsDone()) return;
    if (CurrencyManager* money = CurrencyManager::Instance.get())
        money->AddCoins(freeRewardAmount, {0, 0, 0});
    else
        platform::Log::Error("ShopUI: no currency manager; the free reward is not paid");
    ResetTimer(false);
    EnableFreeReward(false);
}

void ShopUI::PlayUIClickSound() { SoundManager::Play(&uiClickSound); }

void ShopUI::Open() {
    PlayUIClickSound();
    if (isMoving()) return;
    // Open may come before Start has run; the flag in SetUp makes the second call harmless.
    SetUp();
    if (isOpen()) {
        if (currencySlider) currencySlider->transform()->SetAsFirstSibling();
        TweenClose();
        return;
    }
    TweenOpen();
    // Later siblings are drawn on top, so the window goes last and the star bar after it. This
    // order matters, and it works only if both share a parent. Closing sends the bar back to the
    // first place.
    transform()->SetAsLastSibling();
    if (currencySlider) currencySlider->transform()->SetAsLastSibling();
    UpdateFreeRewardTimerText();
}

void ShopUI::Close() {
    if (currencySlider) currencySlider->transform()->SetAsFirstSibling();
    UserInterfaceBase::Close();
}

ShopUI* BuildShopWindow(engine::Transform* canvas, engine::RectTransform* starBar) {
    using namespace windowparts;
    if (!canvas) return nullptr;
    engine::GameObject* root = engine::GameObject::Create("ShopUI", canvas);
    root->SetActive(false);
    engine::RectTransform* rootRect = Rect(root, {0, 0});
    rootRect->SetAnchors({0, 0}, {1, 1});
    auto* shop = root->AddComponent<ShopUI>();
    shop->uiClickSound = SoundItem("ButtonClick");
    shop->currencySlider = starBar;
    engine::Ref<ShopUI> ref(shop);
    Backdrop(root->transform());
    engine::Image* panel = Picture("Panel", root->transform(), "ui/window_panel", {1000, 800}, {}, true);
    shop->content = panel->rectTransform();
    MakeButton("Close", panel->transform(), "ui/close_button", {120, 120}, {450, 350}, [ref] {
        if (ref) ref->Close();
    });
    Label("Title", panel->transform(), "Free stars", 72, {800, 100}, {0, 270});
    engine::Image* gift = Picture("Gift", panel->transform(), "hud/shop_button", {260, 260}, {0, 70});
    (void)gift;
    // The countdown and the claim button take up nearly the same spot, since only one of them is
    // shown at a time.
    shop->freeRewardTimerText = Label("Countdown", panel->transform(), "", 96, {700, 140}, {0, -180});
    // An extra object around the button, which EnableFreeReward finds as its parent and scales.
    engine::GameObject* pulse = engine::GameObject::Create("Pulse", panel->transform());
    Rect(pulse, {320, 200}, {0, -200});
    engine::Button* claim = MakeButton("Claim", pulse->transform(), "ui/claim_button", {320, 180}, {}, [ref] {
        if (ref) ref->OnClickFreeReward();
    });
    // The amount is read once here, so a later change of freeRewardAmount alters the payment but
    // not this label.
    Label("Amount", claim->transform(), std::to_string(shop->freeRewardAmount), 72, {160, 120}, {-50, 0});
    shop->freeRewardStar = Picture("Star", claim->transform(), "Sprites/Currencies/star", {110, 110}, {80, 0})->gameObject();
    shop->freeRewardButton = claim->gameObject();
    root->SetActive(true);
    return shop;
}
