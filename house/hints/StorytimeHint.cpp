/*
 * Runs the marker of a startable story: it pulses, sparkles when the story's price can be paid,
 * and opens the story on a tap. Init reads the prices and subscribes to currency and
 * creature-stage changes, which re-evaluate the price. A press goes either to the purchase pop-up
 * or to PlayOpening, which blocks touches, flies a currency unit to the lock, drops the lock and
 * then asks the story manager to open. OpeningEnd makes sure such an opening is answered exactly
 * once, and a refusal puts the lock, the touches and the marker back.
 */
#include "house/hints/StorytimeHint.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>

#include "creatures/registry/AnimalManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/WholeNumber.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "foundation/currency/CurrencyItem.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/ICurrencyFlight.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/touch/TouchControls.h"
#include "foundation/touch/TouchInput.h"
#include "house/hints/HintManager.h"
#include "platform/Log.h"
#include "screens/ItemPurchasePopUp.h"
#include "screens/TutorialManager.h"
#include "story/IStoryHouse.h"
#include "story/IStoryRunWorld.h"
#include "story/StoryTimeManager.h"
#include "story/StoryTimeManagerData.h"

namespace {

// Crafted-item kinds 0 and 1 are the ones GetEvaluatePrice accepts; template 0 is used when a
// price names none.
constexpr int kDrawing = 0, kHat = 1, kPicture = 0;
/// Seconds the lock takes to drop when the story opens.
constexpr float kOpeningLockTime = 0.5f;

std::shared_ptr<StoryTimeScriptableObject> StoryOf(const std::string& key) {
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    return stories && stories->manager ? stories->manager->GetStoryTime(key) : nullptr;
}

/// The kind and template a crafted price asks for, or none when it cannot be paid (malformed).
std::optional<std::pair<int, int>> CraftedKind(const std::string& value) {
    // "1" gives kind 1 with template 0, and "1|4|x" gives kind 1 with template 4. Text with
    // neither a number nor a bar gives 0 and 0, while "1|4" gives none because the second bar is
    // required.
    if (auto kind = engine::ParseWholeNumber(value)) return std::pair{*kind, kPicture};
    const std::size_t bar = value.find('|');
    if (bar == std::string::npos) return std::pair{kDrawing, kPicture};
    const std::size_t second = value.find('|', bar + 1);
    auto kind = engine::ParseWholeNumber(std::string_view(value).substr(0, bar));
    auto type = second == std::string::npos ? std::nullopt
                                            : engine::ParseWholeNumber(std::string_view(value).substr(bar + 1, second - bar - 1));
    if (!kind || !type) return std::nullopt;
    return std::pair{*kind, *type};
}

}  // namespace

void StorytimeHint::Init(const std::string& st, float hintTimeout) {
    storyKey_ = st;
    // Markers made together must not pulse in step.
    animationTime += engine::Random::Current().Range(-0.1f, 0.1f) * animationTime;
    // Scaled to nothing until Show sets it to 1, so the marker does not flash up while hints are
    // held back.
    if (child) child->transform()->SetLocalScale({0, 0, 0});
    prices.clear();
    if (auto story = StoryOf(st)) {
        for (const StoryTimePriceRequirement& price : story->price) {
            // Just the currency prices are parsed and kept here; crafted-item prices are read from
            // the story again at each evaluation.
            if (price.type != StoryTimePriceRequirementType::Currency) continue;
            std::string error;
            if (auto parsed = StoryTimePrice::Parse(price.value, error))
                prices.push_back(*parsed);
            else
                platform::Log::Error("StorytimeHint: a price of story " + st + " is unusable: " + error);
        }
    }
    EvaluatePrice();
    currencyToken_ = CurrencyManager::OnCurrencyUpdated.Add(this, [this](std::string, int) { EvaluatePrice(); });
    stageToken_ = AnimalManager::OnAnimalStateChanged.Add(
        this, [this](const std::string&, AnimalManager::AnimalStage) { EvaluatePrice(); });
    // Comes last because it calls the virtual Show or Hide, and Show evaluates the prices gathered
    // above.
    PressableHint::Init(st, hintTimeout);
}

void StorytimeHint::OnDestroy() {
    // Both events are static and outlast the marker, so its handlers must be taken off. The pulse
    // loops forever and would not end by itself.
    CurrencyManager::OnCurrencyUpdated.Remove(currencyToken_);
    AnimalManager::OnAnimalStateChanged.Remove(stageToken_);
    if (tweenId.IsRunning()) tweenId.Cancel();
}

// Runs on set-up and on every currency or stage change. A payable story is queued for preloading
// at low priority; Show calls GetEvaluatePrice directly and so queues nothing.
void StorytimeHint::EvaluatePrice() {
    if (!GetEvaluatePrice()) return;
    if (StoryTimeManager* stories = StoryTimeManager::Instance.get())
        stories->AddStoryTimeToPreloader(storyKey_, LoadPriority::Low);
}

// Despite its name this also stores enoughCurrency and switches the sparkle. A story without
// prices is payable; one with a currency price is not while there is no CurrencyManager.
bool StorytimeHint::GetEvaluatePrice() {
    bool payable = true;
    CurrencyManager* currencies = CurrencyManager::Instance.get();
    for (const StoryTimePrice& price : prices)
        if (!currencies || currencies->GetCurrencyAmount(price.currency.name) < price.amount) payable = false;
    if (auto story = StoryOf(storyKey_); story && payable) {
        for (const StoryTimePriceRequirement& price : story->price) {
            if (price.type != StoryTimePriceRequirementType::CraftedItem) continue;
            auto kind = CraftedKind(price.value);
            IStoryRunWorld* world = engine::Service<IStoryRunWorld>::Get();
            // Each crafted price needs at least one free item of its kind and template. An
            // unreadable price, another kind or no story world makes the story unpayable.
            if (!kind || (kind->first != kDrawing && kind->first != kHat) || !world ||
                world->FreeCraftedItemsCount(kind->first, kind->second) <= 0) {
                payable = false;
                break;
            }
        }
    }
    enoughCurrency = payable;
    // Re-evaluation can happen while the marker is hidden, so the sparkle also depends on
    // IsShown().
    ShowCurrencyAnimation(payable && IsShown());
    return payable;
}

void StorytimeHint::ShowCurrencyAnimation(bool canShow) {
    TutorialManager* tutorial = TutorialManager::Instance.get();
    if (canShow) {
        if (tutorial) tutorial->ShowClickStoryHint(transform());
        if (buyableParticles) {
            buyableParticles->Play();
        } else if (buyableParticlesPrefab) {
            // The sparkle is made on first need as a child of the marker, then kept and replayed.
            if (engine::GameObject* sparkle = engine::Instantiate(*buyableParticlesPrefab, transform())) {
                sparkle->transform()->SetLocalPosition({0, 0.8f, -0.1f});
                buyableParticles = sparkle->GetComponentInChildren<engine::ParticleSystem>(true);
                if (buyableParticles) buyableParticles->Play();
            }
        }
        return;
    }
    if (tutorial) tutorial->HideClickStoryHint();
    if (buyableParticles) buyableParticles->Stop(true);
}

void StorytimeHint::Show() {
    if (HeldBack()) {
        Hide();
        return;
    }
    if (child) {
        child->SetActive(true);
        // Show may be called on a marker already shown, for instance after a refused opening; a
        // running pulse is left alone so that it does not jump or double.
        if (!tweenId.IsRunning()) {
            child->transform()->SetLocalScale({1, 1, 1});
            tweenId = engine::Tweens().Scale(child->transform(), animationSize,
                                             {.duration = animationTime,
                                              .ease = engine::Ease::InOutSine,
                                              .loops = engine::TweenDef::kInfiniteLoops,
                                              .pingPong = true,
                                              .target = child.get()});
        }
    }
    GetEvaluatePrice();
    // IsShown() is still false on a first Show, so the evaluation above has just stopped the
    // sparkle. This call starts it, as the flags are set only at the end.
    ShowCurrencyAnimation(enoughCurrency);
    if (boxCollider) boxCollider->SetSize(colliderSize);
    PressableHint::Show();
}

void StorytimeHint::Hide() {
    // A zero size takes the taps away without touching the enabled flag, which DisableCollider and
    // RestoreLock use for the opening.
    if (boxCollider) boxCollider->SetSize({0, 0, 0});
    if (tweenId.IsRunning()) tweenId.Cancel();
    tweenId = {};
    if (child) {
        child->transform()->SetLocalScale({0, 0, 0});
        child->SetActive(false);
    }
    PressableHint::Hide();
    // The base Hide has already cleared IsShown(), so this always takes the stopping branch.
    ShowCurrencyAnimation(enoughCurrency && IsShown());
}

void StorytimeHint::OnHintPress() { PressStorytimeHint(); }

// Replaces the base press, which would hide the marker first: the lock's drop has to be seen on
// it.
void StorytimeHint::PressStorytimeHint() {
    if (TouchControls* touches = TouchControls::Instance.get(); touches && touches->IsDragging()) return;
    if (storyKey_.empty()) return;
    // Not hidden first: the opening hides the marker itself.
    engine::Ref<StorytimeHint> self(this);
    ItemPurchasePopUp* popUp = ItemPurchasePopUp::Instance.get();
    if (popUp && OfferedWithoutCurrency(storyKey_)) {
        // Nothing to pay with: the pop-up shows how to earn a unit, and opens the story once one comes.
        const engine::Vec3 at = transform()->position();
        const std::string key = storyKey_;
        // The pop-up may answer much later, so the key is copied and the opening starts only if
        // the marker still exists.
        popUp->Open({at.x, at.y}, nullptr, nullptr, key, [self, key](bool purchased) {
            if (purchased && self) PlayOpening(key, nullptr);
        });
        return;
    }
    PlayOpening(storyKey_, [self](bool success) {
        // Show re-evaluates the price, so a refused marker comes back with its sparkle up to date.
        if (StorytimeHint* hint = self.get(); hint && !success) hint->Show();
    });
}

void StorytimeHint::OnClickStart(engine::Vec3 touchPos) {
    tapTravel.Start(touchPos);
}

void StorytimeHint::OnClickContinue(engine::Vec3 touchPos) {
    tapTravel.Continue(touchPos, maxDrag);
}

void StorytimeHint::OnClickEnd(engine::Vec3) {
    // A touch that travelled beyond maxDrag is a drag, not a press, so dragging across the marker
    // opens nothing.
    if (tapTravel.IsTap(maxDrag)) OnHintPress();
}

void StorytimeHint::DisableCollider() {
    if (boxCollider) boxCollider->SetEnabled(false);
}

void StorytimeHint::RemoveLock(float animTime, std::function<void()> onComplete) {
    // RestoreLock returns the lock to this place, so it has to be stored before the drop moves it.
    if (lockGraphic) lockStart_ = lockGraphic->transform()->localPosition();
    // Without a lock the completion runs at once, inside this call, so callers must be ready for
    // that.
    if (!lockGraphic) {
        if (onComplete) onComplete();
        return;
    }
    engine::Transform* lock = lockGraphic->transform();
    engine::Tweens().MoveLocalY(lock, lock->position().y - 1, {.duration = animTime, .target = lockGraphic.get()});
    auto* picture = lockGraphic->GetComponent<engine::SpriteRenderer>();
    if (!picture) {
        // With no picture to fade, an empty tween serves as the timer, so onComplete still comes
        // after animTime.
        engine::Tweens().Value(0.0f, 1.0f, [](float) {},
                               {.duration = animTime, .target = lockGraphic.get(), .onComplete = std::move(onComplete)});
        return;
    }
    engine::Ref<engine::SpriteRenderer> renderer(picture);
    // The completion hangs on the fade alone. Both tweens target the lock object, which lets
    // RestoreLock cancel them with one call.
    engine::Tweens().Value(picture->color(), engine::Color{1, 1, 1, 0},
                           [renderer](engine::Color color) {
                               if (renderer) renderer->SetColor(color);
                           },
                           {.duration = animTime, .target = lockGraphic.get(), .onComplete = std::move(onComplete)});
}

void StorytimeHint::RestoreLock() {
    if (boxCollider) boxCollider->SetEnabled(true);
    if (!lockGraphic) return;
    // Cancelled before the reset, as a tween still running would move or fade the lock again.
    engine::Tweens().Cancel(lockGraphic.get());
    // Relies on an earlier RemoveLock, the only place that writes lockStart_.
    lockGraphic->transform()->SetLocalPosition(lockStart_);
    if (auto* picture = lockGraphic->GetComponent<engine::SpriteRenderer>()) picture->SetColor({1, 1, 1, 1});
}

namespace {
std::string RewardCurrencyKey() {
    IStoryHouse* house = engine::Service<IStoryHouse>::Get();
    return house ? house->RewardCurrency() : CurrencyManager::DEFAULT_REWARD_CURRENCY;
}
}  // namespace

// True when the story is on offer, none is playing or starting, and less than one reward unit is
// held: a balance of 0 qualifies, 1 does not. Missing managers give false, so the press goes on to
// PlayOpening, which does its own checks.
bool StorytimeHint::OfferedWithoutCurrency(const std::string& stKey) {
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    CurrencyManager* currencies = CurrencyManager::Instance.get();
    if (!stories || !currencies || stories->isStoryTimePlaying() || stories->isStoryTimeStarting) return false;
    const auto& offered = stories->ActiveStoryTimes;
    if (std::find(offered.begin(), offered.end(), stKey) == offered.end()) return false;
    return currencies->GetCurrencyAmount(RewardCurrencyKey()) < 1;
}

namespace {

/// The end of one opening: settled by the lock's completion, or, when the tween that holds it goes
/// without completing, by its destruction as a refusal.
class OpeningEnd {
public:
    explicit OpeningEnd(StorytimeHint::ResultCallback success) : success_(std::move(success)) {}
    // A copy would carry its own settled_ flag, and the callback could then be answered twice.
    OpeningEnd(const OpeningEnd&) = delete;
    OpeningEnd& operator=(const OpeningEnd&) = delete;
    // Reached when the last closure holding the shared opening goes. If Settle has not run by
    // then, the starting flag is cleared first and the caller gets false.
    ~OpeningEnd() {
        if (settled_) return;
        if (StoryTimeManager* owner = StoryTimeManager::Instance.get()) owner->isStoryTimeStarting = false;
        platform::Log::Info("StorytimeHint: an opening ended before its lock dropped; the house takes touches again");
        // An exception leaving a destructor would end the program, so the caller's callback runs
        // inside a guard.
        engine::GuardedCall("StorytimeHint: opening cut short", [&] { Settle(false); });
    }
    void Settle(bool opened) {
        if (settled_) return;
        // Set before the callback, so a nested call or the destructor finds the opening already
        // settled.
        settled_ = true;
        // Touches come back here only on a refusal; after a success this class leaves them as they
        // are.
        if (!opened)
            if (TouchControls* touches = TouchControls::Instance.get()) touches->EnableTouches(true);
        if (success_) success_(opened);
    }

private:
    StorytimeHint::ResultCallback success_;
    bool settled_ = false;
};

}  // namespace

// Opens a story, with the lock animation when the story has a marker. `success` may be null;
// otherwise it gets one answer, either within this call or when the animation ends.
void StorytimeHint::PlayOpening(const std::string& stKey, ResultCallback success) {
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    HintManager* hints = HintManager::Instance.get();
    auto* marker = hints ? dynamic_cast<StorytimeHint*>(hints->GetStoryHint(stKey)) : nullptr;
    if (!stories || !stories->CanOpenStory(stKey)) {
        // Refused: the marker stays and says so (the caller shows it again).
        if (success) success(false);
        return;
    }
    // With no marker there is nothing to animate, so the story opens at once and neither touches
    // nor the starting flag are changed.
    if (!marker) {
        const bool opened = stories->OpenStory(stKey);
        if (success) success(opened);
        return;
    }
    // From here until the opening settles, touches are off and OfferedWithoutCurrency answers
    // false, which keeps a second press from starting alongside.
    stories->isStoryTimeStarting = true;
    if (TouchControls* touches = TouchControls::Instance.get()) touches->EnableTouches(false);
    marker->DisableCollider();
    engine::Ref<StorytimeHint> self(marker);
    // The lock's tween may end without completing (the marker removed mid-drop, the scene gone):
    // whichever way it ends, the touches and the starting flag come back once.
    auto opening = std::make_shared<OpeningEnd>(std::move(success));
    auto dropLock = [self, stKey, opening] {
        StorytimeHint* hint = self.get();
        if (!hint) return;  // the opening's end settles it as refused
        hint->RemoveLock(kOpeningLockTime, [self, stKey, opening] {
            StoryTimeManager* owner = StoryTimeManager::Instance.get();
            if (owner) owner->isStoryTimeStarting = false;
            // The story is asked for only after the lock has dropped, and may still refuse then.
            // Without a story manager that counts as a refusal too.
            const bool opened = owner && owner->OpenStory(stKey);
            // The lock and collider are restored before Settle, so the caller's Show finds a
            // marker that can be tapped again.
            if (!opened)
                if (StorytimeHint* hint = self.get()) hint->RestoreLock();
            opening->Settle(opened);
        });
    };
    // The reward unit the story costs flies from the star bar into the lock first.
    auto intoLock = [self] {
        if (StorytimeHint* hint = self.get()) SoundManager::Play(hint->transform(), &hint->starGoesIntoLockSound);
    };
    // The flight ends at the marker's star position if it has one, otherwise at the marker's own
    // origin.
    engine::Transform* lock = marker->GetStarPosition() ? marker->GetStarPosition() : marker->transform();
    FlyCurrencyFromBar(marker->gameObject(), CurrencyItem(RewardCurrencyKey()).sprite(), lock->position(), {1, 1, 1},
                       std::move(dropLock), std::move(intoLock), true);
}
