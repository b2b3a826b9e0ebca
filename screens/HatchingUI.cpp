/*
 * Takes an egg, an item box or an egg box out of the house, shows it under a spotlight and puts
 * the result back once it has opened. An Open overload stores the target, and animations or tweens
 * lead to FinishOpening, which lets taps in. The last tap or the hatch starts timers, whose final
 * step restores the result, sets released_ and calls Close. Position, sorting and scale recorded
 * while opening are what that step restores from. Delayed callbacks look the window up again
 * through a Ref, and most of them recheck the target too.
 */
#include "screens/HatchingUI.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodRegistry.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingGroup.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/save/SavedData.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/window/UIManager.h"
#include "platform/Log.h"
#include "creatures/IHatchingEgg.h"
#include "screens/IHatchingHouse.h"
#include "creatures/registry/AnimalManager.h"
#include "creatures/registry/AnimalManagerData.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/TrackEntry.h"
#include "items/boxes/EggBox.h"
#include "items/boxes/ItemBox.h"
#include "items/framework/ItemBase.h"
#include "kit/analytics/AnalyticsWrapper.h"

namespace {

// The registrations run during static initialisation. They are chained with &&, so each one is
// reached only if those before it returned true.
const bool registered = engine::MethodRegistry<>::Register<HatchingUI>("OnClickEgg", &HatchingUI::OnClickEgg) &&
                        engine::MethodRegistry<>::Register<HatchingUI>("OnBoxClick", &HatchingUI::OnBoxClick) &&
                        engine::MethodRegistry<>::Register<HatchingUI>("OnClickEggBox", &HatchingUI::OnClickEggBox);

constexpr float kEggGrowth = 0.15f;
constexpr float kBabyGrowth = 0.1f;

// Adds to the scale instead of multiplying it, so a call with the negated amount undoes an earlier
// one: 0.5 grown by 0.1 is 0.6, and -0.1 brings it back. The z scale becomes 1 whatever it was.
void Grow(engine::Transform* transform, float amount) {
    engine::Vec3 scale = transform->localScale();
    transform->SetLocalScale({scale.x + amount, scale.y + amount, 1});
}

}  // namespace

// ---- Life -----------------------------------------------------------------------------------

void HatchingUI::Awake() {
    (void)registered;
    UserInterfaceBase::Awake();
    MakeInstance(this);
    ShowShadow(false);
    engine::Service<IHatchingWindowState>::Set(this);
}

// Answers for the window held in Instance, which need not be the object it is called on.
bool HatchingUI::IsHatchingWindowOpen() const {
    HatchingUI* window = Instance.get();
    return window && window->isOpen();
}

// Points Instance and both opening services at the same window, so callers reach one window by any
// of the three. The window-state service is set separately in Awake.
void HatchingUI::MakeInstance(HatchingUI* window) {
    Instance = window;
    engine::Service<IHatchingWindow>::Set(window);
    engine::Service<IBoxHatchingWindow>::Set(window);
}

HatchingUI::~HatchingUI() {
    engine::Service<IHatchingWindow>::Clear(this);
    engine::Service<IBoxHatchingWindow>::Clear(this);
    engine::Service<IHatchingWindowState>::Clear(this);
}

void HatchingUI::Start() {}

void HatchingUI::OnDestroy() {
    engine::Service<IHatchingWindow>::Clear(this);
    engine::Service<IBoxHatchingWindow>::Clear(this);
    // A window that took over through MakeInstance in the meantime keeps its Instance and its
    // state service.
    if (Instance.get() == this) {
        Instance.reset();
        engine::Service<IHatchingWindowState>::Reset();
    }
    UserInterfaceBase::OnDestroy();
}

// opening_ is true only from the start of the animated egg opening until FinishOpening or
// CloseLogic, so this check does nothing at other times.
void HatchingUI::Update() {
    // An egg removed while it was on its way in would leave the window moving for ever, with the
    // house's touches off: close instead.
    if (opening_ && !egg_) {
        platform::Log::Warning("HatchingUI: the egg went away while the window opened; closing");
        opening_ = false;
        TweenClose();
    }
}

// eggTarget_ is a plain pointer that cannot tell when its object goes away. egg_ refers to the
// same object and becomes empty then, so the pointer is handed out only while egg_ is set.
IHatchingEgg* HatchingUI::egg() const { return egg_ ? eggTarget_ : nullptr; }

engine::GameObject* HatchingUI::EggObject() const { return egg_ ? egg_->gameObject() : nullptr; }

engine::Vec3 HatchingUI::GetSpotlightMiddle() const {
    return spotlightRect ? spotlightRect->transform()->position() : transform()->position();
}

// The depth comes from itemPosition, so that must be recorded before an egg is placed with this.
// The box code replaces z with the box's own depth. Without a main camera the canvas position
// comes back unconverted.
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
    // Taps count from 1: with three sounds, tap 3 gives index 2 and tap 4 gives null.
    return &sounds[static_cast<std::size_t>(tapNumber - 1)];
}

// ---- Opening --------------------------------------------------------------------------------

void HatchingUI::Open(IHatchingEgg* egg, bool instant) {
    canClick = false;
    if (isMoving()) return;
    ClearTargets();
    // The interface alone gives nothing to track the egg's lifetime with, so the egg must also be
    // a component. A null egg fails the cast as well and is refused here.
    auto* component = dynamic_cast<engine::Component*>(egg);
    if (!component) {
        platform::Log::Error("HatchingUI: asked to open for an egg that is not in the scene; nothing opened");
        return;
    }
    egg_ = component;
    eggTarget_ = egg;
    animalKey = egg->GetAnimalKey();
    // A request made while the window is already open closes it; the egg passed in is not shown.
    if (isOpen()) {
        TweenClose();
        return;
    }
    TweenOpenEgg(instant);
}

void HatchingUI::TweenOpenEgg(bool instant) {
    gameObject()->SetActive(true);
    // From here until FinishOpening, egg taps and further egg requests are turned away by
    // isMoving.
    SetIsMoving(true);
    released_ = false;
    engine::GameObject* eggObject = EggObject();
    // Recorded before the egg moves, because the hatched creature is put back at this point.
    itemPosition = eggObject->transform()->position();
    sortingLayer = "Default";
    sortingID = 0;
    // A sorting group takes precedence over the first renderer found, and an egg with neither
    // keeps the defaults above. The values are kept for the creature that comes out, which is
    // drawn in the egg's place.
    if (auto* group = eggObject->GetComponent<engine::SortingGroup>()) {
        sortingLayer = group->sortingLayerName();
        sortingID = group->sortingOrder();
    } else if (auto renderer = eggObject->GetComponentsInChildren<engine::Renderer>(true); !renderer.empty()) {
        sortingLayer = renderer.front()->sortingLayerName();
        sortingID = renderer.front()->sortingOrder();
    }
    SetLayerAllChildren(eggObject, sortingLayerConst, boxSortingOrder, -1);
    SetBackdropCatchesTaps(true);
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
        // Places the egg a second time 0.01 seconds later, at wherever the spotlight's middle is
        // by then.
        Invoke("PlaceEgg", 0.01f, [self] {
            HatchingUI* window = self.get();
            if (window && window->EggObject()) window->EggObject()->transform()->SetPosition(window->GetSpotlightMiddleWorld());
        });
        return;
    }
    // Set before the chain starts, so that Update can catch an egg lost at any step. The chain
    // runs from the first animation to EggOutOfHouse, through the backdrop fade to EggInSpotlight,
    // and through the second animation to FinishOpening.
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
    // Returning without a next step leaves opening_ set, which is what lets Update notice and
    // close the window.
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

// The open and moving flags are settled before the listener is called, so it sees a window that is
// open and at rest. Box taps are accepted only after it returns, because ResetClicks comes last.
void HatchingUI::FinishOpening() {
    opening_ = false;
    SetIsOpen(true);
    SetIsMoving(false);
    if (onFinishOpening) onFinishOpening();
    ResetClicks();
}

void HatchingUI::ResetClicks() {
    canClick = true;
    // unboxLevel is the number of the next tap, not of the taps already made.
    unboxLevel = 1;
    if (TouchControls::Instance) TouchControls::Instance->EnableTouches(true);
}

// ---- Taps and the hatch ---------------------------------------------------------------------

void HatchingUI::OnClickEgg() {
    // isMoving is the gate for egg taps; canClick and unboxLevel serve the boxes.
    if (!egg() || isMoving()) return;
    egg()->AdvanceCrack();
}

// Runs the end of an egg opening. A missing creature is only logged: both timers are still
// started, so the window closes and the cost is settled in that case too.
void HatchingUI::OnEggHatch() {
    canClick = false;
    IHatchingHouse* house = engine::Service<IHatchingHouse>::Get();
    engine::Ref<engine::GameObject> baby(house ? house->GetAnimalObject(animalKey) : nullptr);
    if (baby) {
        SetLayerAllChildren(baby.get(), sortingLayerConst, boxSortingOrder, -1);
        // Depth scaling is off while the extra growth is applied, and HatchRelease turns it on
        // again only after taking that growth back.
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
    // The delay is the sum of both waits, so this step follows the end effect by
    // WAIT_FOR_ENDING_ANIM_TIME. eventKey and released_ must be set before Close, because
    // CloseLogic reads both at once: the key goes to the listeners and the flag decides whether
    // the recorded cost is cleared.
    Invoke("HatchRelease", WAIT_AFTER_EGG_HATCH + WAIT_FOR_ENDING_ANIM_TIME, [self, baby] {
        HatchingUI* window = self.get();
        if (!window) return;
        window->posForPlaceParticle = window->itemPosition;
        IHatchingHouse* home = engine::Service<IHatchingHouse>::Get();
        if (engine::GameObject* creature = baby.get()) {
            // The creature takes over the sorting layer and order read from the egg when the
            // window opened.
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
    // Does nothing to a window that is still opening or already closing, since isOpen is false in
    // both cases. A second call during the fade therefore does not announce the result again.
    if (isOpen()) TweenClose();
}

void HatchingUI::TweenClose() {
    CloseLogic();
    if (UIManager::Instance) UIManager::Instance->RemoveActiveWindow();
}

// Same close as TweenClose, but the window stays registered with UIManager as the active one.
void HatchingUI::TweenCloseInMotion() { CloseLogic(); }

void HatchingUI::CloseLogic() {
    // The window counts as moving for the whole close, which keeps egg taps out and makes boxes
    // that ask to open give their cost back through RefuseBusy.
    SetIsMoving(true);
    SetIsOpen(false);
    opening_ = false;
    // Until the result is out, what the box cost stays recorded, so that it is given back at the
    // next start instead of being lost with a close forced from outside.
    if (released_ && CurrencyManager::Instance) CurrencyManager::Instance->SetLostCurrencyString("");
    ShowShadow(false);
    // The fading backdrop still covers the screen until the close ends: it must not keep the
    // house's touches (a bottle pulled from the machine, a creature picked up) for that time.
    SetBackdropCatchesTaps(false);
    engine::Ref<HatchingUI> self(this);
    FadeBackdrop(1, 0, FADE_OUT_TIME, [self] {
        if (HatchingUI* window = self.get()) window->SpawnEndSmoke(window->posForPlaceParticle);
    });
    // This tween changes nothing and serves as a timer of CLOSE_TIME. At its end the flags are
    // cleared first, then the house and the listener are told, and the object is deactivated last.
    engine::Tweens().Value(0.0f, 1.0f, [](float) {},
                           {.duration = CLOSE_TIME, .target = gameObject(), .onComplete = [self] {
                                HatchingUI* window = self.get();
                                if (!window) return;
                                window->SetIsOpen(false);
                                window->SetIsMoving(false);
                                if (IHatchingHouse* house = engine::Service<IHatchingHouse>::Get())
                                    house->SetOpeningItem(false);
                                if (window->onFinishClosing) window->onFinishClosing();
                                window->gameObject()->SetActive(false);
                            }});
    // Listeners hear the result as soon as the close begins, while the backdrop is still fading,
    // and not when the timer above ends.
    OnHatchingComplete.Invoke(eventKey);
}

// ---- Drawing --------------------------------------------------------------------------------

void HatchingUI::SetBackdropAlpha(float alpha) {
    for (engine::Image* image : {backgroundImage.get(), spotLightImage.get()}) {
        if (!image) continue;
        engine::Color colour = image->color();
        // Only the alpha is replaced, so each image keeps its own tint.
        colour.a = alpha;
        image->SetColor(colour);
    }
}

void HatchingUI::SetBackdropCatchesTaps(bool catches) {
    if (engine::Image* image = backgroundImage.get()) image->SetRaycastTarget(catches);
}

void HatchingUI::FadeBackdrop(float from, float to, float seconds, std::function<void()> onComplete) {
    // A fade still running would go on writing its own alpha against the new one, for example when
    // the window closes during its fade in.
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
    // The shadow is placed with the canvas position, not the house position used for eggs and
    // creatures.
    if (shown) shadow->transform()->SetPosition(GetSpotlightMiddle());
    shadow->SetActive(shown);
}

// The object layer is set on the root alone, and -1 leaves it as it is. Sorting goes to the root's
// group and to the renderers found below, which all end up with the same order, so differences
// between them are not kept.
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

// ---- Boxes ----------------------------------------------------------------------------------

namespace {

constexpr int kItemBoxTaps = HatchingUI::BOX_CRACK_COUNT;
constexpr int kEggBoxTaps = HatchingUI::EGGBOX_CRACK_COUNT;
constexpr float kBoxBackdropFadeTime = 1.5f;
// Both delays count from the last tap. An item is released after 0.2 seconds, well before the wait
// of at least one second that ends its tap.
constexpr float kItemReleaseDelay = 0.2f;
constexpr float kEggReleaseDelay = 0.15f;
/// An item-box tap is accepted again a full second after the last one at the earliest.
constexpr float kItemTapMinimum = 1.0f;
/// A small sprite item is shown this much larger in the spotlight.
constexpr float kSmallItemGrowth = 1.5f;
// Width and height must both be below this: an item of 2 by 2.5 is enlarged, one of 2 by 3 is not.
constexpr float kSmallItemSize = 3.0f;

// The result becomes part of an animation name, so it has to match the names in the skeleton.
// Anything other than tall or wide counts as square.
const char* BoxTypeName(BoxType type) {
    switch (type) {
        case BoxType::tall: return "tall";
        case BoxType::wide: return "wide";
        default: return "square";
    }
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

/// Whole minutes of the saved total play time.
int PlayMinutes() { return static_cast<int>(SavedData::total_play_time / 60.0); }

}  // namespace

ItemBox* HatchingUI::itemBox() const { return itemBox_.get(); }
EggBox* HatchingUI::eggBox() const { return eggBox_.get(); }

// A wide box clicked for the second time gives "wide/box wide click 02". The egg box names below
// have no type part, as in "box click 02".
std::string HatchingUI::ItemBoxAnimation(BoxType type, const std::string& kind, int tap) {
    const std::string name = BoxTypeName(type);
    return name + "/box " + name + " " + kind + " " + TwoDigits(tap);
}

std::string HatchingUI::EggBoxAnimation(const std::string& kind, int tap) { return "box " + kind + " " + TwoDigits(tap); }

// An override of 0 means none was given and yields 1.414; otherwise 0.414 is added, so 2 becomes
// 2.414. The minimum applies per axis afterwards: an override of 0.5 gives 0.914, which a minimum
// of 1 raises to 1.
engine::Vec3 HatchingUI::BoxSkeletonScale(engine::Vec3 scaleOverride, engine::Vec3 minimum) {
    auto axis = [](float override, float least) { return std::max(least, override == 0 ? 1.414f : override + 0.414f); };
    return {axis(scaleOverride.x, minimum.x), axis(scaleOverride.y, minimum.y), 1};
}

// At most one target may be set, because BoxVisual and PlayBoxAnimation choose the skeleton by
// which box reference is filled. Each Open therefore calls this before storing its own target.
void HatchingUI::ClearTargets() {
    egg_.reset();
    eggTarget_ = nullptr;
    itemBox_.reset();
    eggBox_.reset();
    animalKey.clear();
}

// Must be asked before ClearTargets: clearing first would drop the target of the opening in
// progress, and its timers would then find nothing to release.
bool HatchingUI::RefuseBusy(HatchableBox* box) {
    if (!IsBusy()) return false;
    // The box has spent its unit and turned touches off for an opening this window cannot show
    // now (it is still closing after the last one): it stays shut and gives all of it back.
    platform::Log::Warning("HatchingUI: a box asked to open while the window is open or moving; it stays shut");
    box->AbandonOpening();
    return true;
}

void HatchingUI::Open(ItemBox* box) {
    if (!box || !box->item) {
        platform::Log::Error("HatchingUI: asked to open an item box without an item; nothing opened");
        return;
    }
    if (RefuseBusy(box)) return;
    canClick = false;
    ClearTargets();
    itemBox_ = box;
    ItemBase* item = box->item.get();
    // Layer, scale and sorting are read before the box opens, because ReleaseItem overwrites them
    // for the spotlight and the ItemPlaced step writes these values back.
    itemPosition = item->transform()->position();
    itemObjectLayer_ = item->gameObject()->layer();
    itemScale_ = item->transform()->localScale();
    if (item->renderer) {
        sortingLayer = item->renderer->sortingLayerName();
        sortingID = item->renderer->sortingOrder();
    }
    AnalyticsWrapper::GA_TrackEvent("Item", item->itemTag + " Purchased", std::to_string(PlayMinutes()), PlayMinutes());
    AnalyticsWrapper::TrackEventOnce("Started Hatching", "Started Hatching");
    TweenOpenBox(box->transform(), BoxSkeletonScale(box->boxData.scaleOverride, minimumBoxScale));
    // Comes after TweenOpenBox, which activates the skeleton's object. The idle animation then
    // loops during the flight.
    PlayBoxAnimation(ItemBoxAnimation(box->GetBoxType(), "idle", 1), true);
}

void HatchingUI::Open(EggBox* box) {
    if (!box) return;
    if (RefuseBusy(box)) return;
    canClick = false;
    ClearTargets();
    eggBox_ = box;
    animalKey = box->GetAnimalKey();
    TweenOpenBox(box->transform(), {1.414f, 1.414f, 1});
    PlayBoxAnimation(EggBoxAnimation("idle", 1), true);
}

// Without a skeleton for its kind, the box's own object acts as the picture that flies to the
// spotlight.
engine::GameObject* HatchingUI::BoxVisual() const {
    if (itemBox_) return itemBoxSkeleton ? itemBoxSkeleton->gameObject() : itemBox_->gameObject();
    if (eggBox_) return eggBoxSkeleton ? eggBoxSkeleton->gameObject() : eggBox_->gameObject();
    return nullptr;
}

// Returns the animation's length in seconds, or 0 without a skeleton or state. BoxTap waits for
// that length, so with 0 an item box still waits its one-second minimum and an egg box does not
// wait at all.
float HatchingUI::PlayBoxAnimation(const std::string& name, bool loop) {
    engine::SkeletonAnimation* skeleton = itemBox_ ? itemBoxSkeleton.get() : eggBoxSkeleton.get();
    engine::AnimationState* state = skeleton ? skeleton->state() : nullptr;
    if (!state) return 0;
    auto entry = state->SetAnimation(0, name, loop);
    return entry ? entry->animation().duration : 0;
}

// Needs itemBox_ or eggBox_ to be set already, since the picture and the house sprite are both
// found through them.
void HatchingUI::TweenOpenBox(engine::Transform* box, engine::Vec3 scale) {
    SetIsMoving(true);
    released_ = false;
    // Saved before the flight, which moves the box itself when it has no skeleton. The item's
    // final place is worked out from this.
    boxPosition_ = box->position();
    HatchableBox* hatchable = itemBox_ ? static_cast<HatchableBox*>(itemBox_.get()) : eggBox_.get();
    engine::GameObject* visual = BoxVisual();
    // The box's place in the house, a little below its middle, is where the picture leaves from.
    engine::Vec3 start = box->position();
    if (hatchable && hatchable->spriteRenderer) {
        const engine::Bounds bounds = hatchable->spriteRenderer->bounds();
        start = bounds.center;
        // A sprite centred at y 2 with a half height of 1 gives a start at y 1.2.
        start.y -= 0.8f * bounds.extents.y;
    }
    // A box that is its own picture keeps its sprite enabled and its own position and scale; only
    // a separate skeleton is moved to the start and scaled, with the house sprite hidden behind
    // it.
    const bool ownPicture = visual == box->gameObject();
    if (hatchable && hatchable->spriteRenderer && !ownPicture) hatchable->spriteRenderer->SetEnabled(false);
    if (!ownPicture) {
        visual->SetActive(true);
        visual->transform()->SetPosition(start);
        visual->transform()->SetLocalScale(scale);
    }
    SetLayerAllChildren(visual, sortingLayerConst, boxSortingOrder, -1);

    gameObject()->SetActive(true);
    if (UIManager::Instance) UIManager::Instance->SetActiveWindow(this, true);
    SetBackdropCatchesTaps(true);
    SetBackdropAlpha(0);
    transform()->SetLocalScale({1, 1, 1});
    SoundManager::Play(&boxSlidesToCenterSound);
    FadeBackdrop(0, 1, kBoxBackdropFadeTime, nullptr);
    engine::Ref<HatchingUI> self(this);
    // The spotlight lies on the canvas, whose world is pixels: the box goes to the house point under it.
    engine::Vec3 middle = GetSpotlightMiddleWorld();
    // Keeping the starting depth makes the flight a move in x and y only.
    middle.z = start.z;
    engine::Tweens().Move(visual->transform(), middle,
                          {.duration = BOX_FLY_TIME, .ease = engine::Ease::OutCubic, .target = visual,
                           .onComplete = [self, middle] {
                               HatchingUI* window = self.get();
                               // The box may have gone during the flight, so the picture is looked
                               // up again.
                               if (!window || !window->BoxVisual()) return;
                               window->FinishOpening();
                               window->BoxVisual()->transform()->SetPosition(middle);
                               if (ItemBox* box = window->itemBox())
                                   window->PlayBoxAnimation(ItemBoxAnimation(box->GetBoxType(), "idle", 1), true);
                               else
                                   window->PlayBoxAnimation(EggBoxAnimation("idle", 1), true);
                           }});
}

void HatchingUI::OnBoxClick() {
    if (itemBox_) BoxTap(true);
}

void HatchingUI::OnClickEggBox() {
    if (eggBox_) BoxTap(false);
}

// Handles one tap for either kind of box. canClick is shut at once and reopened by the BoxTapDone
// timer, so taps during a click animation are ignored. With a count of 3, taps 1 and 2 each lead
// to the next idle pose, and tap 3 starts the release instead.
void HatchingUI::BoxTap(bool item) {
    if (!canClick) return;
    canClick = false;
    const int tap = unboxLevel;
    const int taps = item ? kItemBoxTaps : kEggBoxTaps;
    // Returning here leaves canClick false, so further taps stop at the first check.
    if (tap > taps) return;  // swallowed: the box is on its way out
    unboxLevel = tap + 1;
    if (SoundItem* sound = TapSound(item ? boxClickSounds : eggBoxClickSounds, tap)) SoundManager::Play(sound);
    const BoxType type = item ? itemBox_->GetBoxType() : BoxType::square;
    const float length = PlayBoxAnimation(item ? ItemBoxAnimation(type, "click", tap) : EggBoxAnimation("click", tap), false);
    engine::Ref<HatchingUI> self(this);
    // An item box keeps every tap for at least a second; an egg box takes the next when its click ends.
    Invoke("BoxTapDone", item ? std::max(length, kItemTapMinimum) : length, [self, item, type, tap, taps] {
        HatchingUI* window = self.get();
        if (!window) return;
        // After the last tap there is no next idle pose to show.
        if (tap + 1 <= taps)
            window->PlayBoxAnimation(item ? ItemBoxAnimation(type, "idle", tap + 1) : EggBoxAnimation("idle", tap + 1), true);
        window->canClick = true;
    });
    if (tap < taps) return;
    // Runs on its own timer and does not wait for BoxTapDone.
    Invoke("BoxRelease", item ? kItemReleaseDelay : kEggReleaseDelay, [self, item] {
        HatchingUI* window = self.get();
        if (!window) return;
        if (item)
            window->ReleaseItem();
        else
            window->ReleaseEgg();
    });
}

void HatchingUI::ReleaseItem() {
    ItemBox* box = itemBox_.get();
    ItemBase* item = box ? box->item.get() : nullptr;
    if (!item) return;
    // The window shares the house's world space, so the item comes out where the box stands in the
    // spotlight, its picture's middle on the spotlight's middle.
    item->gameObject()->SetActive(true);
    scaleChange = 0;
    // Only items drawn by a sprite renderer are measured and enlarged; others keep their scale.
    if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(item->renderer.get())) {
        const engine::Vec3 size = sprite->bounds().size();
        if (size.x < kSmallItemSize && size.y < kSmallItemSize) {
            item->transform()->SetLocalScale(itemScale_ * kSmallItemGrowth);
            scaleChange = 1;
        }
    }
    engine::Vec3 middle = GetSpotlightMiddleWorld();
    middle.z = box->transform()->position().z;
    // Shifts the item by the gap between its origin and the middle of its picture. With the origin
    // at x 4 and the picture centred on 5 the shift is -1, which puts the picture's centre on the
    // spotlight. It has to follow the scaling, which changes that gap.
    if (item->renderer) middle += item->transform()->position() - item->renderer->bounds().center;
    item->transform()->SetPosition(middle);
    SetLayerAllChildren(item->gameObject(), sortingLayerConst, itemSortingOrder, 0);
    // Hides the box's picture but keeps the box, because the later steps still read its item and
    // its data.
    if (engine::GameObject* visual = BoxVisual(); visual && visual != box->gameObject()) visual->SetActive(false);
    else if (box->spriteRenderer) box->spriteRenderer->SetEnabled(false);

    engine::Ref<HatchingUI> self(this);
    Invoke("ItemEndParticle", WAIT_FOR_AUTO_END_CLICK_TIME, [self] {
        HatchingUI* window = self.get();
        // A box that has gone by now ends this step without its event, sound or house check.
        if (!window || !window->itemBox()) return;
        if (ItemBase* shown = window->itemBox()->item.get())
            AnalyticsWrapper::GA_TrackEvent("Item", shown->itemTag + " Hatched", std::to_string(PlayMinutes()), PlayMinutes());
        window->PlayHatchingEndParticle();
        if (IHatchingHouse* house = engine::Service<IHatchingHouse>::Get()) house->CheckForCompletedGame();
    });
    Invoke("ItemPlaced", WAIT_FOR_AUTO_END_CLICK_TIME + WAIT_FOR_ENDING_ANIM_TIME, [self] {
        HatchingUI* window = self.get();
        ItemBox* opened = window ? window->itemBox() : nullptr;
        ItemBase* placed = opened ? opened->item.get() : nullptr;
        if (!placed) return;
        placed->transform()->SetLocalScale(window->itemScale_);
        window->scaleChange = 0;
        // With the box at y 5 and a modifier of y 1, the item ends at y 4.
        const engine::Vec3 home = window->boxPosition_ - opened->boxData.positionModifier;
        placed->transform()->SetPosition(home);
        window->posForPlaceParticle = home;
        SetLayerAllChildren(placed->gameObject(), window->sortingLayer, window->sortingID, window->itemObjectLayer_);
        window->eventKey = placed->itemTag;
        // The unlock and the end of the refund are saved together: a restart neither opens the
        // box again nor gives its unit back.
        opened->SetUnlocked();
        window->released_ = true;
        if (CurrencyManager::Instance) CurrencyManager::Instance->SetLostCurrencyString("");
        // The item, its tag and the position modifier have all been read by this point; nothing
        // after it uses the box.
        opened->Destroy();
        if (window->itemBoxSkeleton) window->itemBoxSkeleton->gameObject()->SetActive(false);
        window->Close();
    });
}

void HatchingUI::ReleaseEgg() {
    EggBox* box = eggBox_.get();
    if (!box) return;
    // Until EggBoxPlaced sets the new key, a close must not announce the key left over from the
    // previous opening.
    eventKey.clear();
    if (engine::Image* image = hatchedItemImage.get()) {
        // Without the data manager the picture takes the sprite of a default AnimalData.
        const AnimalData data = AnimalManagerData::Instance() ? AnimalManagerData::Instance()->GetValue(animalKey) : AnimalData{};
        image->SetSprite(data.eggSprite);
        image->transform()->SetLocalScale({1.2f, 1.2f, 1});
        // The parent is moved rather than the image, and to the canvas position, because this
        // picture is part of the window and not of the house.
        if (engine::Transform* holder = image->transform()->parent()) holder->SetPosition(GetSpotlightMiddle());
        image->gameObject()->SetActive(true);
    }
    ShowShadow(true);
    engine::Ref<HatchingUI> self(this);
    Invoke("EggBoxEndParticle", WAIT_FOR_AUTO_END_CLICK_TIME, [self] {
        HatchingUI* window = self.get();
        if (!window || !window->eggBox()) return;
        // The box is marked unlocked at this earlier step, the creature itself in EggBoxPlaced.
        window->eggBox()->SetUnlocked();
        window->PlayHatchingEndParticle();
        // Read before EggBoxPlaced unlocks this creature.
        const int unlocked = AnimalManager::Instance ? AnimalManager::Instance->GetUnlockedAnimalCount() : 0;
        AnalyticsWrapper::GA_TrackEvent("Pets", "Pet Box Number " + std::to_string(unlocked) + " Hatched",
                                        std::to_string(PlayMinutes()), PlayMinutes());
    });
    Invoke("EggBoxPlaced", WAIT_FOR_AUTO_END_CLICK_TIME + WAIT_FOR_ENDING_ANIM_TIME, [self] {
        HatchingUI* window = self.get();
        EggBox* opened = window ? window->eggBox() : nullptr;
        if (!opened) return;
        const std::string key = window->animalKey;
        // The creature's unlock and the end of the refund are saved together.
        if (AnimalManager* animals = AnimalManager::Instance.get()) animals->UnlockAnimal(key, AnimalManager::AnimalStage::Egg);
        window->released_ = true;
        if (CurrencyManager::Instance) CurrencyManager::Instance->SetLostCurrencyString("");
        IHatchingHouse* house = engine::Service<IHatchingHouse>::Get();
        engine::GameObject* egg = house ? house->GetAnimalObject(key) : nullptr;
        // The house is asked after the unlock. If it has no object for the key, the box's old
        // place serves for the camera move instead.
        window->posForPlaceParticle = egg ? egg->transform()->position() : window->boxPosition_;
        window->eventKey = key;
        engine::Destroy(opened->gameObject());
        if (window->hatchedItemImage) window->hatchedItemImage->gameObject()->SetActive(false);
        if (window->eggBoxSkeleton) window->eggBoxSkeleton->gameObject()->SetActive(false);
        if (house) house->MoveCameraTo(window->posForPlaceParticle);
        // Comes last because CloseLogic passes eventKey on and reads released_ immediately.
        window->Close();
    });
}
