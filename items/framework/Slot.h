#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

class GrownAnimal;

/// One place on an item where a creature sits, lies or stands. Free: no active and no intended
/// creature; reserved: `intendedAnimal` set; occupied: `activeAnimal` set.
class Slot {
public:
    using Completion = std::function<void(GrownAnimal*, bool)>;

    virtual ~Slot() = default;

    int ID = 0;
    std::string animationName;
    /// Empty: the place is `positionOffset` from the item's position.
    std::string bone;
    engine::Vec3 positionOffset;
    bool jumpIn = false;
    bool dropIn = false;
    bool endSpeechBubble = false;
    engine::Ref<GrownAnimal> intendedAnimal;
    engine::Ref<GrownAnimal> activeAnimal;
    engine::Vec3 originalAnimalPos;
    Completion onComplete;
    bool interruptIsInstant = false;
    /// Counts the interactions held here: a phase's callback that carries an older count
    /// belongs to an interaction that has already ended.
    int run = 0;

    bool IsFree() const { return !activeAnimal && !intendedAnimal; }
    /// Occupies the place; the reservation goes in the same step.
    void SetUpSlot(GrownAnimal* animal, engine::Vec3 originalPos, Completion completionCallback);
    /// Calls the completion (once) and frees the place.
    void Complete(bool success);
};

class GenericSlot : public Slot {};
class FPMSlot : public Slot {};
class SinkSlot : public Slot {};
