#pragma once
#include "creatures/GrownAnimalServices.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class TutorialAIS;

/// Starts the tutorial's creature walk (TutorialAIS) once the first story is finished: at once when
/// the house opens at that stage, else when the stage arrives. It answers the creatures'
/// `ITutorialDrops` with the walk's drop rules.
class AIScenarioSequencer : public engine::Behaviour, public ITutorialDrops {
public:
    /// What the walk object is made from.
    struct TutorialSequenceTemplate {
        /// x and z of the spot beside the jumper door.
        engine::Vec3 tutorialDestination;
    };

    static inline engine::Ref<AIScenarioSequencer> Instance;
    TutorialSequenceTemplate tutorialSequence;
    /// The walk, once started.
    engine::Ref<TutorialAIS> sequence;

    void StartTutorialSequence();

    bool ItemDragInEnabled() override;
    bool DoorDragInEnabled() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StopListening();
    int progressToken_ = 0;
    /// Started while the first creature was not grown yet: hand it over once it is.
    bool waitingForCreature_ = false;
};
