/*
 * Runs three hints about creatures: a tappable button in the house, a small badge and a pulsing
 * badge. Both badges ask IsPetAvailableToPurchase, which compares the player's currency with the
 * prices of locked creatures, and ask again on currency and creature events. PetsHint chains
 * routines: TryShowAnim starts StartAnim, which waits, checks again and hands over to Cycle, while
 * StopAnim ends the cycle. It also clears action hints through ActionHintManager before it shows.
 * BuildPetsCollectionHint assembles the button and sets it up when the house loads.
 */
#include "house/hints/CreatureHints.h"

#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "foundation/currency/CurrencyManager.h"
#include "house/HouseController.h"
#include "house/hints/ActionHint.h"
#include "house/hints/ActionHintManager.h"
#include "items/nursery/NurseryBed.h"
#include "screens/windows/PetsCollectionUI.h"

// ---- PetsCollectionHint -----------------------------------------------------------------------

void PetsCollectionHint::Init(Interaction interaction) {
    onInteraction = std::move(interaction);
    PressableHint::Init("", timeout);
    if (child) startPosition = child->transform()->localPosition();
}

void PetsCollectionHint::Show() {
    if (child) child->SetActive(true);
    PressableHint::Show();
}

void PetsCollectionHint::Hide() {
    if (child) child->SetActive(false);
    PressableHint::Hide();
}

// Hides first, then lets the interaction report back: false brings the hint up again, true leaves
// it hidden. The callback may run after the hint is gone, hence the Ref.
void PetsCollectionHint::OnHintPress() {
    Hide();
    if (!onInteraction) return;
    engine::Ref<PetsCollectionHint> self(this);
    onInteraction([self](bool success) {
        if (self && !success) self->Show();
    });
}

void PetsCollectionHint::SetEggSprite(const std::string& animalKey) {
    if (!eggSpriteRenderer) return;
    AnimalManagerData* data = AnimalManagerData::Instance();
    if (animalKey.empty() || !data || !data->ValueExists(animalKey)) {
        eggSpriteRenderer->SetSprite(nullptr);
        return;
    }
    eggSpriteRenderer->SetSprite(data->GetValue(animalKey).eggSprite);
}

void PetsCollectionHint::StopActiveTween(bool resetPos) {
    scaleTween_.Cancel();
    heightTween_.Cancel();
    if (resetPos && child) {
        child->transform()->SetLocalPosition(startPosition);
        child->transform()->SetLocalScale({1, 1, 1});
    }
}

void PetsCollectionHint::Pulsate(bool on) {
    if (!child) return;
    if (!on) {
        StopActiveTween(true);
        child->transform()->SetLocalScale({1, 1, 1});
        isPulsating = false;
        return;
    }
    // A second call must not start over: the lift below is measured from the current height, so
    // restarting in mid-pulse would carry the body higher than 0.5.
    if (isPulsating) return;
    StopActiveTween(false);
    engine::Transform* body = child->transform();
    // Starts wide and flat and swings to animationSize, by default 0.9 by 1.1, so the body
    // squashes and stretches, 0.7 s each way, as it rises and sinks.
    body->SetLocalScale({1.1f, 0.9f, 1});
    const engine::TweenDef def{.duration = 0.7f, .ease = engine::Ease::OutSine,
                               .loops = engine::TweenDef::kInfiniteLoops, .pingPong = true,
                               .target = engine::Ref<engine::Object>(child.get())};
    scaleTween_ = engine::Tweens().Scale(body, animationSize, def);
    heightTween_ = engine::Tweens().MoveY(body, body->position().y + 0.5f, def);
    isPulsating = true;
}

void PetsCollectionHint::OnClickStart(engine::Vec3 touchPos) { travel_.Start(touchPos); }

void PetsCollectionHint::OnClickContinue(engine::Vec3 touchPos) { travel_.Continue(touchPos, maxDrag); }

void PetsCollectionHint::OnClickEnd(engine::Vec3) {
    if (travel_.IsTap(maxDrag)) OnHintPress();
}

// ---- NewPetHint -------------------------------------------------------------------------------

bool NewPetHint::IsPetAvailableToPurchase(bool ignoreTutorialCheck) {
    // A false argument answers no before anything is looked up; only callers that pass true reach
    // the checks.
    if (!ignoreTutorialCheck) return false;
    // Slot index -1 means that the bed has no free slot, and then no price matters. Without a
    // house or a nursery bed this check is skipped.
    if (HouseController* house = HouseController::Instance.get())
        if (auto* bed = dynamic_cast<NurseryBed*>(house->nurseryBed.get()); bed && bed->GetAvailableBedSlotIndex() == -1)
            return false;
    AnimalManager* animals = AnimalManager::Instance.get();
    AnimalManagerData* data = animals ? animals->Data() : nullptr;
    CurrencyManager* money = CurrencyManager::Instance.get();
    if (!animals || !data || !money) return false;
    // One affordable locked creature is enough, and an exact match counts: 30 held against a price
    // of 30 is a yes, 29 is a no.
    for (const std::string& key : animals->GetAllAnimalsOfStage(AnimalManager::AnimalStage::Locked)) {
        if (!data->ValueExists(key)) continue;
        const AnimalData& animal = data->GetValue(key);
        if (money->GetCurrencyAmount(animal.currency.name) >= animal.amount) return true;
    }
    return false;
}

void NewPetHint::Awake() {
    transform()->SetLocalScale({0, 0, 0});
    // Passing false makes the check answer no, so the load switches the object off until an egg
    // change turns it on.
    loadToken_ = AnimalManager::OnAnimalManagerLoad.Add(this, [this] {
        managerLoaded = true;
        gameObject()->SetActive(IsPetAvailableToPurchase(false));
    });
    // The false flag sends each stage change down the hiding branch of TryShowHint.
    stageToken_ = AnimalManager::OnAnimalStateChanged.Add(
        this, [this](const std::string&, AnimalManager::AnimalStage) { TryShowHint(true, false); });
    currencyToken_ = CurrencyManager::OnCurrencyUpdated.Add(this, [this](std::string key, int) {
        if (key == "egg") TryShowHint(true, true);
    });
}

void NewPetHint::Start() { managerLoaded = true; }

void NewPetHint::OnDestroy() {
    tween_.Cancel();
    AnimalManager::OnAnimalManagerLoad.Remove(loadToken_);
    AnimalManager::OnAnimalStateChanged.Remove(stageToken_);
    CurrencyManager::OnCurrencyUpdated.Remove(currencyToken_);
}

void NewPetHint::TryShowHint(bool show, bool flag) {
    if (show && IsPetAvailableToPurchase(flag)) {
        if (hintShown) return;
        hintShown = true;
        gameObject()->SetActive(true);
        transform()->SetLocalScale({0, 0, 0});
        tween_.Cancel();
        tween_ = engine::Tweens().Scale(transform(), {1, 1, 1}, {.duration = 0.5f, .ease = engine::Ease::OutBack, .target = this});
        return;
    }
    hintShown = false;
    tween_.Cancel();
    tween_ = engine::Tweens().Scale(transform(), {0, 0, 0}, {.duration = 0.5f, .ease = engine::Ease::InBack, .target = this});
    gameObject()->SetActive(false);
}

// ---- PetsHint ---------------------------------------------------------------------------------

void PetsHint::Awake() {
    // The newest instance takes the slot, which is why OnDestroy clears it only if it still points
    // here.
    Instance = this;
    transform()->SetLocalScale({0, 0, 0});
    currencyToken_ = CurrencyManager::OnCurrencyUpdated.Add(this, [this](std::string key, int) {
        if (key == "egg") TryShowAnim();
    });
    openToken_ = PetsCollectionUI::OnOpen.Add(this, [this] { StopAnim(); });
    closeToken_ = PetsCollectionUI::OnClose.Add(this, [this] { TryShowAnim(); });
    loadToken_ = AnimalManager::OnAnimalManagerLoad.Add(this, [this] { TryShowAnim(); });
}

void PetsHint::OnDestroy() {
    tween_.Cancel();
    pulse_.Cancel();
    CurrencyManager::OnCurrencyUpdated.Remove(currencyToken_);
    PetsCollectionUI::OnOpen.Remove(openToken_);
    PetsCollectionUI::OnClose.Remove(closeToken_);
    AnimalManager::OnAnimalManagerLoad.Remove(loadToken_);
    if (Instance.get() == this) Instance.reset();
}

void PetsHint::Start() { StartRoutine(FirstTry()); }

engine::Routine PetsHint::FirstTry() {
    co_await engine::WaitSeconds{0.3f};
    TryShowAnim();
}

bool PetsHint::CanShow() const {
    if (!NewPetHint::IsPetAvailableToPurchase(true)) return false;
    engine::Transform* parent = transform()->parent();
    if (parent && !parent->gameObject()->activeInHierarchy()) return false;
    // Only a strictly smaller number blocks: with priority 3 here, an action hint of 2 wins, while
    // one of 3 or more is cleared by StartAnim.
    if (ActionHintManager* actions = ActionHintManager::Instance.get())
        if (ActionHint* active = actions->GetActiveHint(); active && active->priority() < priority) return false;
    // A window that is closing already counts as out of the way, so the wait can begin while it
    // still moves; one that is open and still, or moving but not yet open, blocks.
    if (PetsCollectionUI* pets = PetsCollectionUI::Instance.get()) {
        const bool closedAndStill = !pets->isOpen() && !pets->isMoving();
        const bool closing = pets->isOpen() && pets->isMoving();
        if (!closedAndStill && !closing) return false;
    }
    return true;
}

void PetsHint::TryShowAnim() {
    if (!CanShow()) {
        StopAnim();
        return;
    }
    if (isOpen) return;
    // The wait starts afresh with each new try: tries at 0 s and 3 s bring the badge up at 8 s,
    // not at 5 s.
    if (tryRoutine_) StopRoutine(tryRoutine_);
    tryRoutine_ = StartRoutine(StartAnim(static_cast<float>(waitTime)));
}

engine::Routine PetsHint::StartAnim(float wait) {
    StopAnim();
    if (ActionHintManager* actions = ActionHintManager::Instance.get()) actions->HideHints();
    co_await engine::WaitSeconds{wait};
    tryRoutine_ = 0;
    // The answer can change during the wait, so money, bed, window and action hints are checked
    // again; action hints that appeared meanwhile are then cleared too.
    if (!CanShow()) co_return;
    if (ActionHintManager* actions = ActionHintManager::Instance.get()) actions->HideHints();
    isOpen = true;
    cycleRoutine_ = StartRoutine(Cycle());
}

engine::Routine PetsHint::Cycle() {
    // One round lasts about 10.4 s: 0.4 to pop in, 5 pulsing, then 5 that cover the 0.3 s shrink
    // and the hidden pause.
    while (isOpen) {
        transform()->SetLocalScale({0, 0, 0});
        animInComplete = false;
        tween_ = engine::Tweens().Scale(transform(), {1, 1, 1},
                                        {.duration = 0.4f, .ease = engine::Ease::OutElastic, .target = this,
                                         .onComplete = [this] {
                                             // The pulse waits for the pop-in to finish because
                                             // both drive the same scale; the flag releases the
                                             // WaitUntil below.
                                             animInComplete = true;
                                             transform()->SetLocalScale({1, 1, 1});
                                             pulse_ = engine::Tweens().Scale(
                                                 transform(), {1.5f, 1.5f, 1.5f},
                                                 {.duration = 1, .loops = engine::TweenDef::kInfiniteLoops,
                                                  .pingPong = true, .target = this});
                                         }});
        co_await engine::WaitUntil{[this] { return animInComplete; }};
        co_await engine::WaitSeconds{5};
        animInComplete = false;
        // Must end before the shrink, or the endless pulse would keep working against it on the
        // same scale.
        pulse_.Cancel();
        tween_ = engine::Tweens().Scale(transform(), {0, 0, 0}, {.duration = 0.3f, .target = this});
        co_await engine::WaitSeconds{5};
    }
}

// Leaves tryRoutine_ running: StartAnim calls this from within that routine, and a pending one
// checks CanShow again after its wait.
void PetsHint::StopAnim() {
    tween_.Cancel();
    pulse_.Cancel();
    if (cycleRoutine_) StopRoutine(cycleRoutine_);
    cycleRoutine_ = 0;
    transform()->SetLocalScale({0, 0, 0});
    animInComplete = false;
    isOpen = false;
}

// ---- Building ---------------------------------------------------------------------------------

void BuildPetsCollectionHint(engine::Vec3 position) {
    engine::GameObject* root = engine::GameObject::Create("PetsCollectionHint");
    root->transform()->SetPosition(position);
    // The body holds both pictures, so pulsing or hiding it takes the egg along, while the root
    // keeps its place and size.
    engine::GameObject* body = engine::GameObject::Create("Body", root->transform());
    auto* renderer = body->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(engine::Sprite::Create("hud/eggs_button", nullptr, {0, 0, 110, 110}, {0.5f, 0.5f}));
    renderer->SetSortingOrder(20);
    engine::GameObject* egg = engine::GameObject::Create("Egg", body->transform());
    egg->transform()->SetLocalPosition({0, 0, -0.05f});
    auto* eggRenderer = egg->AddComponent<engine::SpriteRenderer>();
    eggRenderer->SetSortingOrder(21);
    auto* collider = root->AddComponent<engine::BoxCollider>();
    collider->SetIsTrigger(true);
    collider->SetSize({1.1f, 1.1f, 0.2f});
    auto* hint = root->AddComponent<PetsCollectionHint>();
    hint->child = body;
    hint->eggSpriteRenderer = eggRenderer;
    engine::Ref<PetsCollectionHint> ref(hint);
    // Set up on the house's first frame: a tap opens the collection and the hint shows again.
    auto token = std::make_shared<int>(0);
    *token = HouseController::OnHouseControllerLoad.Add(hint, [ref, token] {
        // The handler needs its own id to run just once, but Add returns that id after the lambda
        // is made, hence the shared token.
        HouseController::OnHouseControllerLoad.Remove(*token);
        if (!ref) return;
        ref->Init([](PressableHint::ResultCallback done) {
            if (PetsCollectionUI* pets = PetsCollectionUI::Instance.get()) pets->Open();
            // False makes OnHintPress show the hint again, whether or not there was a window to
            // open.
            done(false);
        });
    });
}
