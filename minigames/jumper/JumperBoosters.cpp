/*
 * Spends and runs the two boosters against the shared JumperWorld. Use takes one from the host's
 * stock and switches the effect on, Tick then looks through the generator's items for those in
 * reach, and Expire switches the effect off. The jetpack expires through the callback it hands to
 * FlyUp, the magnet by counting landings, so its Start has to subscribe first.
 */
#include "minigames/jumper/JumperBoosters.h"

#include "minigames/jumper/JumperWorld.h"

namespace JumperV3 {

void Jetpack::Collect() { world_.host.ChangeBoosterAmount(Booster::JetPack, 1); }

void Jetpack::Use() {
    PlayerController& player = world_.player;
    if (player.InTheAir() || !world_.isGameRunning || world_.host.GetBoosterAmount(Booster::JetPack) <= 0) return;
    // Before the first jump there is no tile to leave from, so the flight is measured from column
    // 0 at START_Y.
    const GridPos from = player.playerState == PlayerState::StandingStart || !player.currentTile
                             ? GridPos{0, static_cast<int>(PlayerController::START_Y)}
                             : player.currentTile->gridPos;
    // FlyUp can refuse; leaving here keeps the booster in stock.
    if (!player.FlyUp(from, rowsToFly, [this] { Expire(); })) return;
    rocketOnPlayer = true;
    world_.host.PlaySound("rocketStart");
    world_.host.PlaySound("rocketInUse");
    world_.OnUseJetPack();
    world_.host.ChangeBoosterAmount(Booster::JetPack, -1);
}

void Jetpack::Expire() {
    world_.host.PlaySound("rocketEnd");
    rocketOnPlayer = false;
}

void Jetpack::Tick() {
    if (world_.player.playerState != PlayerState::FlyingUp) return;
    const engine::Vec3 at = world_.player.position;
    for (PlatformItem* item : world_.levelGenerator.AllItems()) {
        if (item->poolState != ObjectState::Active || item->isBeingCollected || item->isBeingDestroyed) continue;
        // The finish reward is the landing's: the level is won before it is paid.
        if (item->immuneToMagnet) continue;
        const engine::Vec3 d = item->position - at;
        // Squared distances avoid a root, and z is ignored: the limit is 2.56, so an item 1 across
        // and 1.2 up (2.44) is collected.
        if (d.x * d.x + d.y * d.y <= ROCKET_RADIUS * ROCKET_RADIUS) item->OnCollect(false);
    }
}

void RewardsMagnet::Start() {
    world_.player.OnJump.Add([this](int height) { OnPlayerJump(height); });
}

void RewardsMagnet::Collect() { world_.host.ChangeBoosterAmount(Booster::Magnet, 1); }

void RewardsMagnet::Use() {
    if (!world_.isGameRunning || world_.isMagnetActive) return;
    // An active magnet has already returned above, so a second press costs nothing.
    if (world_.host.GetBoosterAmount(Booster::Magnet) <= 0) return;
    world_.host.PlaySound("magnetStart");
    world_.UseMagnet(true);
    particleShown = true;
    world_.host.ChangeBoosterAmount(Booster::Magnet, -1);
    usedJumps = 0;
}

void RewardsMagnet::OnPlayerJump(int) {
    if (!world_.isMagnetActive || !world_.isGameRunning) return;
    AddJumps(1);
}

void RewardsMagnet::AddJumps(int jumpAmount) {
    if (!world_.isMagnetActive) return;
    usedJumps += static_cast<float>(jumpAmount);
    // With 23 jumps counted, the next landing makes 24 and ends the effect.
    if (usedJumps >= JUMPS_TO_EXPIRE) Expire();
}

void RewardsMagnet::Expire() {
    world_.host.PlaySound("magnetEnd");
    world_.UseMagnet(false);
    particleShown = false;
}

void RewardsMagnet::Tick() {
    if (!world_.isMagnetActive) return;
    const engine::Vec3 at = world_.player.position;
    constexpr float r2 = magnetEffectiveDistance * magnetEffectiveDistance;
    for (PlatformItem* item : world_.levelGenerator.AllItems()) {
        if (item->poolState != ObjectState::Active || item->isBeingCollected || item->isBeingDestroyed) continue;
        if (item->type == PlatformItemType::AdForBooster || item->immuneToMagnet) continue;
        const engine::Vec3 d = item->position - at;
        // The edge counts as inside: an item 30 across and 40 up gives exactly 2500 and is pulled.
        if (d.x * d.x + d.y * d.y <= r2) item->OnCollectDelay();
    }
}

}  // namespace JumperV3
