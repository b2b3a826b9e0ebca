#pragma once
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "minigames/jumper/JumperGrid.h"

namespace JumperV3 {

class JumperWorld;

enum class PlayerState { StandingStart = 0, Standing = 1, Jumping = 2, Falling = 3, FlyingUp = 4 };
enum class Side { Left = 0, Right = 1 };
const char* ToString(PlayerState state);

/// Easing of the player's moves.
enum class Ease { Linear, OutSine, InCubic, InOutSine, OutBack };
float ApplyEase(Ease ease, float t);

/// The creature of the jumper: a tap jumps it to the platform up-left or up-right, a missing,
/// switched-off or broken platform drops it down the column, the jetpack flies it up. Moves are
/// timed steps of its own (jumps are parabolas, falls and flights eased lines); all of them halt
/// while the game is paused.
class PlayerController {
public:
    explicit PlayerController(JumperWorld& world) : world_(world) {}

    static constexpr float FALL_DAMPING_FACTOR = 2;
    static constexpr float FALL_CONSTANT_FACTOR = 20;
    /// Seconds of a jump, and its arc height (world units).
    static constexpr float JUMP_TIME = 0.5f;
    static constexpr float JUMP_HEIGHT = 1.5f;
    /// How high above its platform the creature stands.
    static constexpr float STAND_OFFSET = 0.2f;
    /// The start height: a fall below row 0 ends here.
    static constexpr float START_Y = -3;

    GridTile* currentTile = nullptr;
    engine::Event<int> OnJump;
    PlayerState playerState = PlayerState::StandingStart;
    float playerHeight = 0;
    int queuedJump = -1;
    engine::Vec3 position{0, START_Y, 0};
    /// The animation shown ("idle", "jumpStartLeft", "jumpLeft", "fall", "mountJetPack", "flyUp", ...).
    std::string animation = "idle";
    /// Facing: -1 left, 1 right.
    int facing = 1;
    /// Run time of the last landing, for the squash.
    float lastLandingTime = -1;
    /// Raised on every accepted tap.
    static inline engine::Event<> OnMoved{true};
    /// Log lines of falls ("falling height: ..."), for tests and the scenario log.
    std::function<void(const std::string&)> log;

    void Start();
    void Tick(float deltaTime);
    void PLayerInput(int side);
    void JumpToTile(GridPos target, std::function<void(bool)> onJump);
    void JumpToFinish(GridTile* tile);
    void FallDown(GridTile* fromTile, bool justDown);
    bool FlyUp(GridPos from, int levelsUp, std::function<void()> onEnd);
    /// 0..1 during a jump, 1 during its landing, -1 when no jump runs.
    float progress() const;
    bool InTheAir() const {
        return playerState == PlayerState::Jumping || playerState == PlayerState::Falling ||
               playerState == PlayerState::FlyingUp;
    }
    bool IsMoving() const { return move_.active; }
    void PlayLeafBreakParticle();
    void PlayCollectCurrencyParticle();

private:
    struct Move {
        bool active = false;
        engine::Vec3 from, to;
        float duration = 0, elapsed = 0, arc = 0;
        Ease ease = Ease::Linear;
        bool isJump = false, isFlight = false;
        std::function<void()> done;
    };
    void StartMove(engine::Vec3 to, float duration, Ease ease, float arc, std::function<void()> done);
    void Fall(GridTile* fromTile, GridTile* target);
    void Land(GridTile* target, int row);
    void TapQueued();
    void SetAnimation(const std::string& name) { animation = name; }

    JumperWorld& world_;
    Move move_;
    std::function<void()> flightEnd_;
    int flightTargetX_ = 0;
    bool flightChecksFinish_ = false;
};

}  // namespace JumperV3
