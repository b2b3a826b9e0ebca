/*
 * Builds and runs the race's screen layer. BuildRacingHud creates the whole tree under the main
 * canvas and keeps references to its parts in a PetsRacingUI. Init then ties that to a GameManager
 * and draws the player's creature, and Refresh copies the world's state to the handles, the coin
 * count, the arrows and the pop-up; before Init it does nothing. Touches go the other way: the
 * buttons call the GameManager's instance directly. Update works only while the win window is
 * open, throwing confetti from a pool of reused pieces.
 */
#include "minigames/racing/RacingUI.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "creatures/registry/AnimalManager.h"
#include "foundation/window/CanvasReferences.h"
#include "minigames/racing/RacingGameManager.h"
#include "platform/Log.h"
#include "screens/ScriptedAnimation.h"
#include "screens/UIButtonScaler.h"
#include "screens/windows/WindowParts.h"

namespace PetsRacing {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using windowparts::MakeButton;
using windowparts::Picture;

namespace {

constexpr float BAR_WIDTH = 1000;
// Halved by an integer division for the two sides, so keep it even: 14 gives 7 a side, and 15
// would too.
constexpr int CONFETTI_PER_BURST = 14;
// Seconds. A little longer than the 1.5 s between bursts, so at ordinary frame rates a burst still
// finds the last one's pieces alive. The pool therefore grows to 28, and the third burst takes
// over the pieces of the first.
constexpr float CONFETTI_LIFE = 1.6f;
// The house's palette, for the confetti.
const engine::Color kConfettiColours[] = {
    {1.0f, 0.62f, 0.26f, 1}, {1.0f, 0.42f, 0.54f, 1}, {1.0f, 0.83f, 0.23f, 1},
    {0.42f, 0.80f, 0.47f, 1}, {0.30f, 0.59f, 1.0f, 1},  {0.61f, 0.45f, 0.81f, 1},
};

RectTransform* RectOf(engine::Component* c) { return RectTransform::Ensure(c->gameObject()); }

// The creature's picture piece by piece, with open eyes and a smile: the whole picture holds
// every face it can make at once, which reads as worried.
const std::vector<std::string>& HappyPieces(const std::string& key) {
    // The order is the drawing order, since each piece becomes a child in turn: the tail lies at
    // the back, the eyes and the mouth on top. The lists are static because a reference to them is
    // returned.
    static const std::vector<std::string> fourLegged = {"tail", "legBackLeft", "legBackRight", "body", "belly",
                                                        "legFrontLeft", "legFrontRight", "earLeft", "head", "earRight",
                                                        "feature", "cheeks", "eyesOpen", "mouthSmile"};
    static const std::vector<std::string> bird = {"tail", "footLeft", "footRight", "wingLeft", "body", "belly", "wingRight",
                                                  "earLeft", "head", "earRight", "feature", "cheeks", "eyesOpen", "mouthSmile"};
    return AnimalManager::GetAnimalType(key) == AnimalData::AnimalType::Bird ? bird : fourLegged;
}

// Fills a creature picture's frame (`object`, made by CreatureFrame) for `key`.
void SetCreatureArt(GameObject* object, const std::string& key) {
    if (!object) return;
    const std::vector<std::string>& pieces = HappyPieces(key);
    RectTransform* frame = RectTransform::Ensure(object);
    // Children are only added while there are too few, so a later call for another creature reuses
    // them. Child i shows pieces[i], which means nothing else may be parented to the frame.
    while (object->transform()->childCount() < pieces.size())
        windowparts::Rect(GameObject::Create("Piece", object->transform()), frame->sizeDelta())->gameObject()->AddComponent<engine::Image>();
    for (std::size_t i = 0; i < object->transform()->childCount(); ++i) {
        GameObject* piece = object->transform()->GetChild(i)->gameObject();
        // Hides children left over from a creature with more pieces.
        piece->SetActive(i < pieces.size());
        if (i >= pieces.size()) continue;
        if (auto* image = piece->GetComponent<engine::Image>()) {
            image->SetRaycastTarget(false);
            // Every piece uses the same 420 x 420 rectangle and the frame's full size, so the
            // pieces line up on top of each other without offsets of their own.
            image->SetSprite(engine::Sprite::Create("creatures/" + key + "/adult#" + pieces[i], nullptr, {0, 0, 420, 420}));
        }
    }
}

// An empty frame for a creature's picture.
GameObject* CreatureFrame(engine::Transform* parent, Vec2 size, Vec2 position) {
    GameObject* frame = GameObject::Create("Creature", parent);
    windowparts::Rect(frame, size, position);
    return frame;
}

// A runner's handle: a ring with the creature's picture inside.
RectTransform* Handle(const std::string& name, engine::Transform* parent, bool player) {
    engine::Image* ring = Picture(name, parent, player ? "racing/ui_handle_player" : "racing/ui_handle", {120, 120}, {0, 0});
    // Has to stay the ring's first child: Init and Refresh reach the frame with GetChild(0). At
    // 150 against the ring's 120 the picture reaches over the edge.
    CreatureFrame(ring->transform(), {150, 150}, {0, 10});
    return RectOf(ring);
}

// Makes a window's root, hidden until it is opened. Anchors in opposite corners with no extra size
// make it follow its parent's size. The backdrop is created first, so what the caller adds lies
// above it.
GameObject* Window(const std::string& name, engine::Transform* parent) {
    GameObject* root = GameObject::Create(name, parent);
    RectTransform* rect = RectTransform::Ensure(root);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    windowparts::Backdrop(root->transform());
    root->SetActive(false);
    return root;
}

// An outlined amount that reads "x0" until Refresh or OpenWinWindow sets the real one.
engine::Text* Count(const std::string& name, engine::Transform* parent, Vec2 size, Vec2 position, float fontSize) {
    engine::Text* text = windowparts::Label(name, parent, "x0", fontSize, size, position);
    text->SetColor({0.55f, 0.32f, 0.18f, 1});
    text->SetOutline(engine::Color::white(), 5);
    return text;
}

}  // namespace

void PetsRacingUI::Awake() {
    // The first one stays registered; a second does not replace it.
    if (!Instance) Instance = this;
}

void PetsRacingUI::Update() {
    if (!winOpen_) return;
    const float dt = engine::Time::deltaTime();
    if (particleSoundIn_ >= 0) {
        particleSoundIn_ -= dt;
        if (particleSoundIn_ < 0) {
            ParticleSound();
            // Starts again from the full interval and drops the overshoot, so bursts are never
            // closer than 1.5 s and one long frame gives a single burst instead of several.
            particleSoundIn_ = kParticleSoundInterval;
        }
    }
    for (Confetti& c : confetti_) {
        RectTransform* piece = c.piece.get();
        if (!piece || c.life <= 0) continue;
        c.life -= dt;
        if (c.life <= 0) {
            // Hidden and not destroyed: a life of zero or less marks the slot as free, and
            // ParticleSound shows the piece again.
            piece->gameObject()->SetActive(false);
            continue;
        }
        // A piece thrown up at 700 stops rising after 0.5 s, about 175 units above its start.
        c.velocity.y -= 1400 * dt;  // canvas units a second, falling
        piece->SetAnchoredPosition(piece->anchoredPosition() + c.velocity * dt);
        c.angle += c.spin * dt;
        piece->transform()->SetLocalEulerAngles({0, 0, c.angle});
        if (auto* image = piece->GetComponent<engine::Image>()) {
            engine::Color colour = image->color();
            // Opaque until the last half second, then fading evenly: with 0.25 s left the alpha is
            // 0.5.
            colour.a = std::min(1.0f, c.life / 0.5f);
            image->SetColor(colour);
        }
    }
}

// The two halves do not depend on each other: without a game or sound keys the confetti still
// flies, and without a layer the sound still plays.
void PetsRacingUI::ParticleSound() {
    if (game_ && !startParticleSounds.empty())
        game_->PlaySound(startParticleSounds[static_cast<std::size_t>(random_.Range(0, static_cast<int>(startParticleSounds.size())))]);
    engine::Transform* layer = confettiLayer ? confettiLayer->transform() : nullptr;
    if (!layer) return;
    // From both upper corners of the panel, up and inwards.
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? -470.0f : 470.0f;
        for (int i = 0; i < CONFETTI_PER_BURST / 2; ++i) {
            Confetti* free = nullptr;
            for (Confetti& c : confetti_)
                if (c.life <= 0) {
                    free = &c;
                    break;
                }
            if (!free) {
                // Pool sizes 0, 3, 6 and so on give a star, so every third new piece is one. The
                // shape stays with the slot for good; colour, speed and spin are drawn anew on
                // each reuse.
                const bool isStar = confetti_.size() % 3 == 0;
                engine::Image* image = Picture("Confetti", layer, isStar ? "racing/confetti_star" : "racing/confetti",
                                               isStar ? Vec2{48, 48} : Vec2{40, 24});
                confetti_.push_back({RectOf(image), {}, 0, 0, 0});
                // Taken after the push, which may move the vector's elements and leave older
                // pointers dangling.
                free = &confetti_.back();
            }
            RectTransform* piece = free->piece.get();
            if (!piece) continue;
            piece->gameObject()->SetActive(true);
            piece->SetAnchoredPosition({x, 300});
            const float inwards = side == 0 ? 1.0f : -1.0f;
            // Pieces from the left fly right and the other way round. Over a life of 1.6 s they
            // drift between 192 and 832 units sideways, so the fastest cross the middle.
            free->velocity = {inwards * random_.Range(120.0f, 520.0f), random_.Range(650.0f, 1050.0f)};
            free->spin = random_.Range(-360.0f, 360.0f);
            free->life = CONFETTI_LIFE;
            // The palette's colours have full alpha, so this also undoes the fade of a reused
            // piece.
            if (auto* image = piece->GetComponent<engine::Image>())
                image->SetColor(kConfettiColours[random_.Range(0, static_cast<int>(std::size(kConfettiColours)))]);
        }
    }
}

void PetsRacingUI::ShowHint() {
    // Needs both pictures, so the hand never appears without its arrows.
    if (!hintHand || !hintArrow) return;
    platform::Log::Info("Calling Hint");
    hintHand->SetActive(true);
    hintArrow->SetActive(true);
    if (ScriptedAnimation* slide = hintAnimation.get()) {
        // HideHint stops the slide wherever it is and puts neither the flag nor the hand back, so
        // both are reset here before the slide starts again.
        slide->beenHere = false;
        if (auto* rect = hintHand->GetComponent<RectTransform>()) rect->SetAnchoredPosition(slide->startPos);
        slide->SetAnimation(ScriptedAnimation::AnimationType::slide_up, ScriptedAnimation::AnimationType::none);
    }
}

// Takes each part on its own and may be called when no hint is up, as OpenWinWindow does.
void PetsRacingUI::HideHint() {
    if (hintHand) hintHand->SetActive(false);
    if (hintArrow) hintArrow->SetActive(false);
    if (ScriptedAnimation* slide = hintAnimation.get())
        slide->SetAnimation(ScriptedAnimation::AnimationType::none, ScriptedAnimation::AnimationType::none);
}

bool PetsRacingUI::IsHintShown() const { return hintHand && hintHand->activeSelf(); }

void PetsRacingUI::OnDestroy() {
    // Only the registered one clears the entry, so destroying another leaves it in place.
    if (Instance.get() == this) Instance.reset();
}

void PetsRacingUI::Init(GameManager& game) {
    // Kept even when the world or its player is not there yet, because Refresh asks the game for
    // its world each time. It is a plain pointer, so the game must outlive its use here.
    game_ = &game;
    RacingWorld* world = game.world();
    if (!world || !world->player) return;
    if (playerHandle && playerHandle->transform()->childCount() > 0)
        SetCreatureArt(playerHandle->transform()->GetChild(0)->gameObject(), world->player->animalKey);
    // loseCreature is the frame itself, while a handle is the ring around one, hence no GetChild
    // here.
    if (loseCreature) SetCreatureArt(loseCreature.get(), world->player->animalKey);
    // The counter's picture is set here because the currency comes from the world, which
    // BuildRacingHud does not have.
    if (currencyImage)
        if (auto* image = currencyImage->GetComponent<engine::Image>())
            image->SetSprite(engine::Sprite::Create("Sprites/Currencies/" + world->earnCurrency, nullptr, {0, 0, 128, 128}));
    Refresh();
}

void PetsRacingUI::Refresh() {
    RacingWorld* world = game_ ? game_->world() : nullptr;
    if (!world || !world->player) return;
    // Maps progress 0 to 1 onto the bar, measured from its middle: 0 gives -470, 0.25 gives -235
    // and 1 gives 470. The factor 0.94 keeps the handles 30 units short of either end.
    auto place = [](RectTransform* handle, float p) {
        if (handle) handle->SetAnchoredPosition({(p - 0.5f) * BAR_WIDTH * 0.94f, 0});
    };
    place(playerHandle.get(), world->player->GetProgressionNormalized());
    for (std::size_t i = 0; i < rivalHandles.size(); ++i) {
        RectTransform* handle = rivalHandles[i].get();
        if (!handle) continue;
        // Handles without a rival are hidden; rivals beyond the number of handles get none.
        const bool shown = i < world->enemies.size();
        handle->gameObject()->SetActive(shown);
        if (!shown) continue;
        const EnemyFluffin& rival = *world->enemies[i];
        if (handleKeys_.size() <= i) handleKeys_.resize(i + 1);
        // Redraws only when another creature takes this handle. Without the remembered key every
        // piece's sprite would be created again on each call.
        if (handleKeys_[i] != rival.animalKey && handle->transform()->childCount() > 0) {
            handleKeys_[i] = rival.animalKey;
            SetCreatureArt(handle->transform()->GetChild(0)->gameObject(), rival.animalKey);
        }
        place(handle, rival.GetProgressionNormalized());
    }
    // The player's handle rides over the rivals'.
    if (playerHandle) playerHandle->transform()->SetAsLastSibling();
    if (currencyText) currencyText->SetText("x" + std::to_string(world->collectedCoins));
    // Acts only on a change, so the running tween is cancelled once when the pulsing ends and not
    // on every call.
    if (world->buttonsPulsing != pulsing_) {
        pulsing_ = world->buttonsPulsing;
        for (auto& scaler : arrowButtons) {
            if (!scaler) continue;
            scaler->idleAnimationEnabled = pulsing_;
            if (!pulsing_) scaler->CancelActiveTween(true);
        }
    }
    // The ribbon gives way to the win window, even while the podium still asks for it.
    if (winPopUp) winPopUp->SetActive(world->podium.winPopUpShown && !winOpen_);
}

void PetsRacingUI::EnableHUD(bool enable) {
    if (hud) hud->SetActive(enable);
}

void PetsRacingUI::OpenLoseWindow() {
    if (!loseWindow) return;
    if (loseOpen_) {
        CloseLoseWindow();
        return;
    }
    loseOpen_ = true;
    loseWindow->SetActive(true);
}

void PetsRacingUI::CloseLoseWindow() {
    // Does nothing when the window is not open, so it can be called at any time.
    if (!loseWindow || !loseOpen_) return;
    loseOpen_ = false;
    loseWindow->SetActive(false);
}

void PetsRacingUI::OpenWinWindow(int earned) {
    // A second call is ignored and keeps the first amount, where OpenLoseWindow would toggle.
    // Nothing in this class sets winOpen_ back, so the window opens once per instance.
    if (!winWindow || winOpen_) return;
    winOpen_ = true;
    if (collectedBoltsText) collectedBoltsText->SetText("x" + std::to_string(earned));
    winWindow->SetActive(true);
    // Hidden at once, without waiting for the next Refresh.
    if (winPopUp) winPopUp->SetActive(false);
    HideHint();
    // The first burst comes 1.5 s after the window opens, not together with it.
    particleSoundIn_ = kParticleSoundInterval;
}

// Creates everything in one pass, and later siblings lie over earlier ones: the HUD, the ribbon,
// the lose window, then the win window on top. Returns null without a main canvas, which the
// caller has to check. Creature frames stay empty until Init or Refresh fills them.
PetsRacingUI* BuildRacingHud() {
    CanvasReferences* references = engine::FindObjectOfType<CanvasReferences>();
    if (!references) {
        platform::Log::Error("Racing: the HUD needs the scene's main canvas; not built");
        return nullptr;
    }
    GameObject* root = GameObject::Create("PetsRacingUI", references->transform());
    RectTransform* screen = RectTransform::Ensure(root);
    screen->SetAnchors({0, 0}, {1, 1});
    screen->SetSizeDelta({0, 0});
    auto* ui = root->AddComponent<PetsRacingUI>();

    GameObject* hud = GameObject::Create("HUD", root->transform());
    RectTransform* hudRect = RectTransform::Ensure(hud);
    hudRect->SetAnchors({0, 0}, {1, 1});
    hudRect->SetSizeDelta({0, 0});
    ui->hud = hud;
    engine::Transform* h = hud->transform();

    // The course along the top: the finish flag on the right, a handle per runner.
    engine::Image* bar = Picture("ProgressBar", h, "racing/ui_progress_back", {BAR_WIDTH, 70}, {0, -110}, false, {0.5f, 1});
    // Stands at 520 from the bar's middle, 50 past the furthest point a handle reaches.
    Picture("Flag", bar->transform(), "racing/ui_progress_flag", {110, 130}, {BAR_WIDTH / 2 + 20, 40});
    ui->progressBar = RectOf(bar);
    // Two handles are all the bar has for rivals; Refresh goes by the size of this list, so a
    // third needs only a higher limit here.
    for (int i = 0; i < 2; ++i) ui->rivalHandles.push_back(Handle("HandleEnemy" + std::to_string(i), bar->transform(), false));
    ui->playerHandle = Handle("HandlePlayer", bar->transform(), true);

    // The first race's hint: a hand that swipes up, then down, beside the player's raft.
    GameObject* guide = GameObject::Create("Hint", h);
    RectTransform* guideRect = RectTransform::Ensure(guide);
    guideRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    guideRect->SetSizeDelta({0, 0});
    auto marker = [&](const char* name, Vec2 at) {
        // Bare positions for the slide to refer to, with no picture. The three share x = -130 and
        // lie 320 apart, the middle one where the hand starts.
        GameObject* spot = GameObject::Create(name, guide->transform());
        windowparts::Rect(spot, {10, 10}, at);
        return spot;
    };
    auto* slide = guide->AddComponent<ScriptedAnimation>();
    slide->hintTopPos = marker("Top", {-130, 300});
    slide->hintMidPos = marker("Mid", {-130, -20});
    slide->hintBottomPos = marker("Bottom", {-130, -340});
    engine::Image* arrows = Picture("HintArrow", guide->transform(), "racing/ui_hint_arrows", {160, 420}, {-300, -20});
    // Created after the arrows so that the hand lies over them where they meet.
    engine::Image* hand = Picture("HintHand", guide->transform(), "ui/hint_hand", {160, 200}, {-130, -20});
    hand->SetSprite(engine::Sprite::Create("ui/hint_hand", nullptr, {0, 0, 160, 200}, {0.3f, 1.0f}));
    slide->hintHand = hand->gameObject();
    slide->hintArrows = arrows->gameObject();
    ui->hintHand = hand->gameObject();
    ui->hintArrow = arrows->gameObject();
    ui->hintAnimation = slide;
    // The hint stays hidden until ShowHint is called.
    hand->gameObject()->SetActive(false);
    arrows->gameObject()->SetActive(false);

    // Coins picked up, top left beside the home button.
    engine::Image* coins = Picture("CoinCounter", h, "racing/ui_coin_back", {320, 130}, {470, -110}, false, {0, 1});
    ui->currencyImage = Picture("CurrencyImage", coins->transform(), "", {110, 110}, {-90, 0})->gameObject();
    ui->currencyText = Count("CurrencyText", coins->transform(), {200, 110}, {50, 0}, 80);
    // This and the other buttons look the game up when pressed and hold no pointer to it, so a
    // press without a registered game does nothing.
    MakeButton("HomeButton", h, "jumper/ui_home", {170, 170}, {150, -120}, [] {
        if (GameManager* g = GameManager::Instance.get()) g->ExitMiniGame();
    }, {0, 1});

    // Big arrows at the bottom right: up above down.
    for (auto [name, art, y, direction] : {std::tuple{"UpArrow", "racing/ui_arrow_up", 450.0f, JumpDirection::UP},
                                           std::tuple{"DownArrow", "racing/ui_arrow_down", 180.0f, JumpDirection::DOWN}}) {
        // A plain copy for the lambda, as a structured binding cannot be captured before C++20.
        const JumpDirection d = direction;
        engine::Button* button = MakeButton(name, h, art, {230, 230}, {-190, y}, [d] {
            if (GameManager* g = GameManager::Instance.get()) g->OnPressButton(d);
        }, {1, 0});
        // Refresh switches the pulsing on and off through these.
        ui->arrowButtons.push_back(button->gameObject()->AddComponent<UIButtonScaler>());
    }

    // The first place's ribbon over the podium.
    GameObject* popUp = Picture("WinPopUp", root->transform(), "racing/win_popup", {620, 260}, {0, -330}, false, {0.5f, 1})->gameObject();
    // A child of the root and not of the HUD, as the two windows are, so EnableHUD(false) does not
    // hide it.
    popUp->SetActive(false);
    ui->winPopUp = popUp;

    // The lose window: the creature bobbing in its life vest, retry and home.
    GameObject* lose = Window("PetsRacingLoseUI", root->transform());
    engine::Image* losePanel = Picture("Panel", lose->transform(), "racing/ui_lose_panel", {1000, 760}, {0, 40});
    ui->loseCreature = CreatureFrame(losePanel->transform(), {420, 420}, {0, 215});
    // Created after the creature, so the vest lies over it.
    Picture("LifeVest", losePanel->transform(), "racing/life_vest", {300, 170}, {0, 60});
    MakeButton("RetryButton", losePanel->transform(), "racing/ui_retry", {220, 220}, {170, -230}, [] {
        if (GameManager* g = GameManager::Instance.get()) g->PartialRestart();
    });
    MakeButton("HomeButton", losePanel->transform(), "jumper/ui_home", {220, 220}, {-170, -230}, [] {
        if (GameManager* g = GameManager::Instance.get()) g->ExitMiniGame();
    });
    ui->loseWindow = lose;

    // The win window: what the race earned, home or the next race.
    GameObject* win = Window("PetsRacingWinUI", root->transform());
    engine::Image* winPanel = Picture("Panel", win->transform(), "jumper/ui_win_panel", {1100, 820}, {0, 0});
    Picture("Reward", winPanel->transform(), "Sprites/Currencies/star", {230, 230}, {-110, 90});
    ui->collectedBoltsText = Count("CollectedText", winPanel->transform(), {300, 160}, {140, 90}, 110);
    GameObject* confetti = GameObject::Create("Confetti", winPanel->transform());
    RectTransform::Ensure(confetti)->SetSizeDelta({0, 0});
    // ParticleSound throws from 470 to either side and 300 up, which is inside the 1100 x 820
    // panel. The layer comes after the reward and before the buttons, so confetti falls over the
    // amount but behind Home and Next.
    ui->confettiLayer = confetti;
    MakeButton("HomeButton", winPanel->transform(), "jumper/ui_home", {220, 220}, {-180, -230}, [] {
        if (GameManager* g = GameManager::Instance.get()) g->ExitMiniGame();
    });
    MakeButton("NextButton", winPanel->transform(), "jumper/ui_next", {220, 220}, {180, -230}, [] {
        if (GameManager* g = GameManager::Instance.get()) g->NextLevel();
    });
    ui->winWindow = win;
    return ui;
}

}  // namespace PetsRacing
