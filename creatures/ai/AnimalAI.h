#pragma once
#include <functional>
#include <string>
#include <vector>

#include "creatures/IAnimalAI.h"
#include "creatures/ai/AIAction.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class NavMeshAgent;
}
class AIAction;
class GrownAnimal;

/// The per-creature driver of a grown creature left alone: runs the current action, asks the
/// behaviour selector for a new one when there is none, idles or roams when nothing is good
/// enough, and walks the creature with its path-finding agent.
class AnimalAI : public IAnimalAI {
public:
    static constexpr float SPEED_LOW = 2;
    static constexpr float SPEED_HIGH = 6;
    static constexpr float IDLE_TIME = 5;
    static constexpr int ROAM_ATTEMPTS = 51;
    /// How close past the agent's stopping distance a walk to a fixed goal counts as arrived.
    static constexpr float ARRIVAL_TOLERANCE = 0.05f;

    /// Switches the agent's own rotation updates off.
    AnimalAI(GrownAnimal& animal, engine::NavMeshAgent* agent);

    engine::Ref<engine::NavMeshAgent> navigation_agent;
    /// The last non-empty action set; cleared when a decision falls back to idling or roaming.
    engine::Ref<AIAction> lastAction;
    /// The last non-empty action ever set.
    engine::Ref<AIAction> lastNonNullAction;
    bool staticTarget = false;
    bool updateMovementAnimation = false;
    engine::Vec3 initialMovementPostition;
    bool movementOvershootFlag = false;
    float movementNudgeTimer = 0;

    GrownAnimal& animal() const { return animal_; }

    void ManualUpdate() override;
    AIAction* currentAction() const override { return currentAction_.get(); }
    /// Records the creature's house data first; a non-empty action also becomes the last one.
    void SetCurrentAction(AIAction* action) override;
    void SetEmptyAction(EmptyAction* action) override;
    /// Makes `action` current and runs it, without declaring an intent.
    void SelectAction(AIAction* action) override;
    bool SetDestination(engine::Vec3 destination, bool animate, bool staticPosition, float speed) override;
    void InterruptMovement(bool instant, std::function<void()> callback) override;
    std::vector<DropOption> DropOptions(engine::GameObject* object, bool withParents) override;
    std::string ActionName(const AIAction* action) const override;

    void DecideNewAction();
    void ChangeMovementSpeed(float speedOverride);
    /// The end callback given to every action.
    void FinishActionSequence(bool success);
    /// The AI chooses: behaviour AI, and a body that is not eating, jumping, falling or dragged.
    bool MayDecide() const;

    /// The roam offset rule: |dx| < 3 becomes 3 with the sign of dx (0 counts as positive).
    static float RoamOffsetX(float dx);
    /// The speed rule for a walk without an override: a speed inside [2.4, 3.6] is lowered by 0.6.
    static float AdjustDrawnSpeed(float speed);
    /// The speed of an override above 0: max(2, clamp01(override) × 6).
    static float OverrideSpeed(float speedOverride);

private:
    /// The first of up to 51 random points that lies on the mesh and that the creature may reach.
    bool TryRoam();
    void Idle(bool canPlaySpecialAnim);
    /// The need bubble of a decision; returns whether the idle may play its special animation.
    bool ShowNeedBubble(AIAction* action);
    /// Food for this creature: an active kitchen for an adult, a baby-food machine for a kid.
    bool CanFindFood() const;
    void MovementArrived(const char* trace);
    /// The end callback an action is run with: it ends the sequence while that action is current.
    AIAction::Callback EndCallback(AIAction* action);
    void FollowMovement();
    std::string Key() const;

    GrownAnimal& animal_;
    engine::Ref<AIAction> currentAction_;
};
