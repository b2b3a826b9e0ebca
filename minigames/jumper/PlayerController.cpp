/*
 * Moves the creature through one timed move at a time. A tap picks a target tile, StartMove stores
 * the end points and a completion callback, and Tick interpolates the position until that callback
 * lands the creature, chains a further move or ends the game. playerState decides which requests
 * are accepted: falls and flights are refused while the creature is in the air, and a tap made
 * there is at best queued. Falls and flights also shorten the level generator's interval as they
 * begin, so that rows appear in time for the faster travel.
 */
#include "minigames/jumper/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "engine/format/NumberFormat.h"
#include "minigames/jumper/JumperWorld.h"

namespace JumperV3 {

const char* ToString(PlayerState state) {
    switch (state) {
        case PlayerState::StandingStart: return "StandingStart";
        case PlayerState::Standing: return "Standing";
        case PlayerState::Jumping: return "Jumping";
        case PlayerState::Falling: return "Falling";
        case PlayerState::FlyingUp: return "FlyingUp";
    }
    return "?";
}

// The input is clamped to 0..1, but the result is not: OutBack overshoots before it settles,
// giving about 1.09 at t = 0.5. A move using it briefly passes its target.
float ApplyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float pi = 3.14159265358979f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutSine: return std::sin(t * pi / 2);
        case Ease::InCubic: return t * t * t;
        case Ease::InOutSine: return -(std::cos(pi * t) - 1) / 2;
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            const float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

namespace {
engine::Vec3 StandOn(const GridTile& tile) {
    return tile.GetPlatformPos() + engine::Vec3{0, PlayerController::STAND_OFFSET, 0};
}
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
}
}  // namespace

void PlayerController::Start() {
    playerState = PlayerState::StandingStart;
    SetAnimation("idle");
}

float PlayerController::progress() const {
    if (!move_.active || !move_.isJump) return -1;
    return std::min(1.0f, move_.elapsed / move_.duration);
}

// There is a single move slot, so a new move replaces whatever was running and starts from the
// current position. The reset also clears isJump and isFlight, which is why callers set those
// flags after this call.
void PlayerController::StartMove(engine::Vec3 to, float duration, Ease ease, float arc, std::function<void()> done) {
    move_ = Move{};
    move_.active = true;
    move_.from = position;
    move_.to = to;
    // Tick divides by the duration, and a fall over zero height asks for a duration of 0; the
    // floor keeps that division finite.
    move_.duration = std::max(duration, 1e-4f);
    move_.ease = ease;
    move_.arc = arc;
    move_.done = std::move(done);
}

void PlayerController::Tick(float deltaTime) {
    if (move_.active && world_.isGameRunning) {
        move_.elapsed += deltaTime;
        const float t = std::min(1.0f, move_.elapsed / move_.duration);
        const float e = ApplyEase(move_.ease, t);
        position = move_.from + (move_.to - move_.from) * e;
        // The arc uses the plain time t, not the eased value. It is zero at both ends and peaks at
        // t = 0.5, where a jump adds 4 * 1.5 * 0.25 = 1.5 units.
        position.y += 4 * move_.arc * t * (1 - t);
        if (move_.isFlight && flightChecksFinish_ &&
            position.y * HEIGHT_MULTIPLE_BY >= static_cast<float>(world_.currentLevelHeight)) {
            // Reaching the finish row's height ends the flight there.
            move_.active = false;
            // The flight is cut short here, so its own completion callback never runs. The work
            // needed from it is repeated: the check is switched off, the interval restored and
            // flightEnd_ called once. The magnet's jumps are added only by a flight that runs its
            // full course.
            flightChecksFinish_ = false;
            world_.levelGenerator.ChangeGenerateTime(0.1f);
            auto end = std::move(flightEnd_);
            flightEnd_ = nullptr;
            if (end) end();
            GridTile* finish = world_.levelGenerator.GetOrGenerateTile(
                {flightTargetX_, world_.currentLevelHeight * ROW_HEIGHT});
            playerState = PlayerState::Standing;
            JumpToFinish(finish);
        } else if (t >= 1) {
            move_.active = false;
            // The callback is moved out before it is called because it often calls StartMove,
            // which overwrites move_ and would destroy the function while it runs. Clearing
            // `active` first lets such a follow-up move stay active.
            auto done = std::move(move_.done);
            if (done) done();
        }
    }
    playerHeight = position.y * HEIGHT_MULTIPLE_BY;
}

void PlayerController::PLayerInput(int side) {
    if (!world_.isGameRunning || !world_.levelGenerator.IsGenerating() || world_.host.IsAdShowing()) return;
    OnMoved.Invoke();
    if (InTheAir()) {
        // Only a tap in the second half of a jump is kept: with a 0.5 s jump, one at 0.3 s is
        // queued, while one at 0.2 s clears any earlier queued tap. During falls and flights
        // progress() is -1, so taps there clear it too.
        queuedJump = progress() > 0.5f ? side : -1;
        return;
    }
    GridPos target;
    // No tile is under the creature at the start, so the target comes from its x: left is the
    // bottom-row tile of its own column, right the one COLUMN_GAP further.
    if (playerState == PlayerState::StandingStart) {
        const int g = GetGridPos(position.x, 0).x;
        target = side == 0 ? GridPos{g, 0} : GridPos{g + COLUMN_GAP, 0};
    } else {
        if (!currentTile) return;
        const int r = currentTile->row();
        const GridPos neighbour = NeighbourAbove(currentTile->gridPos, side);
        if (r + 1 >= world_.currentLevelHeight) {
            JumpToFinish(world_.levelGenerator.GetOrGenerateTile(neighbour));
            return;
        }
        // A linked tile is preferred. Without a link the computed position is used, and JumpToTile
        // turns a missing platform there into a fall.
        GridTile* link = side == 1 ? currentTile->right : currentTile->left;
        target = link ? link->gridPos : neighbour;
    }
    JumpToTile(target, nullptr);
}

// `onJump` gets true after the landing, or false at once when the target can't carry the creature,
// before any resulting fall has finished.
void PlayerController::JumpToTile(GridPos target, std::function<void(bool)> onJump) {
    playerState = PlayerState::Jumping;
    if (currentTile && currentTile->Platform()) currentTile->Platform()->OnJumpOffPlatform();
    GridTile* from = currentTile;
    currentTile = nullptr;
    world_.host.PlaySound("jump");
    GridTile* tile = world_.levelGenerator.GetTile(target);
    facing = (PlatformPos(target).x < position.x) ? -1 : 1;
    if (tile && tile->Platform() && tile->canBeInteracted) {
        SetAnimation(facing < 0 ? "jumpLeft" : "jumpRight");
        // The callback keeps a raw pointer to the tile, so the generator must not erase that tile
        // from its map while the jump runs.
        StartMove(StandOn(*tile), JUMP_TIME, Ease::Linear, JUMP_HEIGHT, [this, tile, onJump] {
            Land(tile, tile->row());
            if (onJump) onJump(true);
            TapQueued();
        });
        move_.isJump = true;
        return;
    }
    (void)from;
    // FallDown ignores a creature that is in the air, so the Jumping state set above has to be
    // undone first.
    playerState = PlayerState::Standing;
    FallDown(tile, false);
    queuedJump = -1;
    if (onJump) onJump(false);
}

// State and tile are set before the platform is told, because its reaction may call FallDown,
// which is refused unless the creature counts as standing.
void PlayerController::Land(GridTile* target, int row) {
    playerState = PlayerState::Standing;
    currentTile = target;
    lastLandingTime = world_.runTime;
    SetAnimation("idle");
    if (target->Platform()) target->Platform()->OnJumpOnPlatform();
    // The landing may have dropped the player at once (an off or broken leaf).
    OnJump.Invoke(row);
    world_.host.PlayParticle(JumperParticle::JumpOn, StandOn(*target));
}

void PlayerController::PlayLeafBreakParticle() { world_.host.PlayParticle(JumperParticle::LeafBreak, position); }

void PlayerController::PlayCollectCurrencyParticle() {
    world_.host.PlayParticle(JumperParticle::CollectCurrency, position + engine::Vec3{0, 1, 0});
}

// Runs last in a landing. If the platform has already dropped the creature, the state is no longer
// Standing and the tap stays stored. It is cleared before being replayed so that it can't fire
// twice.
void PlayerController::TapQueued() {
    if (queuedJump < 0 || playerState != PlayerState::Standing) return;
    const int side = queuedJump;
    queuedJump = -1;
    PLayerInput(side);
}

// Needs a non-null tile. Unlike JumpToTile it does not ask whether the platform exists or can be
// used: the jump always arrives and wins the game.
void PlayerController::JumpToFinish(GridTile* tile) {
    playerState = PlayerState::Jumping;
    if (currentTile && currentTile->Platform()) currentTile->Platform()->OnJumpOffPlatform();
    currentTile = nullptr;
    world_.host.PlaySound("jump");
    facing = tile->GetPlatformPos().x < position.x ? -1 : 1;
    SetAnimation(facing < 0 ? "jumpLeft" : "jumpRight");
    StartMove(StandOn(*tile), JUMP_TIME, Ease::Linear, JUMP_HEIGHT, [this, tile] {
        playerState = PlayerState::Standing;
        lastLandingTime = world_.runTime;
        SetAnimation("win");
        world_.host.EndGame(true);
        currentTile = tile;
        if (tile->Platform()) tile->Platform()->OnJumpOnPlatform();
        OnJump.Invoke(tile->row());
        world_.host.PlayParticle(JumperParticle::Finish, StandOn(*tile));
    });
    move_.isJump = true;
}

// `justDown` drops the creature straight from where it stands. A null tile starts no fall and puts
// the state back to StandingStart.
void PlayerController::FallDown(GridTile* fromTile, bool justDown) {
    if (InTheAir()) return;
    if (!fromTile) {
        playerState = PlayerState::StandingStart;
        return;
    }
    GridTile* target = world_.levelGenerator.GetPlatformBelow(fromTile->gridPos);
    currentTile = nullptr;
    playerState = PlayerState::Falling;
    world_.levelGenerator.ChangeGenerateTime(0.02f);
    if (justDown) {
        Fall(fromTile, target);
        return;
    }
    // A jump into a gap: on to the gap first, then down.
    const bool left = position.x > fromTile->GetPlatformPos().x;
    SetAnimation(left ? "jumpLeft" : "jumpRight");
    StartMove(StandOn(*fromTile), 0.5f, Ease::OutSine, 0, [this, fromTile, target] { Fall(fromTile, target); });
}

void PlayerController::Fall(GridTile* fromTile, GridTile* target) {
    world_.host.PlaySound("fall");
    SetAnimation("fall");
    if (target) {
        const float h = static_cast<float>(fromTile->gridPos.y - target->gridPos.y);
        if (log) log("falling height: " + Number(h));
        // The time grows with the square root of the height: 6 units take sqrt(6 / 20), about 0.55
        // s, and from 80 units on it stays at 2 s.
        const float time = std::min(std::sqrt(h / FALL_CONSTANT_FACTOR), 2.0f);
        StartMove(StandOn(*target), time, Ease::InCubic, 0, [this, target] {
            world_.levelGenerator.ChangeGenerateTime(0.1f);
            // The target can be without a platform on arrival, so one is requested before Land
            // uses the tile.
            if (!target->Platform()) world_.levelGenerator.SpawnPlatform(target->gridPos, false);
            Land(target, target->row());
            TapQueued();
        });
        return;
    }
    // Nothing lies below, so the fall ends at START_Y. The height used for timing is twice the
    // tile's y, not the real distance, and the time has no 2 s cap.
    const float h = 2 * static_cast<float>(fromTile->gridPos.y);
    if (log) log("falling height: " + Number(h) + " (falling down to y:0)");
    StartMove({position.x, START_Y, 0}, std::sqrt(h / FALL_CONSTANT_FACTOR), Ease::InCubic, 0, [this] {
        playerState = PlayerState::StandingStart;
        SetAnimation("idle");
        lastLandingTime = world_.runTime;
        TapQueued();
    });
}

// Two chained moves: a 0.2 s lift, then a 4 s flight to the target. Returns false, without keeping
// `onEnd`, when the creature is already in the air.
bool PlayerController::FlyUp(GridPos from, int levelsUp, std::function<void()> onEnd) {
    if (InTheAir()) return false;
    GridTile* target = world_.levelGenerator.GetPlatformAbove(from, levelsUp);
    if (currentTile && currentTile->Platform()) currentTile->Platform()->OnJumpOffPlatform();
    currentTile = nullptr;
    playerState = PlayerState::FlyingUp;
    SetAnimation("mountJetPack");
    world_.levelGenerator.ChangeGenerateTime(0.02f);
    flightEnd_ = std::move(onEnd);
    // Tick needs this column to find the finish tile if the flight is cut short.
    flightTargetX_ = target->gridPos.x;
    const engine::Vec3 lifted = position + engine::Vec3{0, 0.9f, 0};
    StartMove(lifted, 0.2f, Ease::OutBack, 0, [this, target, levelsUp] {
        SetAnimation("flyUp");
        flightChecksFinish_ = true;
        StartMove(StandOn(*target), 4, Ease::InOutSine, 0, [this, target, levelsUp] {
            flightChecksFinish_ = false;
            world_.magnet.AddJumps(levelsUp);
            world_.levelGenerator.ChangeGenerateTime(0.1f);
            playerState = PlayerState::Standing;
            auto end = std::move(flightEnd_);
            flightEnd_ = nullptr;
            // A target at or beyond the finish row is not landed on; the creature jumps to the
            // finish tile of the same column instead.
            if (target->row() < world_.currentLevelHeight) {
                if (!target->Platform()) world_.levelGenerator.SpawnPlatform(target->gridPos, false);
                Land(target, target->row());
                TapQueued();
            } else {
                JumpToFinish(world_.levelGenerator.GetOrGenerateTile(
                    {target->gridPos.x, world_.currentLevelHeight * ROW_HEIGHT}));
            }
            if (end) end();
        });
        move_.isFlight = true;
    });
    return true;
}

}  // namespace JumperV3
