#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class AIAction;
class GrownAnimal;

/// The scene's player of scripted two-creature interactions: both creatures take part in a short
/// sequence, then their needs are paid and the caller hears whether the pair went through.
class InteractionController : public engine::Behaviour {
public:
    static constexpr const char* FIRST_ANIMATION = "sleep/bodyRightSleepStart01";
    static constexpr const char* SECOND_ANIMATION = "sleep/bodyRightSleepEnd01";
    static constexpr float TOGETHER_TIME = 2;
    static constexpr float FADE_TIME = 0.5f;

    struct Interaction {
        /// The two participants in call order; the second slot may become empty.
        std::vector<engine::Ref<GrownAnimal>> animals;
        engine::RoutineHandle routine = 0;
        std::function<void(bool)> callback;
        /// The first creature's action when the interaction began, shared by both.
        engine::Ref<AIAction> action;
        bool ended = false;
    };

    static inline engine::Ref<InteractionController> Instance;
    /// The interactions that are running (a finished one leaves the list).
    std::vector<std::shared_ptr<Interaction>> interactions;

    void Awake() override;
    void OnDestroy() override;

    void PlayRandomInteraction(GrownAnimal* animal1, GrownAnimal* animal2, std::function<void(bool)> callback);
    /// Ends every running interaction of the creature with failure, then calls back.
    void Interrupt(GrownAnimal* animal, std::function<void()> callback);
    /// Pays the needs of the creatures still in it and calls back once; later calls do nothing.
    void End(const std::shared_ptr<Interaction>& interaction, bool success);

private:
    engine::Routine InteractionSequence(std::shared_ptr<Interaction> interaction);
    /// A participant that is gone, or whose action was replaced (a drag, a story), left.
    static bool Left(const Interaction& interaction, std::size_t slot);
};
