/*
 * Runs a locked box from its offered state to the hand-over of its content. SetBoxState drives the
 * sparkles, hint and animation, while Update times the shine and reports visibility changes. A
 * valid tap with currency blocks further openings and touches, then chains FlyStar, StarArrived
 * and RemoveLock, each starting the next from a completion callback. The unit is spent only once
 * the lock has dropped, just before the subclass's OpenHatching. AbandonOpening undoes that chain
 * when the hand-over fails. Callbacks hold a reference and check it, since the box may be
 * destroyed meanwhile.
 */
#include "items/boxes/HatchableBox.h"

#include "items/boxes/IBoxItemHints.h"

#include "creatures/Tutorial.h"
#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "foundation/common/StoryTimeEvents.h"
#include "foundation/currency/CurrencyItem.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/ICurrencyFlight.h"
#include "foundation/scene/JumperDropEventSO.h"
#include "foundation/scene/JumperDropTracker.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/touch/TouchControls.h"
#include "items/IHouseForItems.h"
#include "items/boxes/IBoxHatchingWindow.h"
#include "items/boxes/IBoxItemHints.h"
#include "items/registry/ItemManager.h"
#include "platform/Log.h"

namespace {

constexpr const char* kShinePos = "_ShinePos";

std::string RewardCurrencyKey() {
    const IHouseForItems* house = engine::Service<IHouseForItems>::Get();
    return house ? house->RewardCurrency() : CurrencyManager::DEFAULT_REWARD_CURRENCY;
}

}  // namespace

// Subclasses that override this must call it before PlacePicture, because the picture's renderer
// is looked up here when none was assigned.
void HatchableBox::Awake() {
    lockRemoved = false;
    if (!spriteRenderer) spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>(true);
    SetShinePos(shineSize.x);
    engine::Ref<HatchableBox> self(this);
    storyStartedToken_ = StoryTimeEvents::OnStoryTimeStarted.Add(this, [self](std::string) {
        if (HatchableBox* box = self.get()) box->StopBuyableParticles();
    });
    storyFinishedToken_ = StoryTimeEvents::OnStoryTimeFinished.Add(this, [self](std::string) {
        HatchableBox* box = self.get();
        // Sparkles stop for every box when a story starts, but only a box that is still active
        // gets them back.
        if (box && box->isActive_) box->PlayBuyableParticles();
    });
}

void HatchableBox::OnDestroy() {
    StoryTimeEvents::OnStoryTimeStarted.Remove(storyStartedToken_);
    StoryTimeEvents::OnStoryTimeFinished.Remove(storyFinishedToken_);
    CancelShine();
    // An opened box goes with its hint.
    if (IBoxItemHints* hints = engine::Service<IBoxItemHints>::Get(); hints && itemHint) hints->RemoveBoxHint(itemHint.get());
    itemHint = {};
}

engine::Transform* HatchableBox::GetTransform() { return transform(); }

engine::Transform* HatchableBox::GetStarPosition() const {
    return starPosition ? starPosition.get() : transform();
}

bool HatchableBox::IsVisible() const { return spriteRenderer && spriteRenderer->isVisible(); }

void HatchableBox::SetShinePos(float value) {
    if (spriteRenderer) spriteRenderer->material()->SetFloat(kShinePos, value);
}

// Set `isSelected` before calling this: the animation and the hint follow that field, while only
// the sparkles, the shine and the event follow `active`. An offered box without currency therefore
// keeps its hint but does not sparkle.
void HatchableBox::SetBoxState(bool active) {
    isActive_ = active;
    if (animator) animator->SetBool("isActive", isSelected);
    if (IBoxItemHints* hints = engine::Service<IBoxItemHints>::Get()) {
        if (!itemHint && isSelected) {
            // ShowBoxHint may return nullptr; `itemHint` then stays empty and the next call tries
            // again.
            itemHint = hints->ShowBoxHint(GetStarPosition()->position(), this);
        } else if (itemHint && !isSelected) {
            hints->RemoveBoxHint(itemHint.get());
            itemHint = {};
        }
    }
    if (active)
        PlayBuyableParticles();
    else
        StopBuyableParticles();
    // Raised last, so listeners find the activity, hint and sparkles already up to date.
    OnBoxStateChange.Invoke(active);
}

void HatchableBox::PlayBuyableParticles() {
    // The sparkles are created on first use and kept; later calls just play the same system again.
    if (!buyableParticles && buyableParticlesPrefab) {
        if (engine::GameObject* sparkles = engine::Instantiate(*buyableParticlesPrefab, transform())) {
            sparkles->transform()->SetLocalPosition({0, 0, -0.25f});
            buyableParticles = sparkles->GetComponent<engine::ParticleSystem>();
            if (buyableParticles) buyableParticles->shape().radius = 3.5f;
        }
    }
    if (buyableParticles) buyableParticles->Play();
}

void HatchableBox::StopBuyableParticles() {
    if (buyableParticles) buyableParticles->Stop();
}

void HatchableBox::CancelShine() {
    if (shineDescr) engine::Tweens().Cancel(shineDescr);
    shineDescr = {};
}

// The visibility event fires on changes only. As `wasVisible_` starts false, a box that begins off
// screen raises nothing until it is first seen.
void HatchableBox::Update() {
    const bool visible = IsVisible();
    if (visible != wasVisible_) {
        wasVisible_ = visible;
        OnBoxVisible.Invoke(visible);
    }
    if (!isActive_) return;
    // The countdown is frozen, not reset, while the box is inactive. It starts at 0, so the first
    // active frame shines at once; a box deactivated with 8 seconds left waits those 8 seconds
    // after it is active again.
    randomTime -= engine::Time::deltaTime();
    if (randomTime > 0) return;
    randomTime = static_cast<float>(engine::Random::Range(5, 20));
    Shine();
}

// Sweeps the shader value from `shineSize.x` to `shineSize.y`, by default -0.4 to 0.4, and pins
// the end value on completion. The handle is kept so that CancelShine can stop a sweep when the
// box is destroyed.
void HatchableBox::Shine() {
    SetShinePos(shineSize.x);
    engine::Ref<HatchableBox> self(this);
    shineDescr = engine::Tweens().Value(
        shineSize.x, shineSize.y,
        [self](float value) {
            if (HatchableBox* box = self.get()) box->SetShinePos(value);
        },
        {.duration = SHINE_TIME, .target = gameObject(), .onComplete = [self] {
             if (HatchableBox* box = self.get()) box->SetShinePos(box->shineSize.y);
         }});
}

void HatchableBox::OnClickStart(engine::Vec3 touchPos) {
    tapTravel.Start(touchPos);
}

void HatchableBox::OnClickContinue(engine::Vec3 touchPos) {
    tapTravel.Continue(touchPos, maxDrag);
}

void HatchableBox::OnClickEnd(engine::Vec3) {
    // An offered box takes taps even when inactive; that is how a player without currency reaches
    // the pop-up below.
    if (!tapTravel.IsTap(maxDrag) || !(isActive_ || isSelected)) return;
    ItemManager* registry = ItemManager::Instance.get();
    // The flag is shared through the registry, so a second box cannot start opening while one is
    // under way.
    if (registry && registry->isOpeningItem) return;
    if (storytime::IsPlaying() || storytime::IsStarting()) return;
    // The hatching window still closing after the last opening could not show this one.
    if (const IBoxHatchingWindow* window = engine::Service<IBoxHatchingWindow>::Get(); window && window->IsBusy()) return;

    CurrencyManager* currencies = CurrencyManager::Instance.get();
    // This only checks that a unit is there; StarArrived takes it after the lock has dropped.
    if (currencies && currencies->GetCurrencyAmount(RewardCurrencyKey()) > 0) {
        // Opening first, so that the hint's removal does not point at this box again.
        if (registry) registry->isOpeningItem = true;
        if (ITutorial* tutorial = engine::Service<ITutorial>::Get()) tutorial->HideClickItemHatchHint();
        StopBuyableParticles();
        if (TouchControls* touches = TouchControls::Instance.get()) touches->EnableTouches(false);
        JumperDropTracker::TrackJumperDropEventOnce(JumperDropEventSO::Load(PURCHASED_ITEM_EVENT));
        FlyStar();
        return;
    }
    // With nothing to pay, the pop-up is held back until the tutorial stage is at least 2.
    if (ItemManager::TutorialStage() > 1) OpenPurchasePopUp();
}

void HatchableBox::FlyStar() {
    engine::Ref<HatchableBox> self(this);
    auto intoLock = [self] {
        if (HatchableBox* box = self.get()) SoundManager::Play(box->transform(), &box->starGoesIntoLockSound);
    };
    auto arrived = [self] {
        if (HatchableBox* box = self.get()) box->StarArrived();
    };
    FlyCurrencyFromBar(gameObject(), CurrencyItem(RewardCurrencyKey()).sprite(), GetStarPosition()->position(),
                       starScaleOverride, arrived, intoLock, true);
}

// Drops the lock, then spends and opens. OpenHatching comes last because it may call
// AbandonOpening at once, which adds back a unit: a balance of 3 goes to 2 and returns to 3.
// Called before the spend, it would refund a unit not yet taken.
void HatchableBox::StarArrived() {
    engine::Ref<HatchableBox> self(this);
    RemoveLock(LOCK_DROP_TIME, [self] {
        HatchableBox* box = self.get();
        if (!box) return;
        const std::string key = RewardCurrencyKey();
        if (CurrencyManager* currencies = CurrencyManager::Instance.get()) {
            // Recorded with the spend, so a restart before the content is out gives the unit back.
            currencies->SetLostCurrencyString(key + ";");
            currencies->ChangeCurrency(key, -1, false);
        }
        box->OpenHatching();
    });
}

// `OnComplete` runs immediately when the box has no lock graphic, and otherwise after `animTime`,
// so callers must not rely on it being deferred.
void HatchableBox::RemoveLock(float animTime, std::function<void()> OnComplete) {
    SoundManager::Play(transform(), &boxUnlockedSound);
    lockRemoved = true;
    engine::GameObject* lock = lockGraphic.get();
    if (!lock) {
        if (OnComplete) OnComplete();
        return;
    }
    // The place and colour are saved before the tweens change them, so that AbandonOpening can put
    // the lock back.
    lockStart_ = lock->transform()->localPosition();
    if (auto* picture = lock->GetComponent<engine::SpriteRenderer>()) lockColour_ = picture->color();
    engine::Tweens().MoveLocalY(lock->transform(), lock->transform()->position().y - 1, {.duration = animTime, .target = lock});
    auto* picture = lock->GetComponent<engine::SpriteRenderer>();
    if (!picture) {
        // A lock without a picture has nothing to fade, so an empty tween of the same length
        // serves purely as the timer for `OnComplete`.
        engine::Tweens().Value(0.0f, 1.0f, [](float) {}, {.duration = animTime, .target = lock, .onComplete = std::move(OnComplete)});
        return;
    }
    engine::Ref<engine::SpriteRenderer> pictureRef(picture);
    // The fade alone carries `OnComplete`, not the movement tween, so the callback runs once.
    engine::Tweens().Value(picture->color(), engine::Color{1, 1, 1, 0}, [pictureRef](engine::Color colour) {
        if (engine::SpriteRenderer* p = pictureRef.get()) p->SetColor(colour);
    }, {.duration = animTime, .target = lock, .onComplete = std::move(OnComplete)});
}

// Does nothing without a renderer and sprite, leaving the collider as it was.
void HatchableBox::PlacePicture() {
    engine::SpriteRenderer* picture = spriteRenderer.get();
    if (!picture || !picture->sprite()) return;
    // Sprite height is converted at 100 pixels per unit: a 250-pixel picture is 2.5 units high and
    // is moved to y -1.25.
    const float height = picture->sprite()->rect.height / 100.0f;
    picture->transform()->SetLocalPosition({0, -height * 0.5f, 0});
    // The box's touch area, when it has one, covers its picture.
    if (auto* area = GetComponent<engine::BoxCollider>()) {
        const engine::Bounds bounds = picture->sprite()->bounds();
        // The centre uses the picture's new local position, so the picture has to be moved first.
        area->SetCenter(picture->transform()->localPosition() + bounds.center);
        area->SetSize({bounds.size().x, bounds.size().y, 0.5f});
    }
}

// Call this only after StarArrived has spent the unit, since it always adds one back when the
// currency manager exists. It also empties the recorded lost currency, so the same unit is not
// returned a second time after a restart.
void HatchableBox::AbandonOpening() {
    if (CurrencyManager* currencies = CurrencyManager::Instance.get()) {
        currencies->ChangeCurrency(RewardCurrencyKey(), 1, false);
        currencies->SetLostCurrencyString("");
    }
    // The box stands shut again, lock and all, and can be tapped again.
    if (lockRemoved) {
        lockRemoved = false;
        if (engine::GameObject* lock = lockGraphic.get()) {
            // Tweens still running on the lock would overwrite the restored position and colour,
            // so they are cancelled first.
            engine::Tweens().Cancel(lock);
            lock->transform()->SetLocalPosition(lockStart_);
            if (auto* picture = lock->GetComponent<engine::SpriteRenderer>()) picture->SetColor(lockColour_);
        }
    }
    if (isActive_) PlayBuyableParticles();
    if (ItemManager* registry = ItemManager::Instance.get()) registry->isOpeningItem = false;
    if (TouchControls* touches = TouchControls::Instance.get()) touches->EnableTouches(true);
}
