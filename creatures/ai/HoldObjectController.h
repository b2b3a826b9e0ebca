#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
class GrownAnimal;

/// Which paw or wing holds an object.
enum class Hand { Right = 0, Left = 1 };

/// Lets a creature hold one object in a paw or, for birds, a wing.
class HoldObjectController : public engine::Behaviour {
public:
    /// Holder objects inside the creature's rig.
    engine::Ref<engine::GameObject> rightPawObject, leftPawObject, rightWingObject, leftWingObject;
    /// The object last attached (kept after it is let go).
    engine::Ref<engine::GameObject> attachedObject;
    std::string animalKey;

    /// A creature handing over a pickup holds it in its left paw (or wing) while it takes it out
    /// (attach), then lets it go. Nothing happens to a creature without a holder.
    static void HoldInLeftHand(GrownAnimal* animal, engine::GameObject* object, bool attach);

    void Init(const std::string& key) { animalKey = key; }
    /// Lets the previous object go, then puts `object` at the origin of the holder for `hand`.
    void AttachObjectToHand(engine::GameObject* object, Hand hand);
    /// Puts the attached object back at the scene root where it is now.
    void RemoveAttachedObject();
};
