#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class EmptyAction;
class GrownAnimal;

/// The tutorial's one scripted walk: after the first story the first creature goes to a spot
/// beside the jumper minigame's door and waits there, showing off, so that the child can drag it
/// onto the door. Whenever it stands idle away from the spot it walks back.
class TutorialAIS : public engine::Behaviour {
public:
    /// A creature in the behaviour state Tutorial may not be dropped into items, but may be dropped
    /// on a minigame door.
    static inline bool itemDragInEnabled = false;
    static inline bool doorDragInEnabled = true;
    /// How far (on the floor, in x and z) from the spot still counts as standing on it.
    static constexpr float ON_SPOT_DISTANCE = 0.5f;

    /// x and z of the spot; y is the floor's height there.
    engine::Vec3 tutorialDestination;
    engine::Ref<EmptyAction> emptyAction;
    engine::Ref<GrownAnimal> animal;
    bool reachedDestination = false;

    void InitiateSequence(GrownAnimal* grown);
    void Update() override;

private:
    void WalkToSpot();
    bool OnSpot() const;
    bool walking_ = false;
};
