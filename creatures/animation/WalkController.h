#pragma once
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "creatures/animation/AnimationTrack.h"
#include "creatures/animation/BaseAnimationController.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/skeleton/TrackEntry.h"
#include "foundation/sound/SoundItem.h"

class SoundObject;

/// Picks the stay, walk and run animations from a creature's wanted and actual speed along x,
/// with stop, turn and set-off animations in between, and plays footsteps on the step events.
class WalkController : public BaseAnimationController, public IEndable {
public:
    std::vector<WeightedAsset> stayRefs, walkRightRefs, walkLeftRefs, runRightRefs, runLeftRefs, stopRightRefs,
        stopLeftRefs, startRightRefs, startLeftRefs, turnRightRefs, turnLeftRefs;
    WeightedAnimList stays, walkRights, walkLefts, runRights, runLefts, stopRights, stopLefts, startRights, startLefts,
        turnRights, turnLefts;

    /// World units per second.
    float runSpeed = 4, stopSpeed = 2, startSpeed = 2;
    float minTimeScale = 0.5f;
    /// Shown while a stop animation plays; may be empty.
    std::optional<engine::Template> dustPuffTemplate;
    std::vector<SoundItem> footStepSounds;
    bool playFootStepSounds = true;
    bool isBird = false;

    std::function<void()> onStep, onSlide;
    int previousIndex = INT_MIN;
    bool isPlayingExtraAnimations = false;
    std::shared_ptr<engine::TrackEntry> trackEntry;
    engine::Ref<SoundObject> stepSound;
    engine::Ref<engine::GameObject> activeParticles;

    void Init() override;
    void Init(std::function<void()> onStep, std::function<void()> onSlide, bool isBird);
    /// Speeds signed along x (positive toward +x): what the mover wants and what it has.
    void UpdateMovementAnimation(float targetVelocity, float curVelocity);
    void End(bool instant, std::function<void()> callback) override;
    void OnDestroy() override;

    /// 0 stay, ±1 walk, ±2 run.
    int MovementIndex(float velocity) const;

private:
    void PlayExtras(float targetVelocity, float curVelocity, bool stop, bool turn, bool setOff);
    void OnSkeletonEvent(engine::TrackEntry& entry, const engine::SkeletonEvent& event);
    WeightedAnimList& ListOf(int index);
    int listenerToken_ = 0;
};
