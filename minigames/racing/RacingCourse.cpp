/*
 * Runs both ends of a race. The start bridge walks its queued runners to their places and hands
 * them to the world, while the finish gives out places and takes the leading runners through a
 * jump to the platform, a walk to the podium's foot and a jump onto the podium. The steps are
 * linked by jump callbacks and flags that the two Tick methods read. On the bridge, `fluffins` and
 * `fluffinStartingPos` are parallel lists, so an entry must be added to or removed from both at
 * the same index.
 */
#include <algorithm>
#include <cmath>

#include "minigames/racing/RacingWorld.h"

namespace PetsRacing {

// --- the start bridge ---

Vec3 StartLine::GetPosition(int index) const {
    if (index < 0 || index >= static_cast<int>(startingPositions.size())) return position;
    return position + startingPositions[static_cast<std::size_t>(index)];
}

// Adding the player also holds the bridge: nobody walks until StartRunning sets `started` again.
void StartLine::SetPlayerFluffin(PlayerFluffin* fluffin, int index) {
    fluffin->canJump = false;
    fluffins.push_back(fluffin);
    fluffinStartingPos.push_back(index);
    playerIndex = static_cast<int>(fluffins.size()) - 1;
    fluffin->onStartLine = true;
    started = false;
    fluffin->animationUpdates = false;
}

void StartLine::SetEnemyFluffin(EnemyFluffin* fluffin, int index) {
    fluffin->canJump = false;
    fluffins.push_back(fluffin);
    fluffinStartingPos.push_back(index);
    fluffin->onStartLine = true;
    fluffin->animationUpdates = false;
    fluffin->walk = {2, 2};
}

void StartLine::StartRunning() {
    if (PlayerFluffin* player = world.player.get()) player->walk = {2, 2};
    started = true;
}

void StartLine::Tick(float dt) {
    if (!started) return;
    for (std::size_t i = 0; i < fluffins.size();) {
        Fluffin* runner = fluffins[i];
        const Vec3 target = GetPosition(fluffinStartingPos[i]);
        Vec3 at = runner->WorldPosition();
        if (at.x < target.x) {
            // Runners walk 3 units per second and stop exactly at the target, so a 0.1 s frame
            // moves them at most 0.3. One that arrives in this frame goes straight on to the
            // release below.
            at.x = std::min(target.x, at.x + 3 * dt);
            runner->SetWorldPosition(at);
            if (at.x < target.x) {
                ++i;
                continue;
            }
        }
        runner->SetWorldPosition({target.x, target.y, at.z});
        runner->walk = {0, 0};
        if (runner->isPlayer && !playerJumped) {
            cameraActive = false;
            world.OnFluffinReachBridgeEnd(runner, true, true);
            playerJumped = true;
        } else if (playerJumped) {
            world.OnFluffinReachBridgeEnd(runner, false, true);
        }
        runner->onStartLine = false;
        // The index is not advanced after a removal, because the next runner has moved into this
        // slot.
        fluffins.erase(fluffins.begin() + static_cast<long>(i));
        fluffinStartingPos.erase(fluffinStartingPos.begin() + static_cast<long>(i));
    }
}

// --- the finish and the podium ---

Box FinishPodium::World(const Box& b) const {
    return {b.minX + position.x, b.minY + position.y, b.maxX + position.x, b.maxY + position.y};
}

void FinishPodium::SpawnPrizes(int enemyCount) {
    prizes.clear();
    // Place i needs at least i rivals: with one rival, places 0 and 1 show prizes.
    for (std::size_t i = 0; i < prizePlaces.size(); ++i) {
        // Only places that can be taken show prizes.
        if (enemyCount < static_cast<int>(i) || i >= winCurrencies.size()) continue;
        // The counter runs on across currencies, so all units of a place form one row. Amounts of
        // 2 and 1 sit at offsets 0, 0.7 and 1.4.
        int n = 0;
        for (const CurrencyAmount& entry : winCurrencies[i])
            for (int unit = 0; unit < entry.amount; ++unit, ++n)
                prizes.push_back({entry.currency, position + prizePlaces[i] + Vec3{0.7f * static_cast<float>(n), 0, 0}});
    }
}

void FinishPodium::OnFinish(Fluffin* fluffin) {
    // A runner finished on the spot (the debug win) leaves the bridge too.
    StartLine& bridge = world.startLine;
    for (std::size_t i = 0; i < bridge.fluffins.size(); ++i) {
        if (bridge.fluffins[i] != fluffin) continue;
        bridge.fluffins.erase(bridge.fluffins.begin() + static_cast<long>(i));
        bridge.fluffinStartingPos.erase(bridge.fluffinStartingPos.begin() + static_cast<long>(i));
        fluffin->onStartLine = false;
        break;
    }
    const int place = currentPlace;
    // The record must be added before the jump, which takes the last index of the list as its own.
    // Places count from 0.
    finishedFluffins.push_back({fluffin, place, false});
    JumpOnFinishPlatform(place, finishedFluffins.back());
    world.Log("finished " + std::string(fluffin->isPlayer ? "player" : "rival " + fluffin->animalKey) + " place " +
              std::to_string(place));
    fluffin->OnFluffinWin(place);
    fluffin->shadowShown = false;
    currentPlace = place + 1;
}

void FinishPodium::JumpOnFinishPlatform(int place, FinishedFluffin& record) {
    // From the fourth finisher on there is no jump and isRunning stays false, so Tick never sends
    // them to the podium.
    if (place > 2) return;
    Fluffin* runner = record.fluffin;
    // This has to come before RemoveFromPlatform, while the runner is still tied to the platform
    // it slows.
    if (Platform* p = runner->platform(); p && runner->parented) p->moveSpeed /= 2;
    runner->isJumping = false;
    runner->RemoveFromPlatform();
    const Vec3 at = runner->WorldPosition();
    const Vec2 target = World(jumpOnPlatformCollider).Nearest({at.x, at.y});
    // More runners may finish before the jump ends, and growing the list could invalidate a
    // reference. The index stays right as long as records are only appended.
    const std::size_t index = finishedFluffins.size() - 1;
    auto startRunning = [this, index] {
        FinishedFluffin& r = finishedFluffins[index];
        r.isRunning = true;
        r.fluffin->animationUpdates = false;
        r.fluffin->walk = {2, 2};
    };
    // The debug win skips the jump, and Tick skips the walk as well, so the podium jump follows on
    // its next pass.
    if (world.debugWin) {
        runner->freeJump.active = false;
        runner->SetWorldPosition(position);
        startRunning();
        return;
    }
    runner->JumpTo({target.x, target.y, -1}, 10, false, startRunning);
}

// The place is clamped to the podium spots, of which there must be at least one. Only the landing
// of the player set by ActivateCam starts the camera, the sound and the countdown to the win
// window; other runners just shift in depth.
void FinishPodium::JumpOnFinishPodium(int place, FinishedFluffin& record) {
    Fluffin* runner = record.fluffin;
    runner->onPodium = true;
    const Vec3 spot = position + podiumPlaces[static_cast<std::size_t>(std::clamp(place, 0, static_cast<int>(podiumPlaces.size()) - 1))];
    runner->JumpTo(spot, 10, false, [this, runner, place] {
        runner->emotion = "Positive";
        runner->winAnimation = place;
        if (!player || runner != player) {
            runner->local.z += 0.4f;
            return;
        }
        cameraActive = true;
        world.podiumCameraPos = {position.x + winnerPodium.x, position.y + winnerPodium.y + 1.1f};
        world.host.PlaySound("win");
        if (place == 0) winPopUpShown = true;
        nextButtonIn = 2;
    });
}

void FinishPodium::ActivateCam(bool active, PlayerFluffin* who) {
    cameraActive = active;
    player = who;
    world.podiumCameraPos = {position.x + winnerPodium.x, position.y + winnerPodium.y + 1.1f};
    for (FinishedFluffin& record : finishedFluffins)
        if (record.fluffin != who) record.fluffin->local.z += 0.4f;
}

void FinishPodium::Tick(float dt) {
    const Box foot = World(jumpOnPodiumCollider);
    for (FinishedFluffin& record : finishedFluffins) {
        if (!record.isRunning) continue;
        Fluffin* runner = record.fluffin;
        Vec3 at = runner->WorldPosition();
        const Vec2 target = foot.Nearest({at.x, at.y});
        const float dx = target.x - at.x, dy = target.y - at.y;
        const float dist = std::sqrt(dx * dx + dy * dy);
        // Within 0.05 units the runner counts as arrived, which also keeps the division by `dist`
        // away from zero. The step is capped at the remaining distance, so it can't overshoot.
        if (dist > 0.05f && !world.debugWin) {
            const float step = std::min(dist, 3 * dt);
            at.x += dx / dist * step;
            at.y += dy / dist * step;
            runner->SetWorldPosition(at);
            continue;
        }
        // Cleared before the jump so that the next frame doesn't start it again.
        record.isRunning = false;
        runner->walk = {0, 0};
        JumpOnFinishPodium(record.place, record);
    }
    // A negative value means no countdown is running. The podium landing sets it to 2 seconds, and
    // going back to -1 on expiry makes the window open once per countdown.
    if (nextButtonIn >= 0) {
        nextButtonIn -= dt;
        if (nextButtonIn < 0) {
            nextButtonIn = -1;
            world.host.OpenWinWindow();
            world.readyToLeave = true;
            world.Log("win window");
        }
    }
}

}  // namespace PetsRacing
