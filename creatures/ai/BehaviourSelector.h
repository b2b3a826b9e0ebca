#pragma once
#include <vector>

class AIAction;
class Adult;
class AnimalInteraction;
class GrownAnimal;
class ObjectOfInterest;

/// The stateless utility chooser: the item actions around a creature, of the kind its needs call
/// for, scored by utility plus a small random term; the best one when it is good enough.
class BehaviourSelector {
public:
    /// The lowest utility an action needs to be chosen.
    static inline int MIN_FALLBACK_UTILITY = 15;
    /// Width and height of the box around the creature that gathers item actions.
    static constexpr float SURROUNDING_WIDTH = 320;
    static constexpr float SURROUNDING_HEIGHT = 10;

    static AIAction* SelectNextAction(GrownAnimal* animal);
    /// Every item action on every 2D collider overlapping the box around the creature.
    static std::vector<ObjectOfInterest*> GetSurroundingActions(GrownAnimal* animal);
    static bool CheckActionAvailability(AIAction* action, GrownAnimal* animal);
    static int CalculateUtility(AIAction* action, GrownAnimal* animal);
    static int CalculateInteractionUtility(AnimalInteraction* action, GrownAnimal* animal1, GrownAnimal* animal2);
    /// The adult of each collider on the layer "Animal" near the adult (null for a collider
    /// without one); the adult itself is among them.
    static std::vector<Adult*> GetNearbyAnimals(Adult* adult);
    /// Food can be had: for an adult an active "Kitchen" room, for a kid a baby-food machine.
    static bool CanFindFood(GrownAnimal* animal);
};
