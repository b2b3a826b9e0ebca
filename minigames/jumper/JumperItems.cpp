/*
 * Runs a pick-up from the moment it is put on a tile until it goes back to the level generator's
 * pool. Init links item and tile and subscribes to events of the tile, the player and the world,
 * which drive the item together with Tick. A landing calls the kind's OnCollect at once, while a
 * magnet in reach starts a flight that Tick ends with the same OnCollect. The kinds hand out their
 * reward there and call DestroyItem, after which Tick shrinks the item and releases it.
 * ClearReferences has to come before a release, since the object is used again on another tile.
 */
#include "minigames/jumper/JumperItems.h"

#include <algorithm>

#include "minigames/jumper/JumperWorld.h"

namespace JumperV3 {

namespace {
// Tick divides by both times, so neither may be 0.
constexpr float FLIGHT_SECONDS = 0.5f;
constexpr float SHRINK_SECONDS = 0.3f;
}  // namespace

PlatformItem::~PlatformItem() = default;

// newTile must not be null. The handlers hold `this`, so a linked item has to go through
// ClearReferences before its next Init; otherwise the tokens are overwritten and the old handlers
// can no longer be removed.
void PlatformItem::Init(GridTile* newTile) {
    tile = newTile;
    tile->platformItem = this;
    collectToken_ = tile->OnJumpOnPlatform.Add([this](bool activated) { OnCollect(activated); });
    releaseToken_ = tile->OnReleasePlatform.Add([this](BasePlatform* platform) { OnReleasePlatform(platform); });
    jumpToken_ = world.player.OnJump.Add([this](int level) { OnPlayerJumpOnPlatform(level); });
    magnetToken_ = world.OnUseMagnet.Add([this](bool use) { OnUseMagnet(use); });
    pauseToken_ = world.OnPause.Add([this](bool pause) { OnPauseGame(pause); });
    // A pooled object still carries the state of its last use, so flags, timers and scale start
    // afresh here.
    isBeingDestroyed = false;
    isBeingCollected = false;
    flying_ = false;
    shrinkTime_ = -1;
    scale = defaultScale;
    position = tile->GetPlatformPos() + offset;
}

void PlatformItem::Unsubscribe() {
    if (tile) {
        tile->OnJumpOnPlatform.Remove(collectToken_);
        tile->OnReleasePlatform.Remove(releaseToken_);
    }
    world.player.OnJump.Remove(jumpToken_);
    world.OnUseMagnet.Remove(magnetToken_);
    world.OnPause.Remove(pauseToken_);
    collectToken_ = releaseToken_ = jumpToken_ = magnetToken_ = pauseToken_ = 0;
}

void PlatformItem::ClearReferences() {
    Unsubscribe();
    // The tile may already point to another item, and that link must stay.
    if (tile && tile->platformItem == this) tile->platformItem = nullptr;
    tile = nullptr;
}

// Skips the shrink. Stopping both movements makes IsMoving false, so a later Tick does not release
// the same item a second time.
void PlatformItem::DestroyItemFast() {
    ClearReferences();
    flying_ = false;
    shrinkTime_ = -1;
    world.levelGenerator.ReleasePlatformItem(this);
}

// Only starts the shrink; Tick does the release. Until then the tile link and the subscriptions
// stay, so events still arrive, and isBeingDestroyed makes the landing, magnet and jump handlers
// ignore them. A released platform still ends the shrink at once through DestroyItemFast.
void PlatformItem::DestroyItem() {
    isBeingDestroyed = true;
    flying_ = false;
    shrinkTime_ = 0;
    world.levelGenerator.ItemStartedMoving(this);
}

void PlatformItem::OnUseMagnet(bool) {
    if (!world.isMagnetActive || type == PlatformItemType::AdForBooster || immuneToMagnet) return;
    if (isBeingCollected || isBeingDestroyed) return;
    // Compares squares, so no root is needed, and z does not count. With a reach of 2, an item 1
    // across and 1 up gives 1 + 1 <= 4 and is pulled.
    const engine::Vec3 d = position - world.player.position;
    if (d.x * d.x + d.y * d.y <= RewardsMagnet::magnetEffectiveDistance * RewardsMagnet::magnetEffectiveDistance)
        OnCollectDelay();
}

void PlatformItem::OnCollect(bool) {
    world.host.PlaySound("itemCollect");
    if (type != PlatformItemType::AdForBooster) world.host.PlaySound("reactionUseBoost");
    if (tile) tile->platformInfo->savedPlatformItem = -1;
}

void PlatformItem::OnCollectDelay() {
    isBeingCollected = true;
    flying_ = true;
    flightTime_ = 0;
    flightFrom_ = position;
    // A pull that starts while the game is not running waits for OnPauseGame(false).
    flightPaused_ = !world.isGameRunning;
    world.levelGenerator.ItemStartedMoving(this);
    // A pulled item belongs to the player now: landing on its old platform no longer collects it.
    if (tile) {
        tile->OnJumpOnPlatform.Remove(collectToken_);
        collectToken_ = 0;
    }
}

void PlatformItem::OnPlayerJumpOnPlatform(int level) {
    if (!tile || isBeingDestroyed || isBeingCollected || poolState != ObjectState::Active) return;
    // An item on row 4 stays when the player jumps to level 7 (7 < 7 fails) and is released at
    // level 8.
    if (tile->row() + 3 < level) {
        ClearReferences();
        world.levelGenerator.ReleasePlatformItem(this);
    }
}

void PlatformItem::Tick(float deltaTime) {
    // The shrink goes before the flight. After 0.15 s `left` is 0.5 and the item has half its
    // default scale; a frame that overshoots is held at 0 rather than turning the scale negative.
    if (shrinkTime_ >= 0) {
        shrinkTime_ += deltaTime;
        const float left = std::max(0.0f, 1 - shrinkTime_ / SHRINK_SECONDS);
        scale = defaultScale * left;
        if (shrinkTime_ >= SHRINK_SECONDS) {
            shrinkTime_ = -1;
            ClearReferences();
            isBeingDestroyed = false;
            world.levelGenerator.ReleasePlatformItem(this);
        }
        return;
    }
    if (!flying_ || flightPaused_) return;
    flightTime_ += deltaTime;
    // Held at 1 so that a long frame ends on the player and not beyond. After 0.25 s t is 0.5,
    // halfway between the start and the player's present position.
    const float t = std::min(1.0f, flightTime_ / FLIGHT_SECONDS);
    // Follows the player while it moves.
    position = flightFrom_ + (world.player.position - flightFrom_) * t;
    if (t >= 1) {
        flying_ = false;
        OnCollect(true);
    }
}

// --- currency ---

void CurrencyItem::Init(GridTile* newTile) {
    // On the finish row SetCurrency overwrites amount and currencyReward, so the item's own values
    // are saved once, before that can happen. Without them an item reused on a lower row would
    // still pay the final reward.
    if (!ownRead_) {
        ownCurrency_ = currencyReward;
        ownAmount_ = amount;
        ownRead_ = true;
    }
    PlatformItem::Init(newTile);
    type = PlatformItemType::Currency;
    // Takes back the immunity left over from an earlier use on the finish row.
    immuneToMagnet = false;
    if (newTile->row() == world.currentLevelHeight) {
        SetCurrency(finishAmount, world.finalReward);
        SetImmune(true);
    } else {
        SetCurrency(ownAmount_, ownCurrency_);
    }
}

void CurrencyItem::SetCurrency(int newAmount, const std::string& newCurrency) {
    amount = newAmount;
    currencyReward = newCurrency;
    itemSprite = "Sprites/Currencies/" + newCurrency;
    // An amount of 0 still shows one picture.
    pictureCount = std::max(1, newAmount);
}

void CurrencyItem::OnCollect(bool playerActivated) {
    if (isBeingDestroyed) return;  // collected once, whatever reaches it next
    PlatformItem::OnCollect(playerActivated);
    world.player.PlayCollectCurrencyParticle();
    world.host.AddReceivedAward(currencyReward, amount);
    world.AddCollectedCurrency(currencyReward, amount);
    DestroyItem();
}

// --- boosters ---

namespace {
const char* BoosterSprite(Booster booster) {
    return booster == Booster::Magnet ? "jumper/magnet" : "jumper/jetpack";
}
}  // namespace

void BoosterItem::Init(GridTile* newTile) {
    PlatformItem::Init(newTile);
    type = PlatformItemType::Booster;
    // The booster follows from the level seed and the tile's position: draw 0 gives the jetpack,
    // another draw the magnet.
    const TileDraws draws = DrawTile(world.levelGenerator.seed, newTile->gridPos);
    boosterReward = draws.boosterDraw == 0 ? Booster::JetPack : Booster::Magnet;
    itemSprite = BoosterSprite(boosterReward);
}

void BoosterItem::OnCollect(bool playerActivated) {
    if (isBeingDestroyed) return;  // collected once, whatever reaches it next
    PlatformItem::OnCollect(playerActivated);
    // The callback captures the booster and the host instead of `this`, so it does not depend on
    // an item that may be back in its pool or on another tile by then.
    const Booster booster = boosterReward;
    IJumperHost& host = world.host;
    host.PlayParticle(JumperParticle::CollectBooster, position);
    host.FlyToHud(booster == Booster::Magnet ? HudTarget::MagnetButton : HudTarget::JetPackButton, itemSprite,
                  position, [&host, booster] { host.ChangeBoosterAmount(booster, 1); });
    DestroyItem();
}

void BoosterTokenItem::Init(GridTile* newTile) {
    PlatformItem::Init(newTile);
    type = PlatformItemType::BoosterToken;
    itemSprite = "jumper/booster_token";
}

void BoosterTokenItem::OnCollect(bool playerActivated) {
    if (isBeingDestroyed) return;  // collected once, whatever reaches it next
    PlatformItem::OnCollect(playerActivated);
    IJumperHost& host = world.host;
    host.FlyToHud(HudTarget::BoosterRing, itemSprite, position, [&host] { host.AddBoosterProgress(0.25f); });
    DestroyItem();
}

void AdItem::Init(GridTile* newTile) {
    PlatformItem::Init(newTile);
    type = PlatformItemType::AdForBooster;
    itemSprite = "jumper/ad_offer";
}

void AdItem::OnCollect(bool playerActivated) {
    // A call with false leaves the offer standing and the tile's saved item untouched.
    if (!playerActivated || isBeingDestroyed) return;
    PlatformItem::OnCollect(playerActivated);
    world.host.OpenWatchAd();
    DestroyItem();
}

std::unique_ptr<PlatformItem> MakePlatformItem(PlatformItemType type, JumperWorld& world) {
    switch (type) {
        case PlatformItemType::Currency: return std::make_unique<CurrencyItem>(world);
        case PlatformItemType::Booster: return std::make_unique<BoosterItem>(world);
        case PlatformItemType::AdForBooster: return std::make_unique<AdItem>(world);
        case PlatformItemType::BoosterToken: return std::make_unique<BoosterTokenItem>(world);
    }
    // Reached only by a value outside the enum; the caller still gets an object.
    return std::make_unique<CurrencyItem>(world);
}

}  // namespace JumperV3
