/*
 * Sends the creature to the tutorial spot and keeps it there while the first story is the last
 * completed stage. The start puts it in the Tutorial state, occupies its AI with an empty action
 * and begins the walk; each update then checks whether it must be taken over again or walked back.
 * The walking flag links the two, so a walk under way is not ordered a second time.
 */
#include "screens/TutorialAIS.h"

#include <cmath>

#include "creatures/GrownAnimal.h"
#include "creatures/Tutorial.h"
#include "creatures/ai/EmptyAction.h"
#include "creatures/animation/AnimationTrack.h"
#include "engine/core/Transform.h"
#include "foundation/common/HouseFloor.h"

using Drive = GrownAnimal::ANIMAL_BEHAVIOUR_STATE;
using BodyState = GrownAnimal::ANIMAL_BODY_STATE;

void TutorialAIS::InitiateSequence(GrownAnimal* grown) {
    animal = grown;
    if (!grown) return;
    grown->SetBehaviourState(Drive::Tutorial);
    // The empty action never ends, so the AI chooses nothing else meanwhile.
    if (grown->animalAI && emptyAction) grown->animalAI->SelectAction(emptyAction.get());
    WalkToSpot();
}

void TutorialAIS::WalkToSpot() {
    GrownAnimal* grown = animal.get();
    if (!grown) return;
    reachedDestination = false;
    // Set before the walk is ordered, because the arrival callback clears it; set afterwards, it
    // could undo a callback that comes at once.
    walking_ = true;
    engine::Vec3 spot = tutorialDestination;
    spot.y = housefloor::GetFloorYFromZ(spot.z);
    engine::Ref<TutorialAIS> self(this);
    grown->WalkTo(
        spot,
        [self](bool) {
            // The walk can outlive this behaviour, so the callback goes through a checked
            // reference and stops when it is gone.
            TutorialAIS* sequence = self.get();
            if (!sequence) return;
            sequence->walking_ = false;
            sequence->reachedDestination = true;
            if (GrownAnimal* walker = sequence->animal.get()) {
                walker->PlayAnimation("emotions/facePositive01", true, AnimationTrack::TrackFace, nullptr);
                walker->PlayAnimation("storytime/bodyLeftShowUp01", true, AnimationTrack::TrackBody, nullptr);
            }
        },
        true, true, -1);
}

// Needs a live animal, which Update checks first. Height is ignored: 0.3 off in both x and z is
// about 0.42 and counts as there, 0.4 in both is about 0.57 and does not.
bool TutorialAIS::OnSpot() const {
    const engine::Vec3 at = animal->transform()->position();
    return std::hypot(at.x - tutorialDestination.x, at.z - tutorialDestination.z) <= ON_SPOT_DISTANCE;
}

void TutorialAIS::Update() {
    GrownAnimal* grown = animal.get();
    if (!grown) return;
    // From the first minigame on, the creature lives by its AI again.
    if (tutorialstage::Current() != ITutorial::FIRST_STORY_COMPLETED) return;
    if (grown->behaviourState() == Drive::AI) {
        // Handed back to its AI by the end of a story: the walk takes it again.
        walking_ = false;
        grown->SetBehaviourState(Drive::Tutorial);
        if (grown->animalAI && emptyAction) grown->animalAI->SelectAction(emptyAction.get());
    }
    if (walking_ || grown->behaviourState() != Drive::Tutorial) return;
    if (grown->bodyState() != BodyState::None) return;
    if (OnSpot()) return;
    WalkToSpot();
}
