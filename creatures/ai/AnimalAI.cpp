/*
 * Drives one creature through a loop of deciding, acting or walking, and finishing.
 * DecideNewAction takes an action from BehaviourSelector and runs it with an EndCallback; when
 * there is none, the creature idles or roams. SetDestination plans a path, ManualUpdate watches
 * the walk, and an arrival passes true to movementCallback, while an interruption passes false.
 * FinishActionSequence clears the current action, and the next decision comes from ManualUpdate or
 * from the end of an idle or roam. The callbacks built here hold Refs and test them before use,
 * because they may run after the creature is gone.
 */
#include "creatures/ai/AnimalAI.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

#include "creatures/Adult.h"
#include "creatures/GrownAnimal.h"
#include "creatures/IHouseForCreatures.h"
#include "creatures/IHouseRecords.h"
#include "creatures/ai/AIAction.h"
#include "creatures/ai/BehaviourSelector.h"
#include "creatures/ai/EmptyAction.h"
#include "creatures/ai/ObjectOfInterest.h"
#include "creatures/animation/WalkController.h"
#include "engine/core/GameObject.h"
#include "engine/core/GuardedCall.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "foundation/common/StoryTimeEvents.h"
#include "foundation/common/TraceLogging.h"
#include "platform/Log.h"

namespace {

using Body = GrownAnimal::ANIMAL_BODY_STATE;
using Behaviour = GrownAnimal::ANIMAL_BEHAVIOUR_STATE;
constexpr auto LOW = TraceLogging::LogPrio::LOW;

const char* BoolText(bool value) { return value ? "True" : "False"; }

float FloorY(float z) { return housefloor::LiveFloorYFromZ(z); }

// Formats a position for the log with two decimals, such as (1.50, 0.00, -3.25). The buffer fits
// the longest float in fixed notation, which has 39 digits before the point, so to_chars does not
// run out of room.
std::string VecText(engine::Vec3 v) {
    auto number = [](float f) {
        char buffer[64];
        auto result = std::to_chars(buffer, buffer + sizeof buffer, f, std::chars_format::fixed, 2);
        return std::string(buffer, result.ptr);
    };
    return "(" + number(v.x) + ", " + number(v.y) + ", " + number(v.z) + ")";
}


}  // namespace

AnimalAI::AnimalAI(GrownAnimal& animal, engine::NavMeshAgent* agent) : navigation_agent(agent), animal_(animal) {
    if (agent) agent->updateRotation = false;
}

std::string AnimalAI::Key() const { return animal_.GetAnimalKey(); }

void AnimalAI::SetCurrentAction(AIAction* action) {
    // Runs for a null action too, so clearing the action also records the house data.
    if (IHouseRecords* records = engine::Service<IHouseRecords>::Get()) records->AddAnimalHouseData(Key());
    currentAction_ = action;
    // A null action leaves both memories as they are. BehaviourSelector compares them later:
    // lastAction empty while lastNonNullAction is still set means that the last decision fell back
    // to idling or roaming.
    if (action) {
        lastAction = action;
        lastNonNullAction = action;
    }
}

void AnimalAI::SetEmptyAction(EmptyAction* action) { SetCurrentAction(action); }

std::string AnimalAI::ActionName(const AIAction* action) const {
    return action && action->gameObject() ? action->gameObject()->name() : std::string("null");
}

bool AnimalAI::MayDecide() const {
    if (animal_.behaviourState() != Behaviour::AI) return false;
    const Body body = animal_.bodyState();
    return body != Body::Eating && body != Body::Jumping && body != Body::Falling && body != Body::Dragging;
}

void AnimalAI::ManualUpdate() {
    // Idle and Moving bodies are left out because their own endings lead to the next decision: the
    // idle callback for one, the arrival checks below for the other.
    if (MayDecide() && !currentAction() && animal_.bodyState() != Body::Idle && animal_.bodyState() != Body::Moving)
        DecideNewAction();
    engine::NavMeshAgent* agent = navigation_agent.get();
    if (animal_.bodyState() != Body::Moving || !agent || !agent->isActiveAndEnabled()) return;

    if (updateMovementAnimation) {
        if (WalkController* walk = animal_.movementController.get()) {
            const engine::Vec3 position = animal_.transform()->position();
            // The sign carries the direction and the magnitude the speed. With the creature at x
            // 5, the steering target at x 3 and a desired speed of 2, the target value is -2. The
            // current value takes its sign from the real velocity instead, so the two can differ
            // during a turn.
            const float target = (agent->steeringTarget().x < position.x ? -1.f : 1.f) * agent->desiredVelocity().Magnitude();
            const float current = (agent->velocity().x < 0 ? -1.f : 1.f) * agent->velocity().Magnitude();
            walk->UpdateMovementAnimation(target, current);
        }
    }

    // Creatures walking side by side drift apart in depth so they never draw into each other.
    movementNudgeTimer -= engine::Time::deltaTime();
    if (movementNudgeTimer < 0) {
        movementNudgeTimer = 1;
        animal_.transform()->Translate({0, 0, -0.01f});
    }

    if (currentAction()) {
        FollowMovement();
        return;
    }
    // Roaming: no action, only a walk.
    if (agent->isActiveAndEnabled() && agent->remainingDistance() <= agent->stoppingDistance) {
        // An arrival with a waiting callback belongs to whoever started the walk. Without one
        // nobody else would continue, so the creature decides here.
        if (movementCallback) MovementArrived(" Movement Callback (Remaining Distance)");
        else DecideNewAction();
    }
}

void AnimalAI::FollowMovement() {
    engine::NavMeshAgent* agent = navigation_agent.get();
    AIAction* action = currentAction();
    const engine::Vec3 position = animal_.transform()->position();
    const engine::Vec3 destination = agent->destination();

    // Catches a creature that has passed its goal: it is within 1 of the end, yet farther from the
    // start than the goal is. The first hit only sets the flag and moves the start to the present
    // position; a second hit, measured from there, ends the walk. One noisy sample therefore does
    // not count as an arrival.
    if (agent->remainingDistance() < 1 &&
        engine::Vec3::Distance(position, initialMovementPostition) >
            engine::Vec3::Distance(destination, initialMovementPostition)) {
        if (movementOvershootFlag) {
            MovementArrived(" Movement Callback (Overshot)");
            return;
        }
        movementOvershootFlag = true;
        initialMovementPostition = position;
    }

    if (animal_.bodyState() == Body::Moving) {
        // Within 7.5 of the goal the item is checked again, since it may have been taken during
        // the walk. The check stops once interactingItem is set, because the creature is then
        // already using it. The return matters: the interruption may have changed the action and
        // path that the code below relies on.
        if (agent->remainingDistance() < 7.5f && !animal_.interactingItem && !action->CheckAvailability(&animal_, true)) {
            animal_.GetInterrupted(false, nullptr);
            return;
        }
        if (staticTarget) {
            // The agent halts exactly at its stopping distance (0 for the house's creatures), never
            // below it: a walk that has reached its goal must still end.
            const float reach = agent->stoppingDistance + ARRIVAL_TOLERANCE;
            // Compares x and z separately, so the arrival zone is a square, and height is ignored.
            // With a stopping distance of 0, a creature 0.04 off on both axes has arrived, and one
            // 0.06 off on either axis has not.
            if (std::abs(position.x - destination.x) <= reach && std::abs(position.z - destination.z) <= reach) {
                MovementArrived(" Movement Callback (Static Within Stopping Distance)");
                return;
            }
        } else {
            const engine::Vec3 goal = action->GetPathingPosition(&animal_);
            // Follows a target that moves. A successful replan also clears the overshoot flag and,
            // because -1 is no override, draws a new random speed.
            if (goal != agent->destination()) SetDestination(goal, true, false, -1);
            if (agent->remainingDistance() < 1.5f) {
                MovementArrived(" Movement Callback (Nonstatic Distance Remaining)");
                return;
            }
        }
    }

    // Rescues a creature that has left the mesh while its path is incomplete. Standing within 0.25
    // of the mesh counts as being on it; otherwise the agent is warped to a mesh point found
    // within 5, or stays put if there is none.
    if (agent->hasPath() && agent->pathStatus() != engine::NavMeshPathStatus::PathComplete &&
        !engine::NavMesh::SamplePosition(animal_.transform()->position(), 0.25f, engine::NavMesh::AllAreas)) {
        if (auto hit = engine::NavMesh::SamplePosition(animal_.transform()->position(), 5, engine::NavMesh::AllAreas))
            agent->Warp(hit->position);
    }
}

void AnimalAI::MovementArrived(const char* trace) {
    TraceLogging::Log<AnimalAI>(LOW, Key() + trace);
    if (!movementCallback) return;
    // Taken before the call: the callback may start the next walk with a callback of its own.
    auto callback = std::move(movementCallback);
    movementCallback = nullptr;
    callback(true);
}

bool AnimalAI::CanFindFood() const { return BehaviourSelector::CanFindFood(&animal_); }

// A chosen food or sleep item decides the bubble first, then an empty hunger need if food can be
// found, then an empty energy need. With hunger 0, no food to find and energy 40, no bubble is due
// and the result is true. Once a bubble is due the result is false, even if a playing story or an
// absent house keeps it from being shown.
bool AnimalAI::ShowNeedBubble(AIAction* action) {
    IHouseForCreatures* house = engine::Service<IHouseForCreatures>::Get();
    if (animal_.IsBubbleShowing()) return true;
    const bool storyPlaying = storytime::IsPlaying();
    auto show = [&](EmoticonItem* emoticon) {
        if (!storyPlaying && house && emoticon) animal_.ShowBubble(*emoticon, 5, nullptr);
        return false;
    };
    EmoticonItem* hunger = house ? &house->HungerEmoticon(animal_.IsAdult()) : nullptr;
    EmoticonItem* sleep = house ? &house->SleepEmoticon() : nullptr;
    auto* item = dynamic_cast<ObjectOfInterest*>(action);
    if (item && item->GetObjectType() == OOI_TYPE::FOOD) return show(hunger);
    if (item && item->GetObjectType() == OOI_TYPE::SLEEP) return show(sleep);
    if (animal_.GetNeedValue(ANIMAL_NEEDS::HUNGER) == 0 && CanFindFood()) return show(hunger);
    if (animal_.GetNeedValue(ANIMAL_NEEDS::ENERGY) != 0) return true;
    return show(sleep);
}

void AnimalAI::DecideNewAction() {
    if (!MayDecide()) return;
    TraceLogging::Log<AnimalAI>(LOW, Key() + " Deciding New Action.");
    // The action must be current before it is invoked: if it ends at once, inside InvokeAction,
    // its end callback has to recognise it as the running one.
    SetCurrentAction(BehaviourSelector::SelectNextAction(&animal_));
    AIAction* action = currentAction();
    const bool canPlaySpecialAnim = ShowNeedBubble(action);
    if (action) {
        action->DeclareIntent(&animal_);
        action->InvokeAction(&animal_, EndCallback(action));
        return;
    }
    // Clearing only lastAction marks this decision as a fallback, which lets BehaviourSelector
    // stop insisting on the need that was just served.
    lastAction = nullptr;
    // A draw of 70 or more idles and a lower one tries to roam, so roaming is the more frequent
    // choice.
    if (engine::Random::Range(0, 100) >= 70) Idle(canPlaySpecialAnim);
    else TryRoam();
}

void AnimalAI::Idle(bool canPlaySpecialAnim) {
    TraceLogging::Log<AnimalAI>(LOW, Key() + " Selected Idling.");
    engine::Ref<GrownAnimal> owner(&animal_);
    animal_.IdleInPlace(false, IDLE_TIME,
                        [owner](bool success) {
                            if (!owner || !success) return;
                            auto* ai = static_cast<AnimalAI*>(owner->animalAI.get());
                            // An idle that outlived its turn (an action has started since) ends nothing.
                            if (ai->currentAction()) return;
                            TraceLogging::Log<AnimalAI>(LOW, owner->GetAnimalKey() + " Finished Idling.");
                            // Finishing comes first because it fires ActionEndEvent, whose
                            // listeners may change the creature's state. MayDecide is therefore
                            // asked afterwards.
                            ai->FinishActionSequence(true);
                            if (ai->MayDecide()) ai->DecideNewAction();
                        },
                        canPlaySpecialAnim);
}

// Keeps a roam from being a barely visible shuffle: -1.2 becomes -3, 0 becomes 3, and 7 stays 7.
float AnimalAI::RoamOffsetX(float dx) {
    if (std::abs(dx) < 3) return dx < 0 ? -3.f : 3.f;
    return dx;
}

bool AnimalAI::TryRoam() {
    const engine::Vec3 origin = animal_.transform()->position();
    for (int attempt = 0; attempt < ROAM_ATTEMPTS; ++attempt) {
        // Offsets reach 20 sideways but only 1.5 in depth. From x 10, a draw of -1.2 is widened to
        // -3 and tries x 7. The height is derived from the new z, since the floor's y depends on
        // depth.
        const float dx = RoamOffsetX(engine::Random::Range(-20.f, 20.f));
        const float dz = engine::Random::Range(-1.5f, 1.5f);
        const float z = origin.z + dz;
        const engine::Vec3 candidate{origin.x + dx, housefloor::GetFloorYFromZ(z), z};
        auto hit = engine::NavMesh::SamplePosition(candidate, 0.25f, engine::NavMesh::AllAreas);
        if (!hit) continue;
        if (!animal_.IsAreaAccessible(hit->position)) continue;
        TraceLogging::Log<AnimalAI>(LOW, Key() + " Selected Roaming. Target: " + VecText(hit->position) + ".");
        engine::Ref<GrownAnimal> owner(&animal_);
        animal_.WalkTo(
            hit->position,
            [owner](bool success) {
                if (!owner) return;
                auto* ai = static_cast<AnimalAI*>(owner->animalAI.get());
                TraceLogging::Log<AnimalAI>(LOW, owner->GetAnimalKey() + " Roaming Finished (success: " +
                                                     BoolText(success) + ")");
                // A roam that reports failure starts no decision here, so whatever stopped it
                // keeps control of the creature.
                if (success && ai->MayDecide()) ai->DecideNewAction();
            },
            true, true, -1);
        return true;
    }
    platform::Log::Error("AnimalAI - Random destination selection has failed too many times.");
    return false;
}

// Replaces the current action without ending it. If the old action reports its end later,
// EndCallback sees that another one is current and leaves that one running.
void AnimalAI::SelectAction(AIAction* action) {
    if (!action) {
        platform::Log::Error("AnimalAI(" + animal_.gameObject()->name() + ") - SelectAction given a null AIAction");
        return;
    }
    SetCurrentAction(action);
    action->InvokeAction(&animal_, EndCallback(action));
}

AIAction::Callback AnimalAI::EndCallback(AIAction* action) {
    engine::Ref<GrownAnimal> owner(&animal_);
    engine::Ref<AIAction> ended(action);
    return [owner, ended](bool success) {
        if (!owner || !owner->animalAI) return;
        auto* ai = static_cast<AnimalAI*>(owner->animalAI.get());
        AIAction* current = ai->currentAction();
        // No current action also finishes the sequence: an interruption may have cleared it
        // already, and interactingItem still has to be reset. If the ended action has been
        // destroyed, its Ref is null and cannot match a running action, so that one is kept.
        if (!current || current == ended.get()) {
            ai->FinishActionSequence(success);
            return;
        }
        // An older action ending late (its item let go after the creature moved on) must not end
        // the action that runs now; whoever waits for an action's end still hears of it.
        TraceLogging::Log<AnimalAI>(LOW, owner->GetAnimalKey() + " Finished a replaced action (success: " +
                                             BoolText(success) + ").");
        ai->ActionEndEvent.Invoke();
    };
}

void AnimalAI::FinishActionSequence(bool success) {
    TraceLogging::Log<AnimalAI>(LOW, Key() + " Finish Action Sequence (success: " + BoolText(success) + ").");
    // State is cleared before the event fires, so a listener finds no action running and can
    // select a new one without having it wiped afterwards.
    SetCurrentAction(nullptr);
    animal_.interactingItem = nullptr;
    ActionEndEvent.Invoke();
}

// Returns true only when the agent has accepted a complete path. On false the two movement flags
// may already hold the new values, while the overshoot start, nudge timer and speed are untouched.
bool AnimalAI::SetDestination(engine::Vec3 destination, bool animate, bool staticPosition, float speed) {
    engine::NavMeshAgent* agent = navigation_agent.get();
    if (!agent) return false;
    staticTarget = staticPosition;
    updateMovementAnimation = animate;
    if (!agent->enabled()) agent->SetEnabled(true);

    // Drops the goal onto the Background surface beneath it, casting down from height 50. When
    // nothing is hit, the goal keeps the height it was given.
    engine::RaycastHit hit;
    if (engine::Physics::Raycast({destination.x, 50, destination.z}, {0, -1, 0}, hit, engine::Mathf::Infinity,
                                 engine::Layers::GetMask("Background"), engine::QueryTriggerInteraction::Ignore))
        destination = hit.point;

    auto putOnFloor = [&] {
        engine::Vec3 position = animal_.transform()->position();
        position.y = FloorY(position.z);
        animal_.transform()->SetPosition(position);
    };
    engine::NavMeshPath path;
    auto compute = [&] {
        bool computed = false;
        const bool ok = engine::GuardedCall("Attempt to calculate path threw an exception", [&] {
            computed = agent->CalculatePath(destination, path);
        });
        return ok && computed;
    };
    // A failed or throwing calculation is retried once after the creature's y has been set to the
    // floor height for its depth. The path status below then judges the outcome.
    if (!compute()) {
        putOnFloor();
        compute();
    }

    if (path.status() == engine::NavMeshPathStatus::PathInvalid) {
        if (AIAction* action = currentAction())
            platform::Log::Warning(animal_.gameObject()->name() + " - " + ActionName(action) +
                                   " target:" + VecText(destination) + " - PathInvalid");
        return false;
    }
    // A partial path would end short of the goal, so it is refused instead of being walked.
    if (path.status() == engine::NavMeshPathStatus::PathPartial) {
        platform::Log::Error(animal_.gameObject()->name() + " - PathPartial");
        return false;
    }
    if (!agent->SetPath(path)) {
        // The agent stands where the path does not start: step forward onto the floor and retry.
        engine::Vec3 position = animal_.transform()->position();
        position.z -= 0.5f;
        position.y = FloorY(position.z);
        animal_.transform()->SetPosition(position);
        if (!agent->CalculatePath(destination, path) || path.status() != engine::NavMeshPathStatus::PathComplete ||
            !agent->SetPath(path))
            return false;
    }
    // The overshoot start is read after the possible step forward above, so it is the point where
    // the walk really begins.
    movementOvershootFlag = false;
    initialMovementPostition = animal_.transform()->position();
    movementNudgeTimer = 1;
    // Must follow SetPath, because the speed draw depends on the remaining distance of the new
    // path.
    ChangeMovementSpeed(speed);
    return true;
}

// An override is a fraction of SPEED_HIGH: 0.5 gives 3, 0.2 gives 1.2 and is raised to 2, and
// anything above 1 gives 6.
float AnimalAI::OverrideSpeed(float speedOverride) {
    return std::max(SPEED_LOW, std::clamp(speedOverride, 0.f, 1.f) * SPEED_HIGH);
}

// Both bounds are included, so 2.4 becomes 1.8 and 3.6 becomes 3, while 2.3 stays. A result may
// thus lie below SPEED_LOW.
float AnimalAI::AdjustDrawnSpeed(float speed) {
    if (speed >= 2.4f && speed <= 3.6f) return speed - 0.6f;
    return speed;
}

void AnimalAI::ChangeMovementSpeed(float speedOverride) {
    engine::NavMeshAgent* agent = navigation_agent.get();
    if (!agent) return;
    if (speedOverride > 0) {
        agent->speed = OverrideSpeed(speedOverride);
        return;
    }
    // Zero and negative overrides arrive here. Walks of 23 or longer may draw a higher speed, up
    // to 5.1 instead of 4.
    const float drawn = agent->remainingDistance() < 23 ? engine::Random::Range(2.f, 4.f) : engine::Random::Range(2.f, 5.1f);
    agent->speed = AdjustDrawnSpeed(drawn);
}

void AnimalAI::InterruptMovement(bool instant, std::function<void()> callback) {
    // Under manual behaviour the current action survives the interruption. Otherwise it is cleared
    // before the pending callback runs, so an action that ends from that callback finds nothing
    // current and finishes the sequence.
    if (animal_.behaviourState() != Behaviour::Manual) SetCurrentAction(nullptr);
    if (engine::NavMeshAgent* agent = navigation_agent.get()) {
        if (agent->isActiveAndEnabled() && agent->hasPath() &&
            agent->pathStatus() != engine::NavMeshPathStatus::PathComplete) {
            // Kept as the game always did: with no mesh point near, the creature goes to the origin.
            if (auto hit = engine::NavMesh::SamplePosition(animal_.transform()->position(), 5, engine::NavMesh::AllAreas))
                agent->Warp(hit->position);
            else
                animal_.transform()->SetPosition({0, 0, 0});
        }
        // The path is reset before the pending callback is told, so a new path set from that
        // callback is not erased here.
        if (agent->isActiveAndEnabled()) agent->ResetPath();
    }
    if (movementCallback) {
        auto pending = std::move(movementCallback);
        movementCallback = nullptr;
        pending(false);
    }
    // The walk controller takes over the callback; without a controller it runs at once, so the
    // caller is not left waiting.
    if (WalkController* walk = animal_.movementController.get()) walk->End(instant, std::move(callback));
    else if (callback) callback();
}

std::vector<DropOption> AnimalAI::DropOptions(engine::GameObject* object, bool withParents) {
    std::vector<DropOption> options;
    if (!object) return options;
    std::vector<ObjectOfInterest*> actions = object->GetComponents<ObjectOfInterest>();
    // Climbs from the object itself and stops at the first level that has items, so items farther
    // up are not mixed in.
    if (withParents)
        for (engine::Transform* t = object->transform(); t && actions.empty(); t = t->parent())
            actions = t->gameObject()->GetComponents<ObjectOfInterest>();
    engine::Ref<GrownAnimal> owner(&animal_);
    for (ObjectOfInterest* action : actions) {
        engine::Ref<ObjectOfInterest> ref(action);
        // The two functions may be called long after the list was built. If the item or creature
        // is gone by then, they answer false and 0. Availability is asked without the intent
        // check, unlike in BehaviourSelector.
        options.push_back(DropOption{action, action->canDropIn, action->GetObjectType() == OOI_TYPE::SLEEP,
                                     [ref, owner] { return ref && owner && ref->CheckAvailability(owner.get(), false); },
                                     [ref, owner] { return ref && owner ? ref->CalculateUtility(owner.get()) : 0; }});
    }
    return options;
}
