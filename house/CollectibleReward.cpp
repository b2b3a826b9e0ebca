/*
 * Runs a currency token lying in the house, from its appearance to its payout. A new token gets a
 * fresh record that is registered and saved at once, and a restored one takes over its saved
 * record; both then pulse until collected. StartDropAnimation or the restore leads to Drop, which
 * starts the fall and the expiry clock that Update advances each frame. A tap or the expired clock
 * ends in CollectReward, which pays, removes the record and destroys the object. The record must
 * be set before the currency, because the key is written into it.
 */
#include "house/CollectibleReward.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"
#include "creatures/IHouseForCreatures.h"
#include "foundation/common/HouseFloor.h"
#include "foundation/currency/CurrencyManager.h"
#include "foundation/currency/CurrencyManagerData.h"
#include "foundation/sound/SoundManager.h"
#include "foundation/touch/TouchControls.h"
#include "house/HouseController.h"
#include "house/HouseManager.h"
#include "house/camera/DepthScaler.h"
#include "kit/analytics/AnalyticsWrapper.h"
#include "platform/Log.h"
#include "screens/TutorialManager.h"
#include "story/StoryTimeManager.h"

namespace {

constexpr float kGrowTime = 0.1f;
constexpr float kPulseTime = 0.9f;
// Seconds a burst stays after its particles end: a 0.4 second burst is destroyed after 0.9.
constexpr float kBurstExtra = 0.5f;
/// Catalogue pictures carry only their art's name; the token draws them at this size.
constexpr float kArtPixels = 128;

// Returns a sprite that has a size as it is, and null stays null. Otherwise a new sprite with the
// same name and texture is made, so the catalogue's shared one is not altered.
std::shared_ptr<engine::Sprite> Sized(const std::shared_ptr<engine::Sprite>& sprite) {
    if (!sprite) return nullptr;
    if (sprite->rect.width > 0 && sprite->rect.height > 0) return sprite;
    return engine::Sprite::Create(sprite->name, sprite->texture, {0, 0, kArtPixels, kArtPixels});
}

// Without a story manager no story counts as playing, so automatic pickup is not held back.
bool StoryPlaying() {
    StoryTimeManager* stories = StoryTimeManager::Instance.get();
    return stories && stories->isStoryTimePlaying();
}

}  // namespace

// The body is kinematic and without gravity because Fall moves the transform itself; physics
// moving it as well would fight that. The depth scaler stays off until an animated drop turns it
// on.
void CollectibleReward::Awake() {
    rb = GetComponent<engine::Rigidbody>();
    if (!rb) rb = gameObject()->AddComponent<engine::Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetUseGravity(false);
    if (auto* scaler = GetComponent<DepthScaler>()) scaler->SetEnabled(false);
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

// The pulse loops without end, so it has to be stopped here.
void CollectibleReward::OnDestroy() { pulse_.Cancel(); }

// The key is stored before the catalogue is asked, so a currency without pictures still pays out
// under its own name and only the picture is missing.
void CollectibleReward::SetCurrency(const std::string& currencyKey) {
    data->key = currencyKey;
    const CurrencyManagerData* catalogue = CurrencyManagerData::Instance();
    if (!catalogue || !catalogue->ValueExists(currencyKey)) {
        platform::Log::Warning("CollectibleReward: the currency \"" + currencyKey + "\" has no pictures");
        return;
    }
    const CurrencyData currency = catalogue->GetValue(currencyKey);
    if (spriteRenderer) spriteRenderer->SetSprite(Sized(currency.sprite));
    if (spriteBorderRenderer) spriteBorderRenderer->SetSprite(Sized(currency.spriteBorder));
}

void CollectibleReward::Init(const std::string& currencyName, int amount, bool startInvisible, engine::Vec3 force,
                             bool showHintIfNotPickedUp, const std::string& id, bool expires, bool dropAnimated) {
    data = std::make_shared<CollectibleData>();
    data->type = CollectibleType::Currency;
    // Must be read before the token is shrunk to zero below, as this is the size it grows back to.
    scale = transform()->localScale();
    dropForce = force;
    data->amount = amount;
    data->showHintIfNotPickedUp = showHintIfNotPickedUp;
    data->expires = expires;
    data->dropAnimated = dropAnimated;
    data->position = transform()->position();
    data->id = id;
    SetCurrency(currencyName);
    HouseManager* records = HouseManager::Instance.get();
    // The record has to be in the manager's list before the save further down, or the save would
    // not include it.
    if (records) records->AddCollectable(data);
    if (startInvisible) transform()->SetLocalScale(engine::Vec3::zero());
    // Saved before it shows: a pickup made is a pickup kept, even if the app dies in its drop.
    if (records) records->SaveCollectableItems();
    StartPulsating();
}

// Restores a token from its record without adding the record again. The force is zero, so a token
// with an animated drop falls straight down from its saved position, and Drop(false) skips a save
// that would only repeat what was just loaded.
void CollectibleReward::Init(const std::shared_ptr<CollectibleData>& saved) {
    if (!saved) return;
    data = saved;
    scale = transform()->localScale();
    SetCurrency(saved->key);
    transform()->SetPosition(saved->position);
    dropForce = engine::Vec3::zero();
    Drop(false);
    CheckForPlayableHint();
    StartPulsating();
}

// A visible token drops at once. One that started invisible, with zero scale, first grows to its
// remembered size for 0.1 seconds and drops when that ends.
void CollectibleReward::StartDropAnimation() {
    if (transform()->localScale() != engine::Vec3::zero()) {
        Drop(true);
        return;
    }
    // The callback runs later, when the token may be gone, so it holds a Ref that can be tested
    // instead of a bare pointer.
    engine::Ref<CollectibleReward> self = this;
    engine::Tweens().Scale(transform(), scale, {.duration = kGrowTime, .target = this, .onComplete = [self] {
                                                    if (self) self->Drop(true);
                                                }});
}

// Starts the fall if the record asks for one; otherwise the token stays where it is. Either way
// the sound plays and the expiry clock starts.
void CollectibleReward::Drop(bool save) {
    if (data->dropAnimated) {
        if (auto* scaler = GetComponent<DepthScaler>()) scaler->SetEnabled(true);
        falling = true;
        fallVelocity = dropForce;
    }
    // Recorded before the save so that the save has it. For a falling token this is where the fall
    // begins, not where it lands.
    data->position = transform()->position();
    SoundManager::Play(transform(), &spawnSound);
    if (save)
        if (HouseManager* records = HouseManager::Instance.get()) records->SaveCollectableItems();
    // The clock starts here and not in Init, so time spent waiting for the drop does not count
    // towards automatic pickup.
    currentPickUpTime = 0;
    countTime = true;
}

void CollectibleReward::CheckForPlayableHint() {
    if (!data->showHintIfNotPickedUp) return;
    engine::Ref<CollectibleReward> self = this;
    DelayedCall(TutorialManager::currencyHintTimeOut, [self] {
        // The token may have been destroyed, or collected and still awaiting destruction, by the
        // time the delay ends; neither should get a hint.
        if (!self || self->collected_) return;
        if (TutorialManager* tutorial = TutorialManager::Instance.get()) tutorial->ShowCollectableHint(self->transform());
    });
}

// Fades the border from its present colour to transparent white and back, 0.9 seconds each way.
// The old pulse is cancelled first, since two running at once would both write the colour.
void CollectibleReward::StartPulsating() {
    pulse_.Cancel();
    engine::SpriteRenderer* border = spriteBorderRenderer.get();
    if (!border) return;
    engine::Ref<engine::SpriteRenderer> target = border;
    pulse_ = engine::Tweens().Value(border->color(), engine::Color{1, 1, 1, 0},
                                    [target](engine::Color c) {
                                        if (target) target->SetColor(c);
                                    },
                                    {.duration = kPulseTime, .ease = engine::Ease::InOutSine,
                                     .loops = engine::TweenDef::kInfiniteLoops, .pingPong = true, .target = this});
}

void CollectibleReward::HidePulsating(bool hide) {
    if (spriteBorderRenderer) spriteBorderRenderer->gameObject()->SetActive(!hide);
}

// Changes the alpha alone, so the sprite keeps its tint.
void CollectibleReward::SetMaterialAlpha(float alpha) {
    if (!spriteRenderer) return;
    engine::Color c = spriteRenderer->color();
    c.a = alpha;
    spriteRenderer->SetColor(c);
}

void CollectibleReward::StartFadeInAnimation(float seconds) {
    // Set straight away, so the token is not seen at full strength before the first tween step.
    SetMaterialAlpha(0);
    engine::Ref<CollectibleReward> self = this;
    engine::Tweens().Value(0.0f, 1.0f, [self](float a) {
        if (self) self->SetMaterialAlpha(a);
    }, {.duration = seconds, .target = this});
}

void CollectibleReward::StartSlideInAnimation(engine::Vec3 startPosition, float seconds) {
    // The goal is the token's present place, so it has to be read before the token is moved to the
    // start.
    const engine::Vec3 goal = transform()->position();
    transform()->SetPosition(startPosition);
    engine::Tweens().Move(transform(), goal, {.duration = seconds, .target = this});
}

// Begins a touch that may turn out to be a tap or a drag; the two methods below add up the
// movement and decide.
void CollectibleReward::OnClickStart(engine::Vec3 touchPos) {
    lastPos = touchPos;
    distanceMoved = 0;
}

void CollectibleReward::OnClickContinue(engine::Vec3 touchPos) {
    // Sums the path and not the distance from the start: 3 units right and 3 back count as 6. The
    // sum never shrinks, so a touch that went too far cannot become a tap again.
    distanceMoved += (touchPos - lastPos).Magnitude();
    if (distanceMoved > maxDrag)
        if (TouchControls* hub = TouchControls::Instance.get()) {
            // Past the limit the finger is taken to be scrolling the house, so its touch is handed
            // to the camera.
            if (auto touch = hub->GetClosestTouch({touchPos.x, touchPos.y})) hub->ChangeTouchToCameraScroll(*touch);
        }
    lastPos = touchPos;
}

void CollectibleReward::OnClickEnd(engine::Vec3) {
    // Both comparisons are strict, so a path of exactly maxDrag neither scrolls nor collects.
    if (distanceMoved < maxDrag) CollectReward();
}

// Plays the prefab's effect if there is one, otherwise builds a growing sparkle. The burst is an
// object of its own because the token is destroyed in the same collection.
void CollectibleReward::Burst() {
    engine::GameObject* burst = particle ? engine::Instantiate(*particle) : nullptr;
    if (!burst) {
        burst = engine::GameObject::Create("CollectBurst");
        auto* system = burst->AddComponent<engine::ParticleSystem>();
        system->main().loop = false;
        system->main().duration = 0.4f;
        system->main().startLifetime = 0.4f;
        auto* picture = burst->AddComponent<engine::SpriteRenderer>();
        picture->SetSprite(engine::Sprite::Create("effects/sparkle", nullptr, {0, 0, kArtPixels, kArtPixels}));
        // One above the token, so the sparkle is drawn over it.
        picture->SetSortingOrder(spriteRenderer ? spriteRenderer->sortingOrder() + 1 : 30);
        engine::Tweens().Scale(burst->transform(), {1.6f, 1.6f, 1.6f}, {.duration = 0.4f, .target = burst});
    }
    burst->transform()->SetPosition(transform()->position());
    float duration = 0.4f;
    if (auto* system = burst->GetComponent<engine::ParticleSystem>()) {
        // Only a prefab burst takes over the token's picture; the sparkle built above keeps its
        // own.
        if (spriteRenderer)
            if (auto* picture = burst->GetComponent<engine::SpriteRenderer>(); picture && particle)
                picture->SetSprite(spriteRenderer->sprite());
        system->Play();
        duration = system->main().duration;
    }
    engine::Destroy(burst, duration + kBurstExtra);
}

// Reached by a tap and by the expiry clock, so the flag makes sure the amount is paid once, even
// if the object outlives this call for a moment.
void CollectibleReward::CollectReward() {
    if (collected_) return;
    collected_ = true;
    countTime = false;
    SoundManager::Play(&clickSound);
    Burst();
    if (TutorialManager* tutorial = TutorialManager::Instance.get()) tutorial->HideCollectableHint();
    if (CurrencyManager* currencies = CurrencyManager::Instance.get()) {
        HouseController* house = HouseController::Instance.get();
        // The star currency's name comes from the house when there is one, otherwise from the
        // currency manager. Stars go through AddCoins with the token's position, while other
        // currencies are changed directly.
        const std::string star = house ? house->rewardStarCurrency.name : currencies->starCurrency.name;
        if (data->key == star)
            currencies->AddCoins(data->amount, transform()->position());
        else
            currencies->ChangeCurrency(data->key, data->amount, false);
    } else {
        platform::Log::Error("CollectibleReward: no currency manager to pay " + data->key);
    }
    if (HouseController* house = HouseController::Instance.get()) house->DeleteCollectable(this);
    HouseManager* records = HouseManager::Instance.get();
    if (records) records->RemoveCollectable(data, false);
    engine::Destroy(gameObject());
    // Saved after the record is removed, so a paid token does not come back on the next start.
    if (records) records->SaveCollectableItems();
    AnalyticsWrapper::TrackEventOnce(COLLECTED_CURRENCY_SAVEDATA_KEY, COLLECTED_CURRENCY_SAVEDATA_KEY);
}

// Moves the token one frame: gravity changes the velocity first, and the new velocity then moves
// the position. The depth is clamped before the floor height is looked up, so the height belongs
// to the place where the token really is.
void CollectibleReward::Fall(float deltaTime) {
    engine::Vec3 p = transform()->position();
    fallVelocity.y -= FALL_GRAVITY * deltaTime;
    p += fallVelocity * deltaTime;
    p.z = std::clamp(p.z, housefloor::DRAG_FRONT_Z, housefloor::DRAG_BACK_Z);
    const float rest = housefloor::LiveFloorYFromZ(p.z) + REST_HEIGHT;
    // Landing needs downward movement, so a token thrown upwards from floor level is not stopped
    // in its first frame. It is then set exactly on its rest height, undoing any overshoot of a
    // long frame.
    if (p.y <= rest && fallVelocity.y <= 0) {
        p.y = rest;
        falling = false;
        fallVelocity = engine::Vec3::zero();
    }
    transform()->SetPosition(p);
}

void CollectibleReward::Update() {
    const float dt = engine::Time::deltaTime();
    // Comes before the early return, so tokens that never expire still fall.
    if (falling) Fall(dt);
    if (!data->expires || !countTime || collected_) return;
    currentPickUpTime += dt;
    // The clock runs through a story; the pickup waits for the story's end to pay.
    if (currentPickUpTime >= timeToAutomaticPickup && !StoryPlaying()) {
        countTime = false;
        CollectReward();
    }
}
