#include "screens/HatchingUI.h"

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/CurrencySlider.h"
#include "foundation/save/SavedData.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/window/UIManager.h"
#include "platform/Log.h"
#include "screens/IHatchingEgg.h"
#include "screens/IHatchingHouse.h"

namespace {

const bool registered = engine::MethodRegistry<>::Register<HatchingUI>("OnClickEgg", &HatchingUI::OnClickEgg);

constexpr float kEggGrowth = 0.15f;
constexpr float kBabyGrowth = 0.1f;

void Grow(engine::Transform* transform, float amount) {
    engine::Vec3 scale = transform->localScale();
    transform->SetLocalScale({scale.x + amount, scale.y + amount, 1});
}

}  // namespace

// ---- Life -----------------------------------------------------------------------------------

void HatchingUI::Awake() {
    (void)registered;
    UserInterfaceBase::Awake();
    Instance = this;
    ShowShadow(false);
    CurrencySlider::IsHatchingWindowOpen = [] {
        HatchingUI* window = Instance.get();
        return window && window->isOpen();
    };
}

void HatchingUI::Start() {}

void HatchingUI::OnDestroy() {
    if (Instance.get() == this) {
        Instance.reset();
        CurrencySlider::IsHatchingWindowOpen = nullptr;
    }
    UserInterfaceBase::OnDestroy();
}

void HatchingUI::Update() {
    // An egg removed while it was on its way in would leave the window moving for ever, with the
    // house's touches off: close instead.
    if (opening_ && !egg_) {
        platform::Log::Warning("HatchingUI: the egg went away while the window opened; closing");
        opening_ = false;
        TweenClose();
    }
}

IHatchingEgg* HatchingUI::egg() const { return egg_ ? eggTarget_ : nullptr; }

engine::GameObject* HatchingUI::EggObject() const { return egg_ ? egg_->gameObject() : nullptr; }

engine::Vec3 HatchingUI::GetSpotlightMiddle() const {
    return spotlightRect ? spotlightRect->transform()->position() : transform()->position();
}

engine::Vec3 HatchingUI::GetSpotlightMiddleWorld() const {
    const engine::Vec3 middle = GetSpotlightMiddle();
    // The window lies on a screen canvas, whose world is pixels: creatures stand at the house point under it.
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return middle;
    engine::Vec3 world = camera->ScreenToWorldPoint({middle.x, middle.y, 0});
    world.z = itemPosition.z;
    return world;
}

SoundItem* HatchingUI::TapSound(std::vector<SoundItem>& sounds, int tapNumber) {
    // The lists hold one sound per tap; a shorter list stays silent past its end.
    if (tapNumber < 1 || tapNumber > static_cast<int>(sounds.size())) return nullptr;
    return &sounds[static_cast<std::size_t>(tapNumber - 1)];
}

// ---- Opening --------------------------------------------------------------------------------

void HatchingUI::Open(IHatchingEgg* egg, bool instant) {
    canClick = false;
    if (isMoving()) return;
    egg_.reset();
    eggTarget_ = nullptr;
    animalKey.clear();
    auto* component = dynamic_cast<engine::Component*>(egg);
    if (!component) {
        platform::Log::Error("HatchingUI: asked to open for an egg that is not in the scene; nothing opened");
        return;
    }
    egg_ = component;
    eggTarget_ = egg;
    animalKey = egg->GetAnimalKey();
    if (isOpen()) {
        TweenClose();
        return;
    }
    TweenOpenEgg(instant);
}

void HatchingUI::TweenOpenEgg(bool instant) {
    gameObject()->SetActive(true);
    SetIsMoving(true);
    released_ = false;
    engine::GameObject* eggObject = EggObject();
    itemPosition = eggObject->transform()->position();
    sortingLayer = "Default";
    sortingID = 0;
    if (auto* group = eggObject->GetComponent<engine::SortingGroup>()) {
        sortingLayer = group->sortingLayerName();
        sortingID = group->sortingOrder();
    } else if (auto renderer = eggObject->GetComponentsInChildren<engine::Renderer>(true); !renderer.empty()) {
        sortingLayer = renderer.front()->sortingLayerName();
        sortingID = renderer.front()->sortingOrder();
    }
    SetLayerAllChildren(eggObject, sortingLayerConst, boxSortingOrder, -1);
    SetBackdropAlpha(0);
    transform()->SetLocalScale({1, 1, 1});

    if (instant) {
        // The first-play intro: no fade animations and no registry (the intro switches touches itself).
        SetBackdropAlpha(1);
        Grow(eggObject->transform(), kEggGrowth);
        eggTarget_->PlayIdleAnim();
        ShowShadow(true);
        eggObject->transform()->SetPosition(GetSpotlightMiddleWorld());
        FinishOpening();
        engine::Ref<HatchingUI> self(this);
        Invoke("PlaceEgg", 0.01f, [self] {
            HatchingUI* window = self.get();
            if (window && window->EggObject()) window->EggObject()->transform()->SetPosition(window->GetSpotlightMiddleWorld());
        });
        return;
    }
    opening_ = true;
    SoundManager::Play(&boxSlidesToCenterSound);
    engine::Ref<HatchingUI> self(this);
    eggTarget_->PlayHatchingStartFadeOutAnim([self] {
        if (HatchingUI* window = self.get()) window->EggOutOfHouse();
    });
    if (UIManager::Instance) UIManager::Instance->SetActiveWindow(this, true);
}

void HatchingUI::EggOutOfHouse() {
    engine::GameObject* eggObject = EggObject();
    if (!eggObject) return;  // Update closes the window
    Grow(eggObject->transform(), kEggGrowth);
    eggObject->transform()->SetPosition(GetSpotlightMiddleWorld());
    FadeBackdrop(0, 1, EGG_BACKDROP_FADE_TIME, [this] { EggInSpotlight(); });
}

void HatchingUI::EggInSpotlight() {
    engine::GameObject* eggObject = EggObject();
    if (!eggObject) return;
    ShowShadow(true);
    eggObject->transform()->SetPosition(GetSpotlightMiddleWorld());
    engine::Ref<HatchingUI> self(this);
    eggTarget_->PlayHatchingStartFadeInAnim([self] {
        HatchingUI* window = self.get();
        if (!window || !window->egg()) return;
        window->egg()->PlayIdleAnim();
        window->FinishOpening();
    });
}

void HatchingUI::FinishOpening() {
    opening_ = false;
    SetIsOpen(true);
    SetIsMoving(false);
    if (onFinishOpening) onFinishOpening();
    ResetClicks();
}

void HatchingUI::ResetClicks() {
    canClick = true;
    unboxLevel = 1;
    if (TouchControls::Instance) TouchControls::Instance->EnableTouches(true);
}

// ---- Taps and the hatch ---------------------------------------------------------------------

void HatchingUI::OnClickEgg() {
    if (!egg() || isMoving()) return;
    egg()->AdvanceCrack();
}

void HatchingUI::OnEggHatch() {
    canClick = false;
    IHatchingHouse* house = IHatchingHouse::Current;
    engine::Ref<engine::GameObject> baby(house ? house->GetAnimalObject(animalKey) : nullptr);
    if (baby) {
        SetLayerAllChildren(baby.get(), sortingLayerConst, boxSortingOrder, -1);
        house->SetDepthScaling(baby.get(), false);
        Grow(baby->transform(), kBabyGrowth);
    } else {
        platform::Log::Warning("HatchingUI: no creature object for \"" + animalKey + "\" after its hatch");
    }
    if (house && house->IsFirstTimePlaying()) SavedData::SetInt(FIRST_TIME_PLAYING, 0);

    engine::Ref<HatchingUI> self(this);
    Invoke("HatchEndParticle", WAIT_AFTER_EGG_HATCH, [self] {
        if (HatchingUI* window = self.get()) window->PlayHatchingEndParticle();
    });
    Invoke("HatchRelease", WAIT_AFTER_EGG_HATCH + WAIT_FOR_ENDING_ANIM_TIME, [self, baby] {
        HatchingUI* window = self.get();
        if (!window) return;
        window->posForPlaceParticle = window->itemPosition;
        IHatchingHouse* home = IHatchingHouse::Current;
        if (engine::GameObject* creature = baby.get()) {
            SetLayerAllChildren(creature, window->sortingLayer, window->sortingID, -1);
            creature->transform()->SetPosition(window->itemPosition);
            Grow(creature->transform(), -kBabyGrowth);
            if (home) home->SetDepthScaling(creature, true);
        }
        if (home) home->ShowHouseUI();
        // The event names what came out, so that a listener waiting for another key is not woken.
        window->eventKey = window->animalKey;
        window->released_ = true;
        window->Close();
    });
}

void HatchingUI::PlayHatchingEndParticle() {
    if (!lightTransitionSound.name.empty()) SoundManager::Play(&lightTransitionSound);
}

void HatchingUI::SpawnEndSmoke(engine::Vec3 position) {
    (void)position;
    SoundManager::Play(&itemAppearSound);
}

// ---- Closing --------------------------------------------------------------------------------

void HatchingUI::Close() {
    canClick = false;
    if (isOpen()) TweenClose();
}

void HatchingUI::TweenClose() {
    CloseLogic();
    if (UIManager::Instance) UIManager::Instance->RemoveActiveWindow();
}

void HatchingUI::TweenCloseInMotion() { CloseLogic(); }

void HatchingUI::CloseLogic() {
    SetIsMoving(true);
    SetIsOpen(false);
    opening_ = false;
    // Until the result is out, what the box cost stays recorded, so that it is given back at the
    // next start instead of being lost with a close forced from outside.
    if (released_ && CurrencyManager::Instance) CurrencyManager::Instance->SetLostCurrencyString("");
    ShowShadow(false);
    engine::Ref<HatchingUI> self(this);
    FadeBackdrop(1, 0, FADE_OUT_TIME, [self] {
        if (HatchingUI* window = self.get()) window->SpawnEndSmoke(window->posForPlaceParticle);
    });
    engine::Tweens().Value(0.0f, 1.0f, [](float) {},
                           {.duration = CLOSE_TIME, .target = gameObject(), .onComplete = [self] {
                                HatchingUI* window = self.get();
                                if (!window) return;
                                window->SetIsOpen(false);
                                window->SetIsMoving(false);
                                if (IHatchingHouse* house = IHatchingHouse::Current) house->SetOpeningItem(false);
                                if (window->onFinishClosing) window->onFinishClosing();
                                window->gameObject()->SetActive(false);
                            }});
    OnHatchingComplete.Invoke(eventKey);
}

// ---- Drawing --------------------------------------------------------------------------------

void HatchingUI::SetBackdropAlpha(float alpha) {
    for (engine::Image* image : {backgroundImage.get(), spotLightImage.get()}) {
        if (!image) continue;
        engine::Color colour = image->color();
        colour.a = alpha;
        image->SetColor(colour);
    }
}

void HatchingUI::FadeBackdrop(float from, float to, float seconds, std::function<void()> onComplete) {
    if (bgTranspDescr) engine::Tweens().Cancel(bgTranspDescr);
    engine::Ref<HatchingUI> self(this);
    bgTranspDescr = engine::Tweens().Value(
        from, to,
        [self](float alpha) {
            if (HatchingUI* window = self.get()) window->SetBackdropAlpha(alpha);
        },
        {.duration = seconds, .target = gameObject(), .onComplete = std::move(onComplete)});
}

void HatchingUI::ShowShadow(bool shown) {
    engine::GameObject* shadow = shadowImage.get();
    if (!shadow) return;
    if (shown) shadow->transform()->SetPosition(GetSpotlightMiddle());
    shadow->SetActive(shown);
}

void HatchingUI::SetLayerAllChildren(engine::GameObject* root, const std::string& layerName, int order,
                                     int objectLayer) {
    if (!root) return;
    if (objectLayer != -1) root->SetLayer(objectLayer);
    // A creature drawn by its skeleton sorts as one group.
    if (auto* group = root->GetComponent<engine::SortingGroup>()) {
        group->SetSortingLayerName(layerName);
        group->SetSortingOrder(order);
    }
    for (engine::Renderer* renderer : root->GetComponentsInChildren<engine::Renderer>(true)) {
        renderer->SetSortingLayerName(layerName);
        renderer->SetSortingOrder(order);
    }
}
