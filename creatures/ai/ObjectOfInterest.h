#pragma once
#include <map>
#include <string>

#include "creatures/ai/AIAction.h"
#include "creatures/ai/ActionEvent.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class CreatureItem;

/// Which need an item action answers.
enum class OOI_TYPE { GENERIC = 0, SLEEP = 1, FOOD = 2 };

/// An action bound to a house item: it runs one of the item's entry methods, named by the
/// action's target string, and pays its need changes when the item reports success.
class ObjectOfInterest : public AIAction {
public:
    int baseScore = 0;
    /// Utility per unit of distance between the item and the creature.
    float weight_distance = -1;
    /// The item; the one on the action's own object when left unset.
    engine::Ref<CreatureItem> interestObject;
    OOI_TYPE objectType = OOI_TYPE::GENERIC;
    /// The item's entry method; the first listener's method name is the target string.
    ActionEvent action;
    /// The item's story-time entry method.
    ActionEvent storytimeAction;
    /// A creature dropped onto the item may start this action.
    bool canDropIn = true;
    /// The creature walks to the item before the entry method runs.
    bool moveToObjectOnStart = false;
    /// Authored but without effect: the walk to the item always treats its goal as fixed.
    bool staticPosition = true;
    /// Offset of the walk goal from the action's object (x and z).
    engine::Vec3 pathingOffset;
    /// Locked by a story.
    bool manualDisable = false;

    void Awake() override;

    /// The target string: the method name of the first listener of `action`.
    std::string TargetString() const { return action.TargetString(); }
    CreatureItem* item() const { return interestObject.get(); }

    int CalculateUtility(GrownAnimal* animal) override;
    bool CheckAvailability(GrownAnimal* animal, bool checkIntent) override;
    engine::Vec3 GetPathingPosition(GrownAnimal* animal) override;
    void DeclareIntent(GrownAnimal* animal) override;
    void InvokeAction(GrownAnimal* animal, Callback callback) override;
    void EndAction(GrownAnimal* animal, bool success) override;
    OOI_TYPE GetObjectType() const { return objectType; }

    /// Runs the story-time entry method; `callback` hears the action's end.
    void StartStorytimeObjectInteraction(GrownAnimal* animal, Callback callback);
    /// Locks the action and ends every interaction of its kind on the item.
    void LockAction(std::function<void()> callback);
    void UnlockAction(std::function<void()> callback);
    /// Clears the creature's current action (unless code drives it) and its item.
    static void ResetAnimal(GrownAnimal* animal);

    /// Whether a creature has an end callback stored here (for checks).
    bool HasEndCallback(const GrownAnimal* animal) const;

private:
    /// The item's position at depth 0 lies inside the house's active area.
    bool InsideActiveArea() const;
    void Phase2(GrownAnimal* animal, bool success);
    /// Runs `event` with a completion that reaches EndAction at most once; an entry method that
    /// throws, or no entry method at all, ends the action with failure.
    void RunEntry(const ActionEvent& event, GrownAnimal* animal);
    void EndActionSteps(GrownAnimal* animal, bool success);
    std::string Name() const;
    /// Forgets the callbacks of creatures that no longer exist: nobody is left to hear them.
    void PruneGoneCreatures();

    struct Entry {
        engine::Ref<GrownAnimal> animal;
        Callback callback;
    };
    /// The end callback of each creature running the action, by the creature's instance id.
    std::map<int, Entry> endCallbackDictionary;
};
