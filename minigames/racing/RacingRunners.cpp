/*
 * Moves the player's runner and the rivals over the drifting platforms. Fluffin keeps its position
 * relative to the platform it rides: PhysicsStep walks it or carries a lane jump, while FrameStep
 * runs free jumps and the delay before a loss. TryJump finds a landing platform or sends the
 * runner to the water, where LastChance may still catch it before OnFluffinFail. PlayerFluffin
 * collects swipes and buttons and makes at most one jump request a frame; EnemyFluffin decides on
 * timers. The flags gameEnded, jumpingToWater and didFinish gate these steps, so a respawn or a
 * catch has to reset them in step with the platform link.
 */
#include <algorithm>
#include <cmath>

#include "minigames/racing/RacingWorld.h"

namespace PetsRacing {

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float Distance(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}
}  // namespace

// --- the base runner ---

// The raw pointers stand for the weak handles while those have not expired (a cheap test).
Platform* Fluffin::platform() const { return currentPlatform.expired() ? nullptr : currentRaw_; }

// Without a parent, local already is the world position. If the parent platform has been
// destroyed, the last recorded world position stands in, so the runner stays where it was last
// seen.
Vec3 Fluffin::WorldPosition() const {
    if (!parented) return local;
    if (!parent.expired()) return parentRaw_->position + local;
    return lastWorld;
}

void Fluffin::SetWorldPosition(Vec3 p) {
    const Platform* owner = parented && !parent.expired() ? parentRaw_ : nullptr;
    local = owner ? p - owner->position : p;
    lastWorld = p;
}

void Fluffin::SetParent(Platform* platform) {
    // The world position is read before the parent changes and written back after, so the runner
    // does not jump on screen. At world x 12, moving onto a platform at x 10 turns local x into 2.
    const Vec3 at = WorldPosition();
    parent = world.Find(platform);
    parentRaw_ = platform;
    parented = platform != nullptr;
    SetWorldPosition(at);
}

void Fluffin::AttachToPlatform(Platform* target, Vec2 localPos, bool instant, JumpDirection direction) {
    Platform* old = platform();
    if (old) old->OnFluffinAttached(false, this);
    // Runs after the runner has left the old platform but before the new link is stored, so a
    // subclass can still treat the two platforms separately.
    OnJumpOnPlatform(old, target);
    currentPlatform = world.Find(target);
    currentRaw_ = target;
    // The runner must be in the platform's list before UpdateEndPosition below asks for its index.
    target->OnFluffinAttached(true, this);
    SetParent(target);
    if (instant) {
        local = {localPos.x, localPos.y, -0.5f};
        isJumping = false;
    } else {
        jumpPos = {localPos.x, localPos.y, -0.5f};
        isJumping = true;
        // Taken after SetParent, so start and target are both relative to the new platform and the
        // arc travels along with it.
        start = local;
        timer = 0;
        local.z = -0.5f;
        start.z = -0.5f;
        walk = {0, 0};
        jumpAnimation = direction;
    }
    lastWorld = WorldPosition();
    sortingOrder = target->sortingOrder;
    UpdateEndPosition();
    atTheEnd = false;
}

// The link to the platform just left is kept; only the parent is cleared. LastChance relies on it
// to rule out the lane the runner came from, and MovementStep checks the parent to keep such a
// runner from walking.
void Fluffin::RemoveFromPlatform() {
    walk = {0, 0};
    if (Platform* p = platform()) p->OnFluffinAttached(false, this);
    SetParent(nullptr);
    sortingOrder = 0;
}

void Fluffin::TryJump(JumpDirection direction) {
    if (gameEnded || direction == JumpDirection::NONE) return;
    const float r = jumpCircleCastSize;
    const Vec3 at = WorldPosition();
    const bool up = direction == JumpDirection::UP;
    const Vec2 origin{at.x, up ? at.y + 0.5f * r + 0.1f : at.y - 0.5f * r};
    const Vec2 dir{1, up ? 1.0f : -1.0f};
    Platform* current = platform();
    // Casts forward and diagonally towards the next lane. The first hit outside the current lane
    // is taken, so the order of the hits decides where the runner lands.
    for (const RacingWorld::Hit& hit : world.CircleCast(origin, r, dir, world.distanceBetweenLanes)) {
        if (hit.platform == current || (current && hit.platform->lane == current->lane)) continue;
        // Lands 0.2 ahead of the contact point, in platform coordinates: contact at 12 on a
        // platform at 10 gives 2.2.
        const float targetX = hit.centroid.x + 0.2f - hit.platform->position.x;
        if (isPlayer) world.host.PlaySound("jump");
        AttachToPlatform(hit.platform, {targetX, hit.platform->GetYOffset()}, false, direction);
        return;
    }
    // No platform within reach: into the water.
    gameEnded = true;
    // Must come before start is read: without a parent local is in world space, as jumpPos is.
    // From (30, 0) with lanes 2 apart, a jump up ends at (31, 2).
    RemoveFromPlatform();
    isJumping = true;
    const float dy = up ? world.distanceBetweenLanes : -world.distanceBetweenLanes;
    jumpPos = at + Vec3{1, dy, -0.5f};
    start = local;
    jumpingToWater = true;
    timer = 0;
    walk = {0, 0};
    jumpAnimation = direction;
    if (isPlayer) world.host.PlaySound("jump");
}

// Checks the splash point itself with a cast of zero length. A platform in another lane that has
// drifted there catches the runner, who goes on as if the jump had landed.
bool Fluffin::LastChance() {
    const Vec3 at = WorldPosition();
    Platform* from = platform();
    for (const RacingWorld::Hit& hit : world.CircleCast({at.x, at.y}, jumpCircleCastSize, {0, 0}, 0)) {
        if (hit.platform == from || (from && hit.platform->lane == from->lane)) continue;
        gameEnded = false;
        jumpingToWater = false;
        const float targetX = hit.centroid.x + 0.2f - hit.platform->position.x;
        AttachToPlatform(hit.platform, {targetX, hit.platform->GetYOffset()}, true, JumpDirection::DOWN);
        // FinishLevel returned early while the runner was over water, so a finish crossed in the
        // air is completed now.
        if (crossedTheLine) FinishLevel();
        return true;
    }
    return false;
}

void Fluffin::OnFluffinFail() {
    jumpingToWater = false;
    lifeVest = true;
    world.host.PlaySound("fail");
    // FrameStep counts this down and then calls OnFluffinLose; -1 means that no loss is pending.
    loseIn = 1.5f;
}

void Fluffin::FinishLevel() {
    crossedTheLine = true;
    // Over water the finish counts only if the last chance catches it.
    if (jumpingToWater) return;
    didFinish = true;
    atTheEnd = true;
    walk = {0, 0};
    emotion = "Empty";
    sortingOrder = 0;
    world.podium.OnFinish(this);
}

void Fluffin::UpdateEndPosition() {
    Platform* p = platform();
    if (!p) return;
    const int i = std::max(0, p->AttachedIndex(this));
    // The first runner in the list stands furthest forward and the others queue behind. With
    // extents 2.8, meshWidth 1 and rendererWidth 0.5, index 0 stands at 1.8 and index 1 at 0.8.
    endPosition = {p->GetWalkableExtents() - (meshWidth * i + rendererWidth * 2), p->GetYOffset(), local.z};
}

void Fluffin::SetAtTheEnd(bool end) {
    UpdateEndPosition();
    atTheEnd = end;
}

float Fluffin::GetProgressionNormalized() const {
    if (world.levelLength <= 0) return 0;
    return std::clamp(progression / world.levelLength, 0.0f, 1.0f);
}

void Fluffin::JumpTo(Vec3 to, float speed, bool localSpace, std::function<void()> onEnd) {
    freeJump.active = true;
    freeJump.localSpace = localSpace;
    freeJump.from = local;
    freeJump.to = to;
    freeJump.time = 0;
    // Distance 3 at speed 6 takes 0.5 seconds. The lower limits keep short hops visible and
    // prevent a division by zero.
    freeJump.duration = std::max(0.25f, Distance(local, to) / std::max(0.1f, speed));
    freeJump.onEnd = std::move(onEnd);
}

void Fluffin::PhysicsStep(float dt) {
    if (!currentPlatform.expired() || jumpingToWater) MovementStep(dt);
    const Vec3 at = WorldPosition();
    lastWorld = at;
    // Progress freezes at the finish, so later moves, such as those to the podium, do not change
    // it.
    if (!didFinish) progression = std::max(0.0f, at.x);
}

void Fluffin::MovementStep(float dt) {
    if (freeJump.active) return;
    // A jump into the water goes on although gameEnded is already set; otherwise the runner would
    // hang in the air.
    if (!jumpingToWater && (didFinish || atTheEnd || gameEnded)) return;
    if (isJumping) {
        const float dist = Distance(local, jumpPos);
        const float t = jumpLength > 0 ? timer / jumpLength : 1;
        // The arc may pass below the target on the last step: a jump ends once its time is up.
        if (dist > 0.05f && t < 1) {
            timer += dt;
            const float tt = jumpLength > 0 ? timer / jumpLength : 1;
            const float tc = std::clamp(tt, 0.0f, 1.0f);
            local.x = start.x + (jumpPos.x - start.x) * tc;
            // The added arc is 0 at both ends and reaches jumpHeight halfway; at a quarter of the
            // time it is 0.75 of that.
            local.y = Lerp(start.y, jumpPos.y, tc) + 4 * jumpHeight * tt * (1 - tt);
            local.z = Lerp(start.z, jumpPos.z, tc);
            return;
        }
        isJumping = false;
        local = jumpPos;
        timer = 0;
        jumpAnimation = JumpDirection::NONE;
        // A catch attaches the runner inside LastChance; only a miss starts the failure.
        if (jumpingToWater && !LastChance()) OnFluffinFail();
        return;
    }
    // Walking to its queue place; only on a platform (not while teleported or in the water).
    if (!parented || parent.expired()) return;
    if (local.x < endPosition.x) {
        local.x = std::min(endPosition.x, local.x + dt * runSpeed * 2);
        walk = {2, 2};
    }
    // Also true for a runner who landed ahead of its queue place: it is set back to it at once.
    if (local.x >= endPosition.x) {
        atTheEnd = true;
        local = endPosition;
        walk = {0, 0};
    }
}

void Fluffin::FrameStep(float dt) {
    if (freeJump.active) {
        freeJump.time += dt;
        const float t = std::clamp(freeJump.time / freeJump.duration, 0.0f, 1.0f);
        local.x = Lerp(freeJump.from.x, freeJump.to.x, t);
        local.y = Lerp(freeJump.from.y, freeJump.to.y, t) + 4 * 1.0f * t * (1 - t);
        local.z = Lerp(freeJump.from.z, freeJump.to.z, t);
        if (t >= 1) {
            freeJump.active = false;
            local = freeJump.to;
            // The callback is moved out and the jump already marked as over, so the callback may
            // start the next JumpTo without it being overwritten here.
            if (auto onEnd = std::move(freeJump.onEnd)) onEnd();
        }
    }
    if (loseIn >= 0) {
        loseIn -= dt;
        if (loseIn < 0) {
            loseIn = -1;
            OnFluffinLose();
        }
    }
}

// --- the player's runner ---

void PlayerFluffin::OnPressButton(JumpDirection direction) {
    // Presses during a jump are dropped, not queued. A valid one is only noted here; FrameStep
    // carries it out.
    if (!canJump || IsJumping()) return;
    if (!world.buttonsClicked) {
        world.buttonsClicked = true;
        world.buttonsPulsing = false;
    }
    if (didFinish || gameEnded) return;
    jumpTimer = 0;
    buttonRegisteredJump = direction;
}

void PlayerFluffin::OnTouch(int phase, Vec2 screenPosition) {
    if (didFinish || gameEnded || !canJump) {
        // A finger that went down meanwhile (the retry button's) is no swipe when it lifts.
        touchSeen_ = false;
        return;
    }
    switch (phase) {
        case 0:
            startPosition = screenPosition;
            touchSeen_ = true;
            break;
        case 1:
            if (touchSeen_) delta = screenPosition - startPosition;
            break;
        case 3:
            if (touchSeen_ && !IsJumping()) {
                // Screen y grows upwards here, so a positive distance is a swipe up. Movement
                // within the threshold in either direction counts as a tap and asks for nothing.
                if (delta.y > swipeThreshold) swipeRegisteredJump = JumpDirection::UP;
                else if (delta.y < -swipeThreshold) swipeRegisteredJump = JumpDirection::DOWN;
            }
            touchSeen_ = false;
            startPosition = {0, 0};
            delta = {0, 0};
            break;
        default: break;
    }
}

void PlayerFluffin::FrameStep(float dt) {
    Fluffin::FrameStep(dt);
    if (world.gameStarted && !gameEnded && atTheEnd && !didFinish) {
        jumpTimer += dt;
        if (jumpTimer >= timeToHelp) {
            // A child who waits at the front sees the platform slow down.
            if (Platform* p = platform()) p->moveSpeed = std::max(0.0f, p->moveSpeed - 0.4f);
            jumpTimer = 0;
        }
    }
    const JumpDirection jump = swipeRegisteredJump != JumpDirection::NONE ? swipeRegisteredJump : buttonRegisteredJump;
    // A swipe wins over a button in the same frame, and both are cleared even when no jump
    // follows, so an old request cannot fire later.
    swipeRegisteredJump = buttonRegisteredJump = JumpDirection::NONE;
    if (jump != JumpDirection::NONE && !didFinish) {
        // Counts requests, not landings; the swipe hint ends on the first one, even if it leads
        // into the water.
        ++jumpsAsked;
        TryJump(jump);
    }
}

void PlayerFluffin::OnFluffinLose() {
    gameEnded = true;
    world.Log("PLAYER Fluffin Lost");
    world.OnLoseGame();
}

void PlayerFluffin::OnFluffinWin(int place) {
    world.podium.ActivateCam(true, this);
    world.host.EnableHUD(false);
    gameEnded = true;
    world.Log("PLAYER Fluffin Won");
    world.OnWinGame(place);
    world.SpeedUpEnemies();
}

void PlayerFluffin::Restart(Platform* plat) {
    lifeVest = false;
    gameEnded = false;
    jumpingToWater = false;
    isJumping = false;
    // Cancels a loss still counting down, which would otherwise end the new attempt.
    loseIn = -1;
    AttachToPlatform(plat, {0, plat->GetYOffset()}, true, JumpDirection::DOWN);
    // The rivals come back after the player has been placed on its platform.
    world.RespawnEnemies();
}

// --- rivals ---

JumpDirection EnemyFluffin::Decide() {
    // Looks diagonally one lane up and down, with 0.2 to spare, and weighs speed and length of the
    // platforms found there.
    const float d = world.distanceBetweenLanes + 0.2f;
    const Vec3 at = WorldPosition();
    Platform* current = platform();
    auto lastOther = [&](Vec2 dir) -> Platform* {
        Platform* found = nullptr;
        for (const RacingWorld::Hit& hit : world.Raycast({at.x, at.y}, dir, d))
            if (hit.platform != current) found = hit.platform;
        return found;
    };
    Platform* up = lastOther({1, 1});
    Platform* down = lastOther({1, -1});
    if (!current) return JumpDirection::NONE;
    const float speed = current->moveSpeed, length = current->GetSize();
    JumpDirection action = JumpDirection::NONE;
    if (up && down) {
        // A negative difference means that the neighbour is faster. With both faster, the smaller
        // gain wins: at speed 2, with 3 above and 4 below, the rival goes up. A neighbour slower
        // by less than 0.5 is still taken if it is longer.
        const float dUp = speed - up->moveSpeed, dDown = speed - down->moveSpeed;
        if (dUp < 0 && dUp > dDown) action = JumpDirection::UP;
        else if (dUp < 0.5f && length < up->GetSize()) action = JumpDirection::UP;
        else if (dDown > dUp && dDown < 0) action = JumpDirection::DOWN;
        else if (dDown < 0.5f && length < down->GetSize()) action = JumpDirection::DOWN;
    } else if (up) {
        const float dUp = speed - up->moveSpeed;
        // With a single neighbour the rival accepts more: one slower by up to 1.5 will do if it is
        // longer.
        if (dUp < 0 || (dUp < 1.5f && length < up->GetSize())) action = JumpDirection::UP;
    } else if (down) {
        const float dDown = speed - down->moveSpeed;
        if (dDown < 0 || (dDown < 1.5f && length < down->GetSize())) action = JumpDirection::DOWN;
    }
    if (action != JumpDirection::NONE) TryJump(action);
    return action;
}

void EnemyFluffin::TeleportToPlayer() {
    Vec3 side;
    // If no side platform can be made, the rival stays exactly as it was.
    if (!world.CreateSidePlatform(side)) return;
    canJump = false;
    // A jump under way would go on from the old platform's place.
    isJumping = false;
    jumpingToWater = false;
    // The parent has to go first, or the new position would be stored relative to the old
    // platform. One second later FrameStep reports the rival at the bridge's end.
    RemoveFromPlatform();
    SetWorldPosition(side + Vec3{0, 1.0f, 0});
    jumpWaitIn = 1;
    world.Log("ENEMY teleported");
}

void EnemyFluffin::SpeedUp() {
    if (didFinish) return;
    Platform* p = platform();
    // Close to the finish, from 93 percent on, the platform is no longer rushed.
    if (p && GetProgressionNormalized() < 0.93f) p->SetSpeed(Platform::catchUpSpeed, true);
}

void EnemyFluffin::Pause(bool pause) {
    // Clearing first means that resuming leaves exactly one timer of each kind, however often it
    // is called.
    decisionRoutines.clear();
    catchUpRoutines.clear();
    if (pause) {
        jumpWaitIn = -1;
        loseIn = -1;
        return;
    }
    decisionRoutines.push_back(decidionTime);
    catchUpRoutines.push_back(catchupCheckTime);
}

void EnemyFluffin::Restart() {
    // A rival standing on the podium keeps its place.
    if (!gameEnded || didFinish) return;
    lifeVest = false;
    gameEnded = false;
    catchUpRoutines.push_back(catchupCheckTime);
}

// The base step comes first, since it may end this rival's game, and the chains below check for
// that.
void EnemyFluffin::FrameStep(float dt) {
    Fluffin::FrameStep(dt);
    if (jumpWaitIn >= 0) {
        jumpWaitIn -= dt;
        if (jumpWaitIn < 0) {
            jumpWaitIn = -1;
            world.OnFluffinReachBridgeEnd(this, false, false);
        }
    }
    // Each chain waits, stops once the race is over, acts, and starts again unless finished.
    auto runChains = [this, dt](std::vector<float>& chains, float interval, auto act) {
        for (std::size_t i = 0; i < chains.size();) {
            chains[i] -= dt;
            if (chains[i] > 0) {
                ++i;
                continue;
            }
            if (!gameEnded) act();
            if (gameEnded || didFinish) {
                // The index stays put, because the next timer has moved into this slot. The check
                // follows the action, as a decision may itself end in the water.
                chains.erase(chains.begin() + static_cast<long>(i));
                continue;
            }
            chains[i] = interval;
            ++i;
        }
    };
    runChains(decisionRoutines, decidionTime, [this] {
        if (canJump) Decide();
    });
    runChains(catchUpRoutines, catchupCheckTime, [this] {
        const float mine = GetProgressionNormalized();
        const float players = world.player ? world.player->GetProgressionNormalized() : 0;
        // The gap counts in both directions: a rival at 0.7 with the player at 0.2 is moved. Once
        // the player is past 0.6, rivals stay where they are.
        if (std::fabs(mine - players) > 0.4f && players <= 0.6f) TeleportToPlayer();
    });
}

void EnemyFluffin::OnJumpOnPlatform(Platform* oldPlat, Platform* newPlat) {
    // Rushing platforms run at 20, so with the default 20.03 a rushed platform keeps rushing.
    if (oldPlat && oldPlat->moveSpeed == catchupSpeed) oldPlat->SetSpeed(originalSpeed, false);
    // Stored only after the old platform has got its own speed back, as this overwrites the value
    // used for that.
    if (newPlat) originalSpeed = newPlat->moveSpeed;
}

// Ends the race for this rival alone; unlike the player's loss, it does not reach the world's
// OnLoseGame.
void EnemyFluffin::OnFluffinLose() {
    gameEnded = true;
    world.Log("ENEMY Fluffin Lost");
}

void EnemyFluffin::OnFluffinWin(int) { gameEnded = true; }

}  // namespace PetsRacing
