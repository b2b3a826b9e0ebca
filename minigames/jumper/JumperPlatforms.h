#pragma once
#include <memory>
#include <string>

#include "engine/curve/AnimationCurve.h"
#include "minigames/jumper/JumperGrid.h"

namespace JumperV3 {

class JumperWorld;

/// Animator trigger names are the value names.
enum class PlatformAction { JumpOn = 0, JumpOff = 1, ChangeState = 2, Regenerate = 3, Break = 4 };
const char* ToString(PlatformAction action);

/// A pooled leaf platform, attached to one tile at a time and sharing the tile's PlatformInfo
/// while attached. The player calls OnJumpOnPlatform when it lands and OnJumpOffPlatform when it
/// leaves; the special kinds may drop the player.
class BasePlatform {
public:
    explicit BasePlatform(JumperWorld& world, bool hasStep = false) : world(world), hasStep(hasStep) {}
    virtual ~BasePlatform() = default;

    JumperWorld& world;
    /// The kind has timers to step each frame (plain and finish leaves have none).
    const bool hasStep;
    /// The attached tile; none while pooled.
    GridTile* tile = nullptr;
    std::shared_ptr<PlatformInfo> info = std::make_shared<PlatformInfo>();
    /// Out of its pool (Active) or kept in it (Inactive).
    ObjectState poolState = ObjectState::Inactive;
    /// The object is shown (taken from its pool and not collapsed away).
    bool active = false;
    /// The animator's "PlayerOnPlatform".
    bool playerOnPlatform = false;
    /// The last trigger fired and the run time it fired at, for the picture's squash and shake.
    PlatformAction lastTrigger = PlatformAction::ChangeState;
    float lastTriggerTime = -1;
    /// Index of the picture shown (break pictures, or 0 on / 1 off).
    int spriteIndex = 0;

    virtual PlatformType type() const = 0;
    virtual void OnJumpOnPlatform();
    virtual void OnJumpOffPlatform();
    virtual void SetPlatformInfo(std::shared_ptr<PlatformInfo> newInfo) = 0;
    std::shared_ptr<PlatformInfo> GetPlatformInfo() const { return info; }
    /// The per-frame step (timers); the generator runs it on every live platform.
    virtual void Tick(float /*deltaTime*/) {}
    /// The pool handed the object out again (its first frame when new).
    virtual void OnTaken() { active = true; }

    void TriggerAnimation(PlatformAction action);
    void ResetAnimationTrigger(PlatformAction action);

protected:
    bool PlayerStandsHere() const;
    void DropPlayer();
};

class NormalPlatform : public BasePlatform {
public:
    using BasePlatform::BasePlatform;
    PlatformType type() const override { return PlatformType::Normal; }
    void SetPlatformInfo(std::shared_ptr<PlatformInfo> newInfo) override { info = std::move(newInfo); }
};

/// Landing on it ends the level (the player calls the win).
class FinishPlatform : public NormalPlatform {
public:
    using NormalPlatform::NormalPlatform;
    PlatformType type() const override { return PlatformType::Finish; }
};

/// Switches off and on every `interval` seconds while the game runs; off, it drops the player.
class OnOffPlatform : public BasePlatform {
public:
    explicit OnOffPlatform(JumperWorld& world) : BasePlatform(world, true) {}
    float interval = 2;
    bool isOn = true;
    /// Seconds left of the running interval timer; below 0 none runs.
    float timerLeft = -1;

    PlatformType type() const override { return PlatformType::OnOff; }
    void SetInterval(float seconds);
    void SetPlatformInfo(std::shared_ptr<PlatformInfo> newInfo) override;
    void OnJumpOnPlatform() override;
    void Tick(float deltaTime) override;
};

/// Breaks while the player stands on it; the slow kind stops when the player leaves and stays
/// broken, the fast kind goes on breaking and grows back after `respawnTime`.
class CollapsingPlatform : public BasePlatform {
public:
    explicit CollapsingPlatform(JumperWorld& world) : BasePlatform(world, true) {}
    /// Standing time (s) to break progress 0..1.
    engine::AnimationCurve collapseTime = engine::AnimationCurve::Linear(0, 0, 1, 1);
    int amountOfSprites = 4;
    bool startBreak = false;
    float timer = 0;
    /// Seconds until the last break picture shows after a collapse; below 0 none is due.
    float showBrokenIn = -1;

    PlatformType type() const override { return PlatformType::Collapsing; }
    bool IsBroken() const { return info->platformBreakState + 1 >= amountOfSprites; }
    void SetPlatformInfo(std::shared_ptr<PlatformInfo> newInfo) override;
    void OnJumpOnPlatform() override;
    void OnJumpOffPlatform() override;
    void Tick(float deltaTime) override;
    void OnTaken() override;

protected:
    /// The standing time at which the curve first reaches break state k.
    float TimeOfBreakState(int k) const;
    void Collapse();
};

class CollapsingFastPlatform : public CollapsingPlatform {
public:
    using CollapsingPlatform::CollapsingPlatform;
    float respawnTime = 3;
    bool broken = false;
    /// Seconds left until it grows back; below 0 no respawn is waiting.
    float respawnLeft = -1;

    PlatformType type() const override { return PlatformType::CollapsingFast; }
    void SetPlatformInfo(std::shared_ptr<PlatformInfo> newInfo) override;
    void OnJumpOffPlatform() override;
    void Tick(float deltaTime) override;
    void OnTaken() override;

private:
    void Reset();
};

/// A platform object of the kind.
std::unique_ptr<BasePlatform> MakePlatform(PlatformType type, JumperWorld& world);

}  // namespace JumperV3
