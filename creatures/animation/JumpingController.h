#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "creatures/animation/AnimationTrack.h"
#include "creatures/animation/BaseAnimationController.h"
#include "engine/core/Math.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/curve/AnimationCurve.h"

/// How a jump lands: Any picks Instant or Slide at touchdown.
enum class JumpLandingType { Any = 0, Instant = 1, Slide = 2, None = 3 };

/// Jumps a skeletal character along a parabola to a point, lands it, or bounces it on the spot.
/// It moves the object's transform and plays through its own animation wrapper; no sounds.
class JumpingController : public BaseAnimationController, public IEndable, public ITrackable {
public:
    static constexpr float JUMP_TIME_CONSTANT = 5;
    static constexpr float MIN_JUMP_TIME = 0.8f;
    static constexpr float MIN_HEIGTH = 0.2f;
    static constexpr float MAX_HEIGHT = 1.5f;

    std::vector<WeightedAsset> jumpStartLeftRefs, jumpStartRightRefs, jumpFlyLeftRefs, jumpFlyRightRefs,
        jumpEndStrictLeftRefs, jumpEndStrictRightRefs, jumpEndLeftRefs, jumpEndRightRefs, bounceRefs;
    float defaultTime = 0.6f;
    float defaultHeight = 1.0f;
    float slideDistancePerSecond = 1.0f;
    engine::AnimationCurve slideCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    std::optional<engine::Template> dustPuffTemplate;

    WeightedAnimList jumpStartLefts, jumpStartRights, jumpFlyLefts, jumpFlyRights, jumpEndStrictLefts,
        jumpEndStrictRights, jumpEndLefts, jumpEndRights, bounces;

    engine::RoutineHandle currentJump = 0;
    std::function<void()> endCallback;
    float progress = 0;
    bool isJumping = false;
    bool startSlide = false;
    bool firstTimeSetupDone = false;

    void Init() override;
    /// time = max(distance / 5, 0.8), height = clamp(4 time², 0.2, 1.5); `speed` is not used.
    void JumpToDynamic(engine::Vec3 end, float speed, JumpLandingType type, bool jumpInLocalSpace,
                       std::function<void(bool)> onJumpEnd, std::function<void()> onGroundHit, bool instantStart);
    /// A jump with a take-off animation; -1 time or height take the defaults. A running jump is
    /// replaced and reported as cut short.
    void JumpTo(engine::Vec3 end, float time, float height, JumpLandingType type, bool jumpInLocalSpace,
                std::function<void(bool)> onJumpEnd, std::function<void()> onGroundHit);
    /// The same without the take-off animation.
    void JumpToInstant(engine::Vec3 end, float time, float height, JumpLandingType type, bool jumpInLocalSpace,
                       std::function<void(bool)> onJumpEnd, std::function<void()> onGroundHit);
    void Bounce(int amountOfBounces, float speed, float height, std::function<void(bool)> onEnd, float delay,
                std::function<void()> onBounceStart, std::function<void()> onBounceEnd);
    /// Instant: stops now and reports false; graceful: reports false and calls back at the landing.
    void End(bool instant, std::function<void()> callback) override;
    /// 0 at a start, the flight fraction in flight, 1 while landing, -1 after a jump.
    float GetProgress() override { return progress; }
    void OnDestroy() override;

    /// The bounce's height curve: (0, 0), (0.5, 1) with tangents 0.5, (1, 0).
    static engine::AnimationCurve BounceCurve();

private:
    /// One jump's or bounce's callbacks, reported at most once.
    struct Run {
        std::function<void(bool)> onJumpEnd;
        std::function<void()> onGroundHit;
        bool reported = false;
    };

    void BeginJump(engine::Vec3 end, float time, float height, JumpLandingType type, bool local,
               std::function<void(bool)> onJumpEnd, std::function<void()> onGroundHit, bool takeOff);
    engine::Routine JumpRoutine(std::shared_ptr<Run> run, engine::Vec3 end, float time, float height,
                                JumpLandingType type, bool local, bool takeOff);
    engine::Routine BounceRoutine(std::shared_ptr<Run> run, int amount, float height, float delay,
                                  std::function<void()> onBounceStart, std::function<void()> onBounceEnd);
    engine::Routine UpAndDown(float duration, float height);
    engine::Routine Slide(engine::Vec3 end, bool right, std::shared_ptr<engine::TrackEntry> landing, bool local);
    void Finish(const std::shared_ptr<Run>& run);
    static void Report(const std::shared_ptr<Run>& run, bool success);
    engine::Vec3 Position(bool local) const;
    void Place(engine::Vec3 p, bool local);

    std::shared_ptr<Run> current_;
    int listenerToken_ = 0;
};
