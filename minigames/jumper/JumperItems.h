#pragma once
#include <string>

#include "minigames/jumper/JumperGrid.h"

namespace JumperV3 {

class JumperWorld;

/// A pick-up standing on a platform. Taken from its type's pool by the level generator, linked
/// to a tile by Init; collected by a landing, by the magnet's pull or by a jetpack flight.
class PlatformItem {
public:
    explicit PlatformItem(JumperWorld& world) : world(world) {}
    virtual ~PlatformItem();

    JumperWorld& world;
    bool isBeingDestroyed = false;
    bool isBeingCollected = false;
    GridTile* tile = nullptr;
    PlatformItemType type = PlatformItemType::Currency;
    bool immuneToMagnet = false;
    engine::Vec3 defaultScale{1, 1, 1};
    engine::Vec3 offset{0, 0, 0};
    /// World position and scale of the item (the pictures stand inside it).
    engine::Vec3 position;
    engine::Vec3 scale{1, 1, 1};
    /// Out of its pool (Active) or kept in it (Inactive).
    ObjectState poolState = ObjectState::Inactive;
    /// The picture the item shows (art path).
    std::string itemSprite;
    /// Place among the generator's items (creation order), and whether its moving list holds it.
    std::size_t poolIndex = 0;
    bool listedMoving = false;

    PlatformItemType GetPlatformItemType() const { return type; }
    virtual void Init(GridTile* newTile);
    void ClearReferences();
    void OnReleasePlatform(BasePlatform*) { DestroyItemFast(); }
    void DestroyItemFast();
    /// Shrinks to nothing in 0.3 s, then goes back to its pool.
    void DestroyItem();
    virtual void OnUseMagnet(bool use);
    void OnPauseGame(bool pause) { flightPaused_ = pause; }
    /// The base part every kind runs first: sound, reaction, and the tile forgets the item.
    virtual void OnCollect(bool playerActivated);
    /// Flies to the player in 0.5 s (following it), then is collected.
    void OnCollectDelay();
    void OnPlayerJumpOnPlatform(int level);
    /// Flight and shrink steps.
    void Tick(float deltaTime);
    bool IsFlying() const { return flying_; }
    /// Flying to the player or shrinking away: the steps Tick has to take.
    bool IsMoving() const { return flying_ || shrinkTime_ >= 0; }

private:
    void Unsubscribe();
    engine::Event<bool>::Token collectToken_ = 0;
    engine::Event<BasePlatform*>::Token releaseToken_ = 0;
    engine::Event<int>::Token jumpToken_ = 0;
    engine::Event<bool>::Token magnetToken_ = 0;
    engine::Event<bool>::Token pauseToken_ = 0;
    bool flying_ = false;
    bool flightPaused_ = false;
    float flightTime_ = 0;
    engine::Vec3 flightFrom_;
    float shrinkTime_ = -1;
};

class CurrencyItem : public PlatformItem {
public:
    explicit CurrencyItem(JumperWorld& world) : PlatformItem(world) { type = PlatformItemType::Currency; }
    static constexpr int finishAmount = 3;
    std::string currencyReward = "star";
    int amount = 1;
    /// How many pictures it shows, and where (local x, z of each; amount > 1 spreads them).
    int pictureCount = 1;

    void Init(GridTile* newTile) override;
    void SetCurrency(int newAmount, const std::string& newCurrency);
    void SetImmune(bool immune) { immuneToMagnet = immune; }
    void OnCollect(bool playerActivated) override;
    /// Local x of picture i when the amount is above 1.
    static float PictureX(int i) { return -0.3f + 0.3f * i; }

private:
    std::string ownCurrency_ = "star";
    int ownAmount_ = 1;
    bool ownRead_ = false;
};

class BoosterItem : public PlatformItem {
public:
    explicit BoosterItem(JumperWorld& world) : PlatformItem(world) { type = PlatformItemType::Booster; }
    Booster boosterReward = Booster::JetPack;
    void Init(GridTile* newTile) override;
    void OnCollect(bool playerActivated) override;
};

class BoosterTokenItem : public PlatformItem {
public:
    explicit BoosterTokenItem(JumperWorld& world) : PlatformItem(world) { type = PlatformItemType::BoosterToken; }
    void Init(GridTile* newTile) override;
    void OnCollect(bool playerActivated) override;
};

/// The item of AdForBooster, which the generator never places; landing on it offers a booster for an ad.
class AdItem : public PlatformItem {
public:
    explicit AdItem(JumperWorld& world) : PlatformItem(world) { type = PlatformItemType::AdForBooster; }
    void Init(GridTile* newTile) override;
    void OnCollect(bool playerActivated) override;
};

std::unique_ptr<PlatformItem> MakePlatformItem(PlatformItemType type, JumperWorld& world);

}  // namespace JumperV3
