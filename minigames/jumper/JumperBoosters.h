#pragma once

namespace JumperV3 {

class JumperWorld;

/// What both boosters offer the HUD.
class IBooster {
public:
    virtual ~IBooster() = default;
    virtual void Collect() = 0;
    virtual void Use() = 0;
    virtual void Expire() = 0;
};

/// Flies the creature 25 rows up, collecting every item the rocket touches on the way.
class Jetpack : public IBooster {
public:
    explicit Jetpack(JumperWorld& world) : world_(world) {}
    static constexpr int rowsToFly = 25;
    /// Items this close to the rocket (world units) are touched.
    static constexpr float ROCKET_RADIUS = 1.6f;
    /// The rocket shows on the player during a flight.
    bool rocketOnPlayer = false;

    void Collect() override;
    void Use() override;
    void Expire() override;
    /// The rocket's touches: every item it reaches during a flight is collected.
    void Tick();

private:
    JumperWorld& world_;
};

/// Pulls items to the creature for 24 counted jumps.
class RewardsMagnet : public IBooster {
public:
    explicit RewardsMagnet(JumperWorld& world) : world_(world) {}
    static constexpr int activeTime = 25;
    static constexpr float magnetEffectiveDistance = 50;
    /// Counted jumps at which the magnet expires.
    static constexpr int JUMPS_TO_EXPIRE = 24;
    float usedJumps = 0;
    bool particleShown = false;

    /// Subscribes to the player's landings.
    void Start();
    void Collect() override;
    void Use() override;
    void Expire() override;
    void OnPlayerJump(int currentHeight);
    void AddJumps(int jumpAmount);
    /// The magnet circle: items inside it are pulled while the magnet is on.
    void Tick();

private:
    JumperWorld& world_;
};

}  // namespace JumperV3
