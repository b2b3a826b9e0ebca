/*
 * Gives each kind of leaf its reaction to landings, departures and passing time. The player's
 * landing and leaving calls go through the base versions, which set the animation and pass the
 * event on to the tile, where items listen. Tick then runs the timers of the special kinds and
 * drops a player who stands on a leaf that switches off or breaks. Break progress is written to
 * the PlatformInfo shared with the tile, so SetPlatformInfo can restore it on whichever leaf is
 * attached later.
 */
#include "minigames/jumper/JumperPlatforms.h"

#include <algorithm>
#include <cmath>

#include "minigames/jumper/JumperWorld.h"

namespace JumperV3 {

const char* ToString(PlatformAction action) {
    switch (action) {
        case PlatformAction::JumpOn: return "JumpOn";
        case PlatformAction::JumpOff: return "JumpOff";
        case PlatformAction::ChangeState: return "ChangeState";
        case PlatformAction::Regenerate: return "Regenerate";
        case PlatformAction::Break: return "Break";
    }
    return "?";
}

void BasePlatform::TriggerAnimation(PlatformAction action) {
    lastTrigger = action;
    lastTriggerTime = world.runTime;
}

void BasePlatform::ResetAnimationTrigger(PlatformAction action) {
    // Only the latest trigger is remembered, so a different one fired since then is left alone.
    if (lastTrigger == action) lastTriggerTime = -1;
}

void BasePlatform::OnJumpOnPlatform() {
    world.host.PlaySound("leafJumpOn");
    TriggerAnimation(PlatformAction::JumpOn);
    playerOnPlatform = true;
    if (tile) tile->OnJumpOnPlatform.Invoke(true);
}

void BasePlatform::OnJumpOffPlatform() {
    TriggerAnimation(PlatformAction::JumpOff);
    playerOnPlatform = false;
    if (tile) tile->OnJumpOffPlatform.Invoke(true);
}

// The tile is tested first because a pooled leaf has none, and two null pointers would compare
// equal.
bool BasePlatform::PlayerStandsHere() const { return tile && world.player.currentTile == tile; }

void BasePlatform::DropPlayer() {
    playerOnPlatform = false;
    world.player.FallDown(tile, true);
}

// --- on and off ---

void OnOffPlatform::SetInterval(float seconds) {
    interval = seconds;
    timerLeft = seconds;
}

// The on or off state is not kept in the info: an attached leaf starts on, with a full interval
// ahead.
void OnOffPlatform::SetPlatformInfo(std::shared_ptr<PlatformInfo> newInfo) {
    info = std::move(newInfo);
    isOn = true;
    spriteIndex = 0;
    timerLeft = interval;
}

void OnOffPlatform::OnJumpOnPlatform() {
    // The base part runs even on a leaf that is off, so the tile's item is collected before the
    // player drops.
    BasePlatform::OnJumpOnPlatform();
    if (!isOn) DropPlayer();
}

void OnOffPlatform::Tick(float deltaTime) {
    if (timerLeft < 0 || !active) return;
    timerLeft -= deltaTime;
    if (timerLeft > 0) return;
    // While the game is not running the timer goes on, but a switch that falls due is left out.
    if (world.isGameRunning) {
        isOn = !isOn;
        spriteIndex = isOn ? 0 : 1;
        TriggerAnimation(PlatformAction::ChangeState);
        world.host.PlaySound(isOn ? "leafRollOut" : "leafRollUp");
        if (!isOn && PlayerStandsHere()) DropPlayer();
    }
    // Adding the interval keeps the rhythm: at 2 s, a timer at -0.02 restarts at 1.98. If one
    // frame overshoots by more than the interval, say to -2.5, the sum is still negative, which
    // would mean "no timer", so a full interval starts instead.
    timerLeft += interval;
    if (timerLeft <= 0) timerLeft = interval;
}

// --- slow collapse ---

float CollapsingPlatform::TimeOfBreakState(int k) const {
    if (k <= 0 || amountOfSprites <= 1) return 0;
    // The curve runs over one second of standing; find where it first reaches state k.
    const float wanted = static_cast<float>(k) / static_cast<float>(amountOfSprites - 1);
    for (int step = 0; step <= 1000; ++step) {
        const float t = step / 1000.0f;
        if (collapseTime.Evaluate(t) >= wanted - 1e-4f) return t;
    }
    return 1;
}

void CollapsingPlatform::SetPlatformInfo(std::shared_ptr<PlatformInfo> newInfo) {
    info = std::move(newInfo);
    // The inner max keeps the upper bound from going below the lower one, which std::clamp does
    // not allow.
    const int k = std::clamp(info->platformBreakState, 0, std::max(0, amountOfSprites - 1));
    // Puts the timer where the saved state begins, so breaking goes on from there and not from the
    // start.
    timer = TimeOfBreakState(k);
    spriteIndex = k;
    startBreak = false;
    showBrokenIn = -1;
}

void CollapsingPlatform::OnTaken() {
    BasePlatform::OnTaken();
    startBreak = false;
    showBrokenIn = -1;
}

void CollapsingPlatform::OnJumpOnPlatform() {
    BasePlatform::OnJumpOnPlatform();
    // The landing has already fired JumpOn, so it is withdrawn before the player falls through.
    // With 4 pictures, state 3 counts as broken.
    if (IsBroken()) {
        playerOnPlatform = false;
        ResetAnimationTrigger(PlatformAction::JumpOn);
        world.player.FallDown(tile, true);
        return;
    }
    startBreak = true;
    // The fast kind inherits this method but makes no rattle.
    if (type() == PlatformType::Collapsing) world.host.PlaySound("leafRattle");
}

void CollapsingPlatform::OnJumpOffPlatform() {
    BasePlatform::OnJumpOffPlatform();
    // The timer is kept, so the next landing continues the break where it stopped.
    startBreak = false;
}

void CollapsingPlatform::Collapse() {
    world.host.PlaySound("leafBreak");
    TriggerAnimation(PlatformAction::Break);
    showBrokenIn = 0.15f;
    if (PlayerStandsHere()) {
        GridTile* under = tile;
        under->canBeInteracted = false;
        playerOnPlatform = false;
        world.player.PlayLeafBreakParticle();
        world.player.FallDown(under, true);
        active = false;
    }
}

void CollapsingPlatform::Tick(float deltaTime) {
    // Counted before the early return below, because startBreak is already false once the leaf has
    // collapsed.
    if (showBrokenIn >= 0) {
        showBrokenIn -= deltaTime;
        if (showBrokenIn < 0) spriteIndex = amountOfSprites - 1;
    }
    if (!startBreak || timer >= 1 || !world.isGameRunning) return;
    timer += deltaTime;
    // Rounds down, so the last state needs the curve to reach its full value: with 4 pictures and
    // the linear curve, 0.5 s gives 1.5 and state 1, and state 3 comes at 1 s.
    const int k = static_cast<int>(collapseTime.Evaluate(timer) * static_cast<float>(amountOfSprites - 1));
    info->platformBreakState = k;
    if (k + 1 >= amountOfSprites) {
        startBreak = false;
        Collapse();
    } else {
        spriteIndex = k;
    }
}

// --- fast collapse ---

void CollapsingFastPlatform::Reset() {
    startBreak = false;
    spriteIndex = 0;
    info->platformBreakState = 0;
    timer = 0;
    broken = false;
    respawnLeft = -1;
}

void CollapsingFastPlatform::OnTaken() {
    CollapsingPlatform::OnTaken();
    respawnLeft = -1;
}

void CollapsingFastPlatform::SetPlatformInfo(std::shared_ptr<PlatformInfo> newInfo) {
    CollapsingPlatform::SetPlatformInfo(std::move(newInfo));
    broken = false;
    respawnLeft = -1;
    // A leaf attached to an already broken tile waits the full respawnTime again, as the time left
    // is not saved.
    if (IsBroken()) {
        broken = true;
        TriggerAnimation(PlatformAction::Break);
        respawnLeft = respawnTime;
    }
}

void CollapsingFastPlatform::OnJumpOffPlatform() {
    // Unlike the slow kind it keeps breaking once stepped on.
    BasePlatform::OnJumpOffPlatform();
}

void CollapsingFastPlatform::Tick(float deltaTime) {
    // The wait counts down only while the game runs, and no breaking happens during it. The leaf
    // grows back with startBreak false, so it needs a new landing to break again.
    if (respawnLeft >= 0) {
        if (world.isGameRunning) respawnLeft -= deltaTime;
        if (respawnLeft < 0) {
            TriggerAnimation(PlatformAction::Regenerate);
            world.host.PlaySound("leafUp");
            Reset();
        }
        return;
    }
    if (!startBreak || timer >= 1 || !world.isGameRunning) return;
    timer += deltaTime;
    const int k = static_cast<int>(collapseTime.Evaluate(timer) * static_cast<float>(amountOfSprites - 1));
    spriteIndex = k;
    info->platformBreakState = k;
    if (k + 1 >= amountOfSprites && !broken) {
        broken = true;
        TriggerAnimation(PlatformAction::Break);
        world.host.PlaySound("leafDown");
        if (PlayerStandsHere()) DropPlayer();
        respawnLeft = respawnTime;
    }
}

std::unique_ptr<BasePlatform> MakePlatform(PlatformType type, JumperWorld& world) {
    switch (type) {
        case PlatformType::Normal: return std::make_unique<NormalPlatform>(world);
        case PlatformType::Collapsing: return std::make_unique<CollapsingPlatform>(world);
        case PlatformType::OnOff: return std::make_unique<OnOffPlatform>(world);
        case PlatformType::CollapsingFast: return std::make_unique<CollapsingFastPlatform>(world);
        case PlatformType::Finish: return std::make_unique<FinishPlatform>(world);
    }
    return std::make_unique<NormalPlatform>(world);
}

}  // namespace JumperV3
