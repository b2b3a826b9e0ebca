/*
 * Starts the tutorial walk at the end of the first story and supplies it with the first grown
 * creature. Start either begins at once or subscribes to tutorial progress, and both routes meet
 * in StartTutorialSequence. If no creature is grown by then, the walk object already exists and
 * Update retries the hand-over each frame.
 */
#include "screens/AIScenarioSequencer.h"

#include "creatures/GrownAnimal.h"
#include "creatures/ai/EmptyAction.h"
#include "engine/core/GameObject.h"
#include "engine/core/Service.h"
#include "engine/core/Transform.h"
#include "platform/Log.h"
#include "screens/ITutorialHouse.h"
#include "screens/TutorialAIS.h"
#include "screens/TutorialManager.h"

using Progress = TutorialManager::TutorialStageProgress;

namespace {
// Null when no house is registered, the house has no first animal, or that animal carries no
// GrownAnimal component; callers treat the three cases alike, as not ready yet.
GrownAnimal* FirstGrownAnimal() {
    ITutorialHouse* house = engine::Service<ITutorialHouse>::Get();
    engine::Transform* first = house ? house->FirstAnimal() : nullptr;
    return first ? first->gameObject()->GetComponent<GrownAnimal>() : nullptr;
}
}  // namespace

void AIScenarioSequencer::Awake() {
    Instance = this;
    engine::Service<ITutorialDrops>::Set(this);
}

void AIScenarioSequencer::OnDestroy() {
    StopListening();
    engine::Service<ITutorialDrops>::Clear(this);
    if (Instance.get() == this) Instance.reset();
}

void AIScenarioSequencer::Start() {
    TutorialManager* tutorial = TutorialManager::Instance.get();
    if (tutorial && tutorial->tutorialStage() == Progress::FirstStoryCompleted) {
        StartTutorialSequence();
        return;
    }
    engine::Ref<AIScenarioSequencer> self(this);
    progressToken_ = TutorialManager::OnTutorialProgress.Add(this, [self](Progress stage) {
        AIScenarioSequencer* sequencer = self.get();
        if (!sequencer || stage != Progress::FirstStoryCompleted) return;
        // Other stages leave the subscription in place; the matching one ends it before the walk
        // starts.
        sequencer->StopListening();
        sequencer->StartTutorialSequence();
    });
}

void AIScenarioSequencer::StopListening() {
    if (progressToken_) TutorialManager::OnTutorialProgress.Remove(progressToken_);
    // Zero means not subscribed, so OnDestroy can call this again after the callback already has.
    progressToken_ = 0;
}

void AIScenarioSequencer::StartTutorialSequence() {
    // A second call while the walk exists must not build another object.
    if (sequence) return;
    engine::GameObject* object = engine::GameObject::Create("TutorialSequence");
    sequence = object->AddComponent<TutorialAIS>();
    sequence->tutorialDestination = tutorialSequence.tutorialDestination;
    sequence->emptyAction = object->AddComponent<EmptyAction>();
    GrownAnimal* first = FirstGrownAnimal();
    if (!first) {
        // The first story can end with the first creature still a baby: the walk waits for it to grow.
        waitingForCreature_ = true;
        return;
    }
    sequence->InitiateSequence(first);
}

void AIScenarioSequencer::Update() {
    if (!waitingForCreature_ || !sequence) return;
    GrownAnimal* first = FirstGrownAnimal();
    if (!first) return;
    waitingForCreature_ = false;
    sequence->InitiateSequence(first);
}

bool AIScenarioSequencer::ItemDragInEnabled() { return TutorialAIS::itemDragInEnabled; }
bool AIScenarioSequencer::DoorDragInEnabled() { return TutorialAIS::doorDragInEnabled; }
