/*
 * Runs the jumper's on-screen layer: it builds the HUD in code and then animates it frame by
 * frame. BuildJumperHud creates the pieces and hands them to JumperUI, and Init ties that to a
 * GameManager whose stock, sounds and pause state it uses. Rewards travel as flights: a picture is
 * queued, Update carries it to its button or ring, and its callback then does the counting. The
 * booster wheel and advertisement windows share one pattern, an open flag plus a closing countdown
 * that is negative while idle, and Update resumes the game when that countdown runs out.
 */
#include "minigames/jumper/JumperUI.h"

#include <algorithm>
#include <cmath>

#include "ads/AdLocation.h"
#include "ads/AdServices.h"
#include "ads/AdsOverTimeTracker.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/window/CanvasReferences.h"
#include "kit/analytics/AnalyticsWrapper.h"
#include "minigames/jumper/JumperGameManager.h"
#include "platform/Log.h"
#include "screens/UIButtonScaler.h"

namespace JumperV3 {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using engine::Vec3;

namespace {

// Seconds of a flight's three phases. The picture arrives, and its callback runs, at 0.1 + 0.7 =
// 0.8 s; it is destroyed at 0.9 s.
constexpr float SCALE_IN = 0.1f, MOVE = 0.7f, SCALE_OUT = 0.1f;

// The sprite gets no texture here, so its rectangle has to come from the caller's size.
std::shared_ptr<engine::Sprite> UiSprite(const std::string& name, Vec2 size) {
    return engine::Sprite::Create(name, nullptr, {0, 0, size.x, size.y});
}

// Places an object at a single anchor point, with its pivot in its centre. An empty sprite name
// gives a bare rectangle without an Image, which text and the fly-in layer use. The art size is
// needed just where the picture's own canvas differs from the size on screen; left at zero, the
// two are taken as equal.
RectTransform* Piece(const std::string& name, engine::Transform* parent, const std::string& sprite, Vec2 size,
                     Vec2 anchor, Vec2 position, Vec2 art = {0, 0}) {
    GameObject* object = GameObject::Create(name, parent);
    RectTransform* rect = RectTransform::Ensure(object);
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    if (!sprite.empty()) {
        auto* image = object->AddComponent<engine::Image>();
        image->SetSprite(UiSprite(sprite, art.x > 0 ? art : size));
        // Plain pictures let touches through; buttons and windows switch this back on for
        // themselves.
        image->SetRaycastTarget(false);
    }
    return rect;
}

// Needs a non-empty sprite name: Piece adds the Image only then, and the Image is used here
// without a check. The scaler is handed back through the last parameter for callers that want to
// control its idle animation.
GameObject* MakeButton(const std::string& name, engine::Transform* parent, const std::string& sprite, Vec2 size,
                       Vec2 anchor, Vec2 position, std::function<void()> onClick, UIButtonScaler** scaler = nullptr) {
    RectTransform* rect = Piece(name, parent, sprite, size, anchor, position);
    GameObject* object = rect->gameObject();
    object->GetComponent<engine::Image>()->SetRaycastTarget(true);
    object->AddComponent<engine::Button>()->onClick.AddListener(std::move(onClick));
    UIButtonScaler* added = object->AddComponent<UIButtonScaler>();
    if (scaler) *scaler = added;
    return object;
}

engine::Text* MakeText(const std::string& name, engine::Transform* parent, Vec2 size, Vec2 anchor, Vec2 position,
                       float fontSize) {
    // The empty sprite name keeps Piece from adding an Image, so the object carries the text
    // alone.
    RectTransform* rect = Piece(name, parent, "", size, anchor, position);
    auto* text = rect->gameObject()->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    // Warm brown figures with a white rim read on the cream panel and on the buttons alike.
    text->SetColor({0.55f, 0.32f, 0.18f, 1});
    text->SetOutline(engine::Color::white(), 5);
    text->SetRaycastTarget(false);
    return text;
}

// A window: a dimmed backdrop over the whole screen that keeps every finger from the playfield.
RectTransform* Window(const std::string& name, engine::Transform* parent) {
    RectTransform* window = Piece(name, parent, "jumper/ui_backdrop", {0, 0}, {0, 0}, {0, 0}, {64, 64});
    // Anchors in opposite corners with a zero size delta stretch the window over its parent,
    // whatever the screen's size. The point anchor and zero size given to Piece are placeholders
    // until then.
    window->SetAnchors({0, 0}, {1, 1});
    window->SetSizeDelta({0, 0});
    window->gameObject()->GetComponent<engine::Image>()->SetRaycastTarget(true);
    return window;
}

// The wheel's quarters, clockwise from the top right: jetpack, magnet, jetpack, magnet.
std::vector<WheelPart> WheelParts() {
    // The last two numbers bound each band as fractions of a full turn. The bands meet without
    // gaps and cover 0 to 1, and OpenBoosterReward uses their middles to find where a prize's icon
    // sits.
    return {{"jumper/jetpack", Booster::JetPack, 0.0f, 0.25f},
            {"jumper/magnet", Booster::Magnet, 0.25f, 0.5f},
            {"jumper/jetpack", Booster::JetPack, 0.5f, 0.75f},
            {"jumper/magnet", Booster::Magnet, 0.75f, 1.0f}};
}

}  // namespace

// The first HUD to wake becomes the shared instance; a later one leaves it alone. The token is
// kept so that OnDestroy can take the listener off again, since the callback holds this object's
// pointer.
void JumperUI::Awake() {
    if (!Instance) Instance = this;
    wheel.wheelParts = WheelParts();
    movedToken_ = PlayerController::OnMoved.Add(this, [this] { StopArrowPulse(); });
}

void JumperUI::OnDestroy() {
    PlayerController::OnMoved.Remove(movedToken_);
    // A second HUD that goes away must not clear the instance that belongs to the first.
    if (Instance.get() == this) Instance.reset();
}

// Has to run before the booster buttons are of use, because their handlers return early while no
// game is set. It reads the stock and the ring's stored value back from the game, so the HUD shows
// what the player already had.
void JumperUI::Init(GameManager& game) {
    game_ = &game;
    UpdateBoosterButton(Booster::JetPack);
    UpdateBoosterButton(Booster::Magnet);
    // Goes straight to the setter and not through AddBoosterProgress, so restoring a stored value
    // never opens the wheel.
    SetBoosterProgress(game.GetBoosterTokenAmount());
    if (boosterProgressWheel && game.world())
        boosterProgressWheel->SetActive(game.world()->levelGenerator.IsBoosterProgressWheelAvailable());
    SetProgressRange(0, game.currentLevelHeight());
}

// Shows a booster's stock on its button. With nothing in stock the whole button is hidden, count
// included; VisualItemMoveFromScreen brings it back when a new one is on its way.
void JumperUI::UpdateBoosterButton(Booster booster) {
    if (!game_) return;
    const int n = game_->GetBoosterAmount(booster);
    GameObject* button = booster == Booster::Magnet ? magnetButton.get() : jetpackButton.get();
    engine::Text* count = booster == Booster::Magnet ? magnetAmountText.get() : jetpackAmountText.get();
    if (!button || !count) return;
    auto* image = button->GetComponent<engine::Image>();
    if (n <= 0) {
        if (image) image->SetColor({1, 1, 1, 0.3f});
        count->SetText("");
        count->SetEnabled(false);
        button->SetActive(false);
    } else {
        button->SetActive(true);
        if (image) image->SetColor(engine::Color::white());
        count->SetEnabled(true);
        count->SetText(std::to_string(n));
    }
}

// The lower bound is ignored: the bar starts at zero. Keeping the maximum at 1 or more protects
// the division in SetProgress from a level of height zero.
void JumperUI::SetProgressRange(int, int maxLevel) { progressMax_ = std::max(1, maxLevel); }

void JumperUI::SetProgress(float level) {
    progress_ = level;
    // Clamping keeps the marker on the bar when the player is below the start or above the finish.
    // With a maximum of 40, level 10 gives t = 0.25 and the marker sits at -420 + 210 = -210 from
    // the bar's centre.
    const float t = std::clamp(level / static_cast<float>(progressMax_), 0.0f, 1.0f);
    if (progressFill) progressFill->SetFillAmount(t);
    if (progressMarker) progressMarker->SetAnchoredPosition({0, -420 + 840 * t});
}

// Sets the ring and writes the clamped value back to the game, so the two stay equal. Quarter i
// lights once the value reaches 0.25 * (i + 1): at 0.5 the first two are lit. The small tolerance
// lets a sum that rounding left just short still count.
void JumperUI::SetBoosterProgress(float value) {
    ringFill_ = std::clamp(value, 0.0f, 1.0f);
    if (game_) game_->SetBoosterTokenAmount(ringFill_);
    for (std::size_t i = 0; i < ringQuarters.size(); ++i)
        if (ringQuarters[i]) ringQuarters[i]->SetEnabled(ringFill_ >= 0.25f * static_cast<float>(i + 1) - 1e-3f);
}

void JumperUI::AddBoosterProgress(float value) {
    SetBoosterProgress(ringFill_ + value);
    // Passes the stored, clamped value, not the raw sum, so a surplus above a full ring is
    // dropped.
    OnBoosterProgress(ringFill_);
}

void JumperUI::OnBoosterProgress(float currentProgress) {
    // The same tolerance as for the quarters, so the wheel opens whenever the last quarter is lit.
    if (currentProgress < 1 - 1e-3f) return;
    OpenBoosterReward();
    // Emptying the ring right away also resets the game's token amount, so the same tokens cannot
    // open the wheel a second time.
    SetBoosterProgress(0);
}

// Pauses the game and spins the wheel. The callback receives the part the arrow stopped on, or
// null. A prize is added to the stock when its picture lands, and only then does the closing
// countdown start; Update hides the window and resumes the game at its end.
void JumperUI::OpenBoosterReward() {
    if (boosterOpen_ || !game_) return;
    boosterOpen_ = true;
    game_->PauseGame(true);
    game_->PlaySound("popUpShow");
    if (boosterRewardWindow) boosterRewardWindow->SetActive(true);
    wheel.StartSpin(random_, [this](const WheelPart* part) {
        if (!part) {
            // Outside every band: the window closes without a prize.
            CloseBoosterReward();
            return;
        }
        if (game_) game_->PlaySound("itemPicked");
        const Booster booster = part->booster;
        // The middle of the band gives the icon's direction. Bands run clockwise from the top
        // while angles run counter-clockwise from the right: the first band's middle, 0.125,
        // becomes 90 + 360 * 0.875 = 405 degrees, which is 45 degrees, the top right.
        const float mid = (part->minValue + part->maxValue) / 2;
        // The prize leaves from its segment's icon.
        const float angle = (90 + 360 * (1 - mid)) * 3.14159265f / 180;
        Vec3 centre{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f, 0};
        // The distance of the icons from the centre, scaled with the screen's height so it holds
        // at other resolutions.
        const float radius = 0.16f * static_cast<float>(engine::Screen::height());
        VisualItemMoveFromScreen(booster == Booster::Magnet ? HudTarget::MagnetButton : HudTarget::JetPackButton,
                                 part->sprite, centre + Vec3{radius * std::cos(angle), radius * std::sin(angle), 0},
                                 [this, booster] {
                                     if (game_) game_->ChangeBoosterAmount(booster, 1);
                                     CloseBoosterReward();
                                 });
    });
}

void JumperUI::CloseBoosterReward() {
    if (game_) game_->PlaySound("popUpHide");
    // Update counts this down and does the actual closing. Any value of zero or more means the
    // window is closing.
    boosterCloseIn_ = 0.3f;
}

void JumperUI::OpenWatchAd() {
    // Without a window the offer is refused before the pause, because nothing would then be left
    // to end that pause.
    if (watchAdOpen_ || !game_ || !watchAdWindow) return;
    watchAdOpen_ = true;
    // Negative means not closing, so Update takes the branch that grows the window.
    watchAdCloseIn_ = -1;
    game_->PauseGame(true);
    game_->PlaySound("popUpShow");
    watchAdWindow->SetActive(true);
    // Update grows the scale by 4 per second, so from 0.2 the window is at full size after 0.2 s.
    watchAdWindow->transform()->SetLocalScale({0.2f, 0.2f, 1});
}

void JumperUI::CloseWatchAd() {
    // Refused while the window is already closing, while an ad runs and while its prize is in
    // flight. In the last case the prize's own arrival starts the closing.
    if (!watchAdOpen_ || watchAdCloseIn_ >= 0 || adRunning_ || watchAdPrize_) return;
    if (game_) game_->PlaySound("popUpHide");
    watchAdCloseIn_ = 0.3f;
}

void JumperUI::OnClickWatchAd() {
    // The same guards as for closing keep a second tap from starting another ad or earning a
    // second prize.
    if (!watchAdOpen_ || watchAdCloseIn_ >= 0 || adRunning_ || watchAdPrize_ || !game_) return;
    game_->PlaySound("uiClick");
    // Both flags are raised before the ad is requested and taken back below if none starts.
    adRunning_ = true;
    game_->showingAd = true;
    // The ad may end after this HUD is gone, so the callback goes through a reference that it
    // checks first, not through a raw pointer.
    engine::Ref<JumperUI> self(this);
    const bool started = Plumora::AdServices::ShowAd(Plumora::AdLocation::KEYWORD_REWARD_COINS, [self](bool completed) {
        if (JumperUI* ui = self.get()) ui->OnBoosterAdFinished(completed);
    });
    if (!started) {
        // Nothing to show (offline, no ads in this build): the child goes on without a booster.
        adRunning_ = false;
        game_->showingAd = false;
        platform::Log::Info("Jumper: no booster ad");
        CloseWatchAd();
        return;
    }
    AnalyticsWrapper::Firebase_TrackAdLocationEvent("booster_jumper");
    // The playfield takes no touches during the ad; OnBoosterAdFinished switches them on again.
    if (TouchControls* hub = TouchControls::Instance.get()) hub->EnableTouches(false);
}

// Undoes what starting the ad changed before it looks at the result, so touches and flags come
// back whether or not the ad was watched to its end.
void JumperUI::OnBoosterAdFinished(bool completed) {
    adRunning_ = false;
    if (game_) game_->showingAd = false;
    if (TouchControls* hub = TouchControls::Instance.get()) hub->EnableTouches(true);
    if (!completed || !game_) {
        platform::Log::Info("Jumper: booster ad not completed");
        CloseWatchAd();
        return;
    }
    // Reached only for a completed ad, so one cut short is not counted as watched.
    Plumora::AdsOverTimeTracker::TrackRewardAdWatched();
    const Booster booster = random_.Range(0, 2) == 0 ? Booster::JetPack : Booster::Magnet;
    platform::Log::Info(std::string("Jumper: booster ad watched, ") + (booster == Booster::Magnet ? "magnet" : "jetpack"));
    game_->PlaySound("itemPicked");
    const Vec3 centre{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f, 0};
    // The booster leaves the offer's picture; the window closes once it has reached its button.
    watchAdPrize_ = true;
    VisualItemMoveFromScreen(booster == Booster::Magnet ? HudTarget::MagnetButton : HudTarget::JetPackButton,
                             booster == Booster::Magnet ? "jumper/magnet" : "jumper/jetpack", centre,
                             [this, booster] {
                                 if (game_) game_->ChangeBoosterAmount(booster, 1);
                                 watchAdPrize_ = false;
                                 // Sets the countdown directly, so the window shrinks without the
                                 // sound that CloseWatchAd plays.
                                 watchAdCloseIn_ = 0.3f;
                             });
}

// The numbers are those the HUD's buttons pass: 0 for the jetpack, 1 for the magnet. Other values
// do nothing.
void JumperUI::OnPressBooster(int booster) {
    if (!game_ || !game_->world()) return;
    if (booster == 1) game_->world()->magnet.Use();
    else if (booster == 0) game_->world()->jetPack.Use();
}

void JumperUI::OnClickHome() {
    if (game_) game_->ExitMiniGame();
}

void JumperUI::OnClickNext() {
    if (game_) game_->NextLevel();
}

void JumperUI::OpenWinWindow() {
    // A repeated call must not play the sounds again or throw the window back to its small
    // starting size.
    if (winOpen_ || !winWindow) return;
    winOpen_ = true;
    if (collectedBoltsText && game_) collectedBoltsText->SetText("x" + std::to_string(game_->GetCollectedCurrency("star")));
    winWindow->SetActive(true);
    // Starts small; Update lets it grow to full size in 0.2 s and runs the confetti with it.
    winWindow->transform()->SetLocalScale({0.2f, 0.2f, 1});
    if (game_) {
        game_->PlaySound("win");
        game_->PlaySound("reactionWin");
    }
}

// Called on the player's first move and on later ones, through the listener added in Awake. The
// pulse is a hint that is no longer needed then, and repeating the call does no harm.
void JumperUI::StopArrowPulse() {
    for (auto& scaler : arrowButtons) {
        if (!scaler) continue;
        scaler->idleAnimationEnabled = false;
        scaler->CancelActiveTween(true);
    }
}

// Targets other than the two buttons resolve to the booster ring. If the piece is missing the
// result is the screen's origin, so a flight still ends and its callback still runs.
Vec3 JumperUI::TargetScreenPos(HudTarget target) const {
    GameObject* object = nullptr;
    if (target == HudTarget::MagnetButton) object = magnetButton.get();
    else if (target == HudTarget::JetPackButton) object = jetpackButton.get();
    else object = boosterProgressWheel.get();
    if (!object) return {0, 0, 0};
    return object->transform()->position();
}

// Converts the playfield point once, at take-off. A camera that moves afterwards does not drag the
// flying picture along. Depth is dropped because the HUD is flat.
void JumperUI::VisualItemMove(HudTarget target, const std::string& sprite, Vec3 from, std::function<void()> onComplete) {
    engine::Camera* camera = engine::Camera::main();
    const Vec3 screen = camera ? camera->WorldToScreenPoint(from) : Vec3{0, 0, 0};
    VisualItemMoveFromScreen(target, sprite, {screen.x, screen.y, 0}, std::move(onComplete));
}

void JumperUI::VisualItemMoveFromScreen(HudTarget target, const std::string& sprite, Vec3 screenFrom,
                                        std::function<void()> onComplete) {
    if (!safeArea) {
        // Without a layer to fly on there is no picture, but the reward still has to be counted.
        if (onComplete) onComplete();
        return;
    }
    // A hidden button shows as the picture reaches it.
    if (target == HudTarget::MagnetButton && magnetButton) magnetButton->SetActive(true);
    if (target == HudTarget::JetPackButton && jetpackButton) jetpackButton->SetActive(true);
    RectTransform* rect = Piece("FlyIn", safeArea->transform(), sprite, {150, 150}, {0, 0}, {0, 0}, {128, 128});
    // Piece places by anchor, whereas the start is a screen point, so the position is set
    // separately. The zero scale hides the picture until Update scales it in.
    rect->transform()->SetPosition(screenFrom);
    rect->transform()->SetLocalScale({0, 0, 1});
    flights_.push_back({rect->gameObject(), target, screenFrom, 0, std::move(onComplete), false});
}

// Advances the flights first and the windows after them, so a countdown started by a landing prize
// begins in the same frame. The order of the window blocks matters less, as each looks at its own
// flag.
void JumperUI::Update() {
    const float dt = engine::Time::deltaTime();
    // A prize of the wheel or of an ad flies while its window holds the game paused.
    const bool paused = game_ && !game_->isGameRunning() && !boosterOpen_ && !watchAdOpen_ && !game_->IsGameCompleted();
    // Fly-ins: scale in, fly (following the target), count, scale out.
    for (std::size_t i = 0; i < flights_.size();) {
        Flight& f = flights_[i];
        // A paused flight keeps its place and resumes from it, because its position is worked out
        // from the elapsed time.
        if (!paused) f.elapsed += dt;
        GameObject* picture = f.picture.get();
        if (!picture) {
            // If the picture was destroyed early, the callback still runs once, so the pick-up is
            // not lost and a window waiting for it can close.
            if (!f.arrived && f.onComplete) f.onComplete();
            flights_.erase(flights_.begin() + static_cast<long>(i));
            // The erase has moved the next flight into this slot, so the index stays where it is.
            continue;
        }
        engine::Transform* t = picture->transform();
        // Looked up anew each frame, so the path bends towards a target that moves.
        const Vec3 to = TargetScreenPos(f.target);
        if (f.elapsed < SCALE_IN) {
            const float s = f.elapsed / SCALE_IN;
            t->SetLocalScale({s, s, 1});
        } else if (f.elapsed < SCALE_IN + MOVE) {
            t->SetLocalScale({1, 1, 1});
            // Eased share of the way: at 0.45 s elapsed, half of the 0.7 s has passed and the
            // picture is halfway between start and target.
            const float u = ApplyEase(Ease::InOutSine, (f.elapsed - SCALE_IN) / MOVE);
            t->SetPosition(f.from + (to - f.from) * u);
        } else {
            t->SetPosition(to);
            if (!f.arrived) {
                // Marked before the callback runs, and the callback is moved out, so it is called
                // once even though this branch runs for several frames of scaling out.
                f.arrived = true;
                auto done = std::move(f.onComplete);
                if (done) done();
            }
            // A long frame can jump past the end of the flight; the lower limit keeps the scale
            // from turning negative and mirroring the picture.
            const float s = std::max(0.0f, 1 - (f.elapsed - SCALE_IN - MOVE) / SCALE_OUT);
            t->SetLocalScale({s, s, 1});
            if (f.elapsed >= SCALE_IN + MOVE + SCALE_OUT) {
                engine::Destroy(picture);
                flights_.erase(flights_.begin() + static_cast<long>(i));
                continue;
            }
        }
        ++i;
    }
    // The wheel turns while its window is open; the window closes shortly after its prize lands.
    if (boosterOpen_) {
        wheel.Tick(dt);
        if (wheelArrow) wheelArrow->SetLocalEulerAngles({0, 0, wheel.arrowRotation});
        if (boosterCloseIn_ >= 0) {
            // Counts on real frame time, as the game itself is paused at this point and is
            // released only when the countdown passes zero.
            boosterCloseIn_ -= dt;
            if (boosterCloseIn_ < 0) {
                boosterOpen_ = false;
                if (boosterRewardWindow) boosterRewardWindow->SetActive(false);
                if (game_) game_->PauseGame(false);
            }
        }
    }
    if (watchAdOpen_ && watchAdWindow) {
        engine::Transform* t = watchAdWindow->transform();
        if (watchAdCloseIn_ >= 0) {
            watchAdCloseIn_ -= dt;
            // The remaining time doubles as the scale: with 0.15 s left the window is at half
            // size.
            const float s = std::clamp(watchAdCloseIn_ / 0.3f, 0.0f, 1.0f);
            t->SetLocalScale({s, s, 1});
            if (watchAdCloseIn_ < 0) {
                watchAdOpen_ = false;
                watchAdWindow->SetActive(false);
                if (game_) game_->PauseGame(false);
            }
        } else {
            const float s = std::min(1.0f, t->localScale().x + dt * 4);
            t->SetLocalScale({s, s, 1});
        }
    }
    // The win window springs open.
    if (winOpen_ && winWindow) {
        engine::Transform* t = winWindow->transform();
        const float s = std::min(1.0f, t->localScale().x + dt * 4);
        t->SetLocalScale({s, s, 1});
        TickWinConfetti(dt);
    }
}

void JumperUI::TickWinConfetti(float dt) {
    // Every 1.5 s a new shower with one of the window's sparkle sounds.
    nextConfetti_ -= dt;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    const bool shower = nextConfetti_ <= 0;
    if (shower) {
        // Set afresh instead of added to, so a long frame brings one shower and not several in a
        // row.
        nextConfetti_ = 1.5f;
        if (game_) game_->PlaySound("winParticle" + std::to_string(random_.Range(0, 3)));
    }
    // The old value is read before the flag is raised, so the whole first pass still counts as the
    // opening shower. Opening pieces land between 0.35 and 0.75 of the screen's height, later ones
    // between 1.05 and 1.45, above the top edge.
    const bool started = confettiStarted_;
    confettiStarted_ = true;
    for (std::size_t i = 0; i < confetti.size(); ++i) {
        RectTransform* piece = confetti[i].get();
        if (!piece) continue;
        engine::Transform* t = piece->transform();
        Vec3 at = t->position();
        // The opening shower fills the screen at once; later ones bring back the pieces that fell out.
        if (shower && (at.y < -40 || !started))
            at = {random_.Range(0.05f, 0.95f) * w, (started ? 1.05f : 0.35f) * h + random_.Range(0.0f, 0.4f) * h, 0};
        // Each piece falls at its own speed, swaying and turning.
        const float speed = 0.16f * h * (1 + 0.15f * static_cast<float>(i % 5));
        // The index picks one of five speeds, from 0.16 to 0.256 of the screen's height per
        // second, so the shower does not fall as a sheet.
        at.y -= speed * dt;
        at.x += std::sin(at.y * 0.012f + static_cast<float>(i)) * 40 * dt;
        t->SetPosition(at);
        // The turn follows from the height, so no angle needs to be stored; the index keeps
        // neighbours from turning in step.
        t->SetLocalEulerAngles({0, 0, at.y * 0.4f + 37 * static_cast<float>(i)});
    }
}

// Creates the whole HUD under the scene's main canvas and returns null if there is none. Init
// still has to be called with the game. Sibling order decides what covers what, so the order of
// the blocks below matters.
JumperUI* BuildJumperHud() {
    CanvasReferences* references = engine::FindObjectOfType<CanvasReferences>();
    if (!references) {
        platform::Log::Error("Jumper: the HUD needs the scene's main canvas; not built");
        return nullptr;
    }
    GameObject* root = GameObject::Create("JumperUI", references->transform());
    RectTransform* screen = RectTransform::Ensure(root);
    screen->SetAnchors({0, 0}, {1, 1});
    screen->SetSizeDelta({0, 0});
    auto* ui = root->AddComponent<JumperUI>();
    engine::Transform* r = root->transform();

    // The height bar on the left, with the finish flag on top.
    RectTransform* bar = Piece("ProgressBar", r, "jumper/ui_progress_back", {90, 900}, {0, 0.5f}, {110, -40});
    RectTransform* fill = Piece("ProgressFill", bar->transform(), "jumper/ui_progress_fill", {90, 900}, {0.5f, 0.5f}, {0, 0});
    auto* fillImage = fill->gameObject()->GetComponent<engine::Image>();
    // The fill amount that SetProgress writes takes effect on a filled image.
    fillImage->SetType(engine::Image::Type::Filled);
    fillImage->SetFillMethod(engine::Image::FillMethod::Vertical);
    fillImage->SetFillAmount(0);
    ui->progressFill = fillImage;
    Piece("ProgressFlag", bar->transform(), "jumper/ui_progress_flag", {130, 130}, {0.5f, 1}, {20, 40});
    // The height of -420 is the one SetProgress gives for level zero, so the marker does not jump
    // at the first update.
    ui->progressMarker = Piece("ProgressMarker", bar->transform(), "jumper/ui_progress_marker", {110, 110}, {0.5f, 0.5f}, {0, -420});

    // The handlers hold a plain pointer to the HUD; the buttons are children of its object.
    MakeButton("HomeButton", r, "jumper/ui_home", {170, 170}, {0, 1}, {120, -120}, [ui] { ui->OnClickHome(); });

    // Boosters on the right, the ring above them.
    GameObject* jet = MakeButton("JetpackButton", r, "jumper/ui_jetpack_button", {210, 210}, {1, 0}, {-150, 560},
                                 [ui] { ui->OnPressBooster(0); });
    GameObject* magnet = MakeButton("MagnetButton", r, "jumper/ui_magnet_button", {210, 210}, {1, 0}, {-150, 320},
                                    [ui] { ui->OnPressBooster(1); });
    for (auto [button, text] : {std::pair{jet, &ui->jetpackAmountText}, std::pair{magnet, &ui->magnetAmountText}}) {
        // Badge and number share the same corner and size, which centres the figure on the badge.
        // As children of the button they vanish with it when the stock is empty.
        Piece("CountBadge", button->transform(), "jumper/ui_count", {90, 90}, {1, 0}, {-15, 15});
        *text = MakeText("Count", button->transform(), {90, 90}, {1, 0}, {-15, 15}, 54);
    }
    ui->jetpackButton = jet;
    ui->magnetButton = magnet;

    RectTransform* ring = Piece("BoosterRing", r, "jumper/ui_ring_back", {230, 230}, {1, 1}, {-150, -150});
    ring->gameObject()->GetComponent<engine::Image>()->SetRaycastTarget(true);  // the HUD keeps its fingers
    for (int i = 0; i < 4; ++i) {
        RectTransform* quarter =
            Piece("Quarter" + std::to_string(i), ring->transform(), "jumper/ui_ring_q" + std::to_string(i), {230, 230},
                  {0.5f, 0.5f}, {0, 0});
        // The order of this list is the order in which SetBoosterProgress lights the quarters.
        ui->ringQuarters.push_back(quarter->gameObject()->GetComponent<engine::Image>());
    }
    Piece("Token", ring->transform(), "jumper/booster_token", {110, 110}, {0.5f, 0.5f}, {0, 0}, {128, 128});
    ui->boosterProgressWheel = ring->gameObject();

    // Big arrows in the bottom corners: a tap on either jumps to its side, like a tap on that half.
    UIButtonScaler* left = nullptr;
    UIButtonScaler* right = nullptr;
    // The arrows look the game up at each tap, so they need no game when the HUD is built. The
    // side is 0 for left and 1 for right.
    MakeButton("ArrowLeft", r, "jumper/ui_arrow_left", {230, 230}, {0, 0}, {330, 170},
               [] { if (GameManager* g = GameManager::Instance.get()) g->ClickJumpButton(0); }, &left);
    MakeButton("ArrowRight", r, "jumper/ui_arrow_right", {230, 230}, {1, 0}, {-420, 170},
               [] { if (GameManager* g = GameManager::Instance.get()) g->ClickJumpButton(1); }, &right);
    for (UIButtonScaler* scaler : {left, right}) {
        scaler->idleAnimationEnabled = true;
        ui->arrowButtons.push_back(scaler);
    }

    // Fly-ins travel over everything but the windows.
    RectTransform* safe = Piece("SafeArea", r, "", {0, 0}, {0, 0}, {0, 0});
    safe->SetAnchors({0, 0}, {1, 1});
    safe->SetSizeDelta({0, 0});
    ui->safeArea = safe;

    // The booster wheel window.
    RectTransform* reward = Window("BoosterRewardUI", r);
    Piece("Wheel", reward->transform(), "jumper/ui_wheel", {820, 820}, {0.5f, 0.5f}, {0, 0});
    RectTransform* arrow = Piece("WheelArrow", reward->transform(), "jumper/ui_wheel_arrow", {150, 300}, {0.5f, 0.5f}, {0, 0});
    // The arrow turns about a point near its lower end, 0.12 * 300 = 36 units up, and that point
    // lies on the wheel's centre.
    arrow->SetPivot({0.5f, 0.12f});
    ui->wheelArrow = arrow->transform();
    reward->gameObject()->SetActive(false);
    ui->boosterRewardWindow = reward->gameObject();
    // The prize flies above the wheel's window.
    safe->transform()->SetAsLastSibling();

    // The win window.
    RectTransform* win = Window("WinGameUI", r);
    RectTransform* panel = Piece("Panel", win->transform(), "jumper/ui_win_panel", {1100, 820}, {0.5f, 0.5f}, {0, 0});
    Piece("Reward", panel->transform(), "Sprites/Currencies/star", {230, 230}, {0.5f, 0.5f}, {-110, 90}, {128, 128});
    ui->collectedBoltsText = MakeText("CollectedText", panel->transform(), {300, 160}, {0.5f, 0.5f}, {140, 90}, 110);
    MakeButton("HomeButton", panel->transform(), "jumper/ui_home", {220, 220}, {0.5f, 0.5f}, {-180, -230},
               [ui] { ui->OnClickHome(); });
    MakeButton("NextButton", panel->transform(), "jumper/ui_next", {220, 220}, {0.5f, 0.5f}, {180, -230},
               [ui] { ui->OnClickNext(); });
    // Confetti pieces start above the screen and rain down while the window is open.
    static const char* const kConfetti[] = {"jumper/confetti_pink", "jumper/confetti_blue", "jumper/confetti_yellow",
                                            "jumper/confetti_green"};
    for (int i = 0; i < 24; ++i) {
        // The pieces wait below the bottom edge, under the limit at which TickWinConfetti picks up
        // fallen ones.
        RectTransform* piece = Piece("Confetti", win->transform(), kConfetti[i % 4], {64, 64}, {0, 0}, {0, -200}, {48, 48});
        ui->confetti.push_back(piece);
    }
    win->gameObject()->SetActive(false);
    ui->winWindow = win->gameObject();

    // The offer of a booster for an advertisement.
    RectTransform* offer = Window("WatchAdItemUI", r);
    RectTransform* offerPanel = Piece("Panel", offer->transform(), "jumper/ui_offer_panel", {900, 760}, {0.5f, 0.5f}, {0, 0});
    Piece("Jetpack", offerPanel->transform(), "jumper/jetpack", {220, 220}, {0.5f, 0.5f}, {-150, 150}, {128, 128});
    Piece("Or", offerPanel->transform(), "jumper/spark", {90, 90}, {0.5f, 0.5f}, {0, 150}, {64, 64});
    Piece("Magnet", offerPanel->transform(), "jumper/magnet", {220, 220}, {0.5f, 0.5f}, {150, 150}, {128, 128});
    MakeButton("WatchButton", offerPanel->transform(), "jumper/ui_watch_ad", {300, 254}, {0.5f, 0.5f}, {0, -150},
               [ui] { ui->OnClickWatchAd(); });
    MakeButton("CloseButton", offerPanel->transform(), "jumper/ui_close", {150, 150}, {1, 1}, {-40, -40},
               [ui] { ui->CloseWatchAd(); });
    // The windows are built complete and then hidden; the methods that open them only switch them
    // on.
    offer->gameObject()->SetActive(false);
    ui->watchAdWindow = offer->gameObject();
    // Fly-ins pass over every window.
    safe->transform()->SetAsLastSibling();
    return ui;
}

}  // namespace JumperV3
