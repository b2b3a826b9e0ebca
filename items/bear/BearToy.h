#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "items/framework/FurnitureMoves.h"
#include "items/framework/ItemBase.h"
#include "items/framework/SleepSlot.h"

namespace engine {
class Transform;
}
class GrownAnimal;

/// A big soft bear. A kid curls up on it and sleeps (`sleepMultiplier` times its drawn sleep time);
/// an adult stands at it and pokes and chats with it for one to seven turns. Nothing of it is saved.
class BearToy : public ItemBase {
public:
    static constexpr const char* ACTIVATE_SLEEP = "ActivateSleep";
    static constexpr const char* ACTIVATE_POKE = "ActivatePoke";
    /// Flight speeds of a dropped kid: onto a bone (the bear's lap) slowly, else quickly.
    static constexpr float DROP_SPEED_BONE = 5;
    static constexpr float DROP_SPEED = 50;
    /// The poke's turns: body animation (looped or once) and face animation (empty: none).
    struct PokeTurn {
        const char* body;
        bool loop;
        const char* face;
    };
    static constexpr PokeTurn POKE_TURNS[5] = {{"idle/bodyLeftIdle01", true, "emotions/facePositiveTalk01"},
                                               {"idle/bodyLeftIdle02", true, "emotions/facePositiveTalk02"},
                                               {"idle/bodyLeftIdle03", true, "emotions/facePositiveTalk01"},
                                               {"idle/bodyLeftIdle04", true, "emotions/facePositiveTalk02"},
                                               {"interactions/bodyLeftPoke01", false, ""}};
    static constexpr const char* POKE_END_FACE = "emotions/faceEmpty01";
    /// Turn n ≥ 1 ends the poke when a draw r from 0 to 99 is at most 10·n + 35.
    static bool PokeEndsAt(int turn, int draw) { return turn > 0 && draw <= 10 * turn + 35; }

    std::vector<SleepSlot> sleepSlots;
    std::vector<GenericSlot> pokeSlots;
    float sleepMultiplier = 1;
    engine::Ref<engine::Transform> hintTransform;
    /// Squashes the bear a little when a kid lands on it or an adult pokes it.
    engine::Ref<engine::Transform> squashTransform;

    void Start() override;
    void Update() override;
    void OnBecameVisible() override { UpdateHints(); }
    void OnBecameInvisible() override;

    void ActivateSleep(GrownAnimal* animal, Completion onComplete);
    void ActivatePoke(GrownAnimal* animal, Completion onComplete);

    void DeclareIntent(GrownAnimal* animal, const std::string& target) override;
    void RemoveIntent(GrownAnimal* animal) override;
    void Interrupt(GrownAnimal* animal, bool instant, Callback callback) override;
    bool CheckAvailability(GrownAnimal* animal, const std::string& target, bool checkIntent) override;
    bool CanInterrupt(GrownAnimal*, bool) override { return true; }
    std::pair<float, float> GetSlotPositionOffset(GrownAnimal*, const std::string&) override { return {0, 0}; }

    bool hintsShown() const { return hints_.shown(); }

private:
    int TrackOf(const SleepSlot& slot) const;
    void End(Slot& slot, bool success);
    void SleepPhase1Result(SleepSlot& slot, bool success);
    void SleepPhase2(SleepSlot& slot);
    void SleepPhase3(SleepSlot& slot);
    void PokeTurnAt(GenericSlot& slot, int run, int turn);
    void Squash();
    void UpdateHints();
    engine::Transform* HintAnchor() { return hintTransform ? hintTransform.get() : transform(); }

    furniture::DropHints hints_;
};
